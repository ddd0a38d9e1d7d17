/*
 * Turns SIGINT and SIGTERM into one flag that loops poll through stop_requested(). request_stop()
 * sets the same flag to -1, which no real signal uses.
 */
#include "app/headless/stop_signals.hpp"

#include <signal.h>

#include <csignal>

namespace app {

namespace {

volatile std::sig_atomic_t g_stop_signal = 0;  // the signal's number, 0 for none

void on_stop(int signal) {
    g_stop_signal = signal;
}

void set_action(int signal, void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(signal, &action, nullptr);
}

}  // namespace

void catch_stop_signals() {
    set_action(SIGINT, on_stop);
    set_action(SIGTERM, on_stop);
}

void release_stop_signals() {
    set_action(SIGINT, SIG_DFL);
    set_action(SIGTERM, SIG_DFL);
    // Comes after the defaults are restored, since with on_stop in place the raise would only set
    // the flag again.
    if (const int signal = g_stop_signal; signal != 0 && signal != -1) std::raise(signal);
}

bool stop_requested() {
    return g_stop_signal != 0;
}

void request_stop() {
    g_stop_signal = -1;
}

}  // namespace app
