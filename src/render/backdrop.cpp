/*
 * Keeps a drawn picture in a texture and copies it to the screen on demand. The order is begin(),
 * the caller's drawing, then end(); after that show() can run in any number of frames without a
 * new begin(). The GL objects are remade only when the size or the sample count changes, and both
 * paths, multisampled or not, finish in resolved_tex_, so show() need not know which was taken.
 */
#include "render/backdrop.hpp"

#include <algorithm>

#include <glm/common.hpp>

namespace render {

Backdrop::Backdrop() {
    error_ = program_.build("backdrop.vert", "backdrop.frag");
    // Stays without attributes, since show() feeds no vertex data, but a core profile draws
    // nothing without a bound vertex array.
    glGenVertexArrays(1, &vao_);
}

Backdrop::~Backdrop() {
    release();
    glDeleteVertexArrays(1, &vao_);
}

void Backdrop::release() {
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    if (resolved_fbo_) glDeleteFramebuffers(1, &resolved_fbo_);
    if (color_) glDeleteRenderbuffers(1, &color_);
    if (depth_) glDeleteRenderbuffers(1, &depth_);
    if (resolved_tex_) glDeleteTextures(1, &resolved_tex_);
    // Zeroed names make a second release() harmless, and color_ must read 0 when the next target
    // is single-sampled and makes none.
    fbo_ = resolved_fbo_ = color_ = depth_ = resolved_tex_ = 0;
}

void Backdrop::begin(glm::ivec2 size, int samples) {
    size = glm::max(size, glm::ivec2(1, 1));
    GLint most = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &most);
    // Clamped before the comparison below: asking for 16 where the driver allows 8 is kept as 8,
    // so the same request next frame does not remake everything.
    samples = std::clamp(samples, 0, std::max(most, 0));
    if (size != size_ || samples != samples_) {
        release();
        size_ = size;
        samples_ = samples;
        glGenRenderbuffers(1, &depth_);
        glBindRenderbuffer(GL_RENDERBUFFER, depth_);
        // Depth and colour must have the same sample count or the framebuffer is incomplete; a
        // count of 0 gives plain storage that matches the texture.
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, size.x,
                                         size.y);
        glGenTextures(1, &resolved_tex_);
        glBindTexture(GL_TEXTURE_2D, resolved_tex_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.x, size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glGenFramebuffers(1, &resolved_fbo_);
        glBindFramebuffer(GL_FRAMEBUFFER, resolved_fbo_);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, resolved_tex_,
                               0);
        glGenFramebuffers(1, &fbo_);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
        if (samples > 0) {
            glGenRenderbuffers(1, &color_);
            glBindRenderbuffer(GL_RENDERBUFFER, color_);
            glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, size.x, size.y);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                      color_);
        } else {
            // Single-sampled: drawn straight into the texture, nothing to resolve.
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D,
                                   resolved_tex_, 0);
        }
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
    }
    // Bound on every call, remade or not. Nothing is cleared here, so clearing is up to the
    // caller.
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glViewport(0, 0, size_.x, size_.y);
}

void Backdrop::end(GLuint framebuffer) {
    if (samples_ > 0) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolved_fbo_);
        // Source and target rectangles are equal because a multisampled blit cannot scale; any
        // scaling waits for show().
        glBlitFramebuffer(0, 0, size_.x, size_.y, 0, 0, size_.x, size_.y, GL_COLOR_BUFFER_BIT,
                          GL_NEAREST);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
}

void Backdrop::show(glm::ivec2 size) {
    if (!error_.empty() || !resolved_tex_) return;
    glViewport(0, 0, size.x, size.y);
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    // A scissor box left on by earlier drawing would cut the picture off.
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, resolved_tex_);
    // Set before each draw because the size shown can change while the texture stays; without it
    // the default minifying filter would want mipmaps, which this texture lacks.
    const GLint filter = size == size_ ? GL_NEAREST : GL_LINEAR;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    program_.use();
    program_.set("u_picture", 0);
    glBindVertexArray(vao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
}

}  // namespace render
