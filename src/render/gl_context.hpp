#pragma once
// The GL context of a window: OpenGL 3.3 core asked of SDL, with debug output when asked for
// or when the environment sets CURBSIDE_GL_DEBUG (every GL error and warning becomes a log
// line, and gl_errors() counts them, so tests can require a clean frame).
// Lifetime: the window outlives the context; the context outlives every GL object.

#include <SDL.h>

#include <functional>
#include <string>
#include <string_view>

namespace render {

class GlContext {
  public:
    using LogFn = std::function<void(std::string_view)>;

    // Sets SDL's attributes for the next window made with SDL_WINDOW_OPENGL: 3.3 core, depth
    // 24, double buffered, a debug context when `debug` or CURBSIDE_GL_DEBUG.
    static void request_attributes(bool debug);

    GlContext(SDL_Window* window, LogFn log, bool debug);
    ~GlContext();
    GlContext(const GlContext&) = delete;
    GlContext& operator=(const GlContext&) = delete;

    bool ok() const { return context_ != nullptr; }
    const std::string& error() const { return error_; }
    std::string description() const;  // "4.5 (Core Profile) Mesa ..., llvmpipe ..."
    static int gl_errors();           // debug messages of error severity since the start

  private:
    SDL_GLContext context_ = nullptr;
    std::string error_;
    LogFn log_;
    bool debug_ = false;
};

}  // namespace render
