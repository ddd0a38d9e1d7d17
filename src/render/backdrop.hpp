#pragma once
// The 3D picture of a frame kept in a texture, so that a frame whose 3D part did not change
// draws only its UI over the kept one, and so that the 3D part can be drawn at a lower
// resolution than the UI over it (the render scale).
// Needs: a current GL context for its whole life.
// How: begin() binds an offscreen colour and depth target of the backdrop's size (multisampled
// when asked), end() resolves it into a texture, show() copies that texture over the whole of
// the bound framebuffer with one unblended triangle: texel for pixel at the same size, filtered
// when scaled.

#include <epoxy/gl.h>

#include <glm/vec2.hpp>

#include "render/gl_program.hpp"

namespace render {

class Backdrop {
  public:
    Backdrop();
    ~Backdrop();
    Backdrop(const Backdrop&) = delete;
    Backdrop& operator=(const Backdrop&) = delete;

    const std::string& error() const { return error_; }
    // Binds the target for drawing the 3D pass, remade when the size or the samples changed.
    void begin(glm::ivec2 size, int samples);
    // Resolves what was drawn; binds `framebuffer` again.
    void end(GLuint framebuffer);
    // Over the bound framebuffer of `size` pixels.
    void show(glm::ivec2 size);
    glm::ivec2 size() const { return size_; }

  private:
    void release();
    GlProgram program_;
    std::string error_;
    GLuint vao_ = 0;
    glm::ivec2 size_{0, 0};
    int samples_ = -1;
    GLuint fbo_ = 0, color_ = 0, depth_ = 0;      // drawn into (multisampled or not)
    GLuint resolved_fbo_ = 0, resolved_tex_ = 0;  // what show() reads
};

}  // namespace render
