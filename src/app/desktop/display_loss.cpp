#include "app/desktop/display_loss.hpp"

#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include <csignal>

#include "app/headless/stop_signals.hpp"

namespace app {

namespace {

volatile std::sig_atomic_t g_display_lost = 0;

int on_io_error(Display*) {
    g_display_lost = 1;
    request_stop();
    return 0;  // then on_io_exit, instead of Xlib's exit()
}

void on_io_exit(Display*, void*) {
    // Returning keeps the process: the call that found the connection gone returns, and every
    // later one on the dead display returns at once.
}

}  // namespace

void watch_for_display_loss(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
    XSetIOErrorHandler(on_io_error);
    XSetIOErrorExitHandler(info.info.x11.display, on_io_exit, nullptr);
}

bool display_lost() {
    return g_display_lost != 0;
}

}  // namespace app
