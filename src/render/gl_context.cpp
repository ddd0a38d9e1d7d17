/*
 * Creates and destroys a window's GL context and routes the driver's debug messages.
 * request_attributes() must run before the window is made, since SDL reads the attributes then;
 * the constructor follows with that window. Messages pass through on_debug() to the log, and those
 * of error type add to one count shared by all contexts.
 */
#include "render/gl_context.hpp"

#include <epoxy/gl.h>

#include <atomic>
#include <cstdlib>

namespace render {

namespace {

std::atomic<int> errors{0};

bool debug_asked(bool debug) {
    const char* env = std::getenv("CURBSIDE_GL_DEBUG");
    // An empty variable counts as unset, but any other text turns debugging on, even "0".
    return debug || (env && *env);
}

void GLAPIENTRY on_debug(GLenum, GLenum type, GLuint, GLenum severity, GLsizei length,
                         const GLchar* message, const void* user) {
    if (severity == GL_DEBUG_SEVERITY_NOTIFICATION) return;
    if (type == GL_DEBUG_TYPE_ERROR) ++errors;
    // user is the address of the context's log_, so the GlContext must stay where it is while the
    // callback is set.
    const auto* log = static_cast<const GlContext::LogFn*>(user);
    if (log && *log) (*log)("GL: " + std::string(message, static_cast<size_t>(length)));
}

}  // namespace

void GlContext::request_attributes(bool debug) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, debug_asked(debug) ? SDL_GL_CONTEXT_DEBUG_FLAG : 0);
}

GlContext::GlContext(SDL_Window* window, LogFn log, bool debug)
    : log_(std::move(log)), debug_(debug_asked(debug)) {
    context_ = SDL_GL_CreateContext(window);
    // Failure throws nothing: context_ stays null, ok() is false and error_ says why.
    if (!context_) {
        error_ = SDL_GetError();
        return;
    }
    // epoxy reports 3.1 as 31, hence the division and remainder below. An ES context passes
    // whatever its version.
    if (epoxy_gl_version() < 33 && epoxy_is_desktop_gl()) {
        error_ = "the driver offers OpenGL " + std::to_string(epoxy_gl_version() / 10) + "." +
                 std::to_string(epoxy_gl_version() % 10) + ", not 3.3";
        SDL_GL_DeleteContext(context_);
        context_ = nullptr;
        return;
    }
    if (debug_ && epoxy_has_gl_extension("GL_KHR_debug")) {
        glEnable(GL_DEBUG_OUTPUT);
        // Messages then arrive inside the GL call that caused them, on its own thread.
        glEnable(GL_DEBUG_OUTPUT_SYNCHRONOUS);
        glDebugMessageCallback(on_debug, &log_);
    }
}

GlContext::~GlContext() {
    if (context_) {
        // Unhooked first, so that no message reaches log_ during teardown.
        if (debug_ && epoxy_has_gl_extension("GL_KHR_debug"))
            glDebugMessageCallback(nullptr, nullptr);
        SDL_GL_DeleteContext(context_);
    }
}

std::string GlContext::description() const {
    if (!context_) return "no GL";
    auto str = [](GLenum e) {
        const GLubyte* s = glGetString(e);
        return s ? std::string(reinterpret_cast<const char*>(s)) : std::string("?");
    };
    return "OpenGL " + str(GL_VERSION) + ", " + str(GL_RENDERER);
}

int GlContext::gl_errors() {
    return errors.load();
}

}  // namespace render
