#pragma once
// An OpenGL 3.3 core context for the program: on the game's window, or offscreen (a hidden
// window of SDL's offscreen video driver, through EGL) for a scenario's screenshot, with
// SDL_ttf open for the text. Debug output is on offscreen (tests count GL errors) and in the
// window when CURBSIDE_GL_DEBUG is set.
// Lifetime: everything drawn with it is made and destroyed while it lives.

#include <SDL.h>

#include <memory>
#include <string>

#include "render/gl_context.hpp"

namespace app {

class GlSession {
  public:
    // Offscreen: initialises SDL's video (the offscreen driver unless SDL_VIDEODRIVER names
    // another) when it is not yet, and releases what it initialised.
    explicit GlSession(render::GlContext::LogFn log);
    // On the game's window, which outlives the session.
    GlSession(SDL_Window* window, render::GlContext::LogFn log);
    ~GlSession();
    GlSession(const GlSession&) = delete;
    GlSession& operator=(const GlSession&) = delete;

    // Empty, or one line of why there is no GL 3.3 context.
    const std::string& error() const { return error_; }
    SDL_Window* window() const { return window_; }
    const render::GlContext& context() const { return *context_; }

  private:
    bool own_video_ = false, own_window_ = false, ttf_ = false;
    SDL_Window* window_ = nullptr;
    std::unique_ptr<render::GlContext> context_;
    std::string error_;
};

}  // namespace app
