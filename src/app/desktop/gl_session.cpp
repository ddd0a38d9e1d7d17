/*
 * Brings up SDL video, SDL_ttf, a window and a GL context in that order; the destructor undoes
 * them in reverse, with a flag for each step so that only what this session started is released. A
 * failed step leaves its reason in error_, and the offscreen constructor may stop before context_
 * exists, so error() has to be empty before context() is used.
 */
#include "app/desktop/gl_session.hpp"

#include <SDL_ttf.h>

#include <cstdlib>

namespace app {

GlSession::GlSession(render::GlContext::LogFn log) {
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
        const char* asked = std::getenv("SDL_VIDEODRIVER");
        if (!asked || !*asked) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            error_ = std::string("no video: ") + SDL_GetError();
            return;
        }
        own_video_ = true;
    }
    ttf_ = TTF_Init() == 0;
    // SDL reads the GL attributes when it creates a window, so they are requested first.
    render::GlContext::request_attributes(true);
    window_ = SDL_CreateWindow("Curbside", 0, 0, 16, 16, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!window_) {
        error_ = std::string("no offscreen GL surface: ") + SDL_GetError();
        return;
    }
    own_window_ = true;
    context_ = std::make_unique<render::GlContext>(window_, std::move(log), true);
    if (!context_->ok()) error_ = context_->error();
}

GlSession::GlSession(SDL_Window* window, render::GlContext::LogFn log) : window_(window) {
    ttf_ = TTF_Init() == 0;
    context_ = std::make_unique<render::GlContext>(window_, std::move(log), false);
    if (!context_->ok()) error_ = context_->error();
}

GlSession::~GlSession() {
    context_.reset();
    if (own_window_) SDL_DestroyWindow(window_);
    if (ttf_) TTF_Quit();
    if (own_video_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace app
