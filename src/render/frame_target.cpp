/*
 * Holds the offscreen picture between drawing and showing it. begin() binds the drawing target,
 * present() resolves its samples into a single-sampled copy and scales that into the window, and
 * read() fetches the same copy, so it sees nothing drawn since the last resolve.
 */
#include "render/frame_target.hpp"

#include <algorithm>

#include <glm/common.hpp>

namespace render {

Letterbox letterbox(glm::ivec2 drawing, glm::ivec2 window) {
    // The default 1 x 1 box keeps to_drawing() from dividing by zero.
    if (drawing.x < 1 || drawing.y < 1 || window.x < 1 || window.y < 1) return {};
    // The tighter axis decides: 1280 x 720 in a 1000 x 1000 window scales by 0.78125 to 1000 x
    // 562.5, with bars of 218.75 above and below.
    const float scale = std::min(static_cast<float>(window.x) / static_cast<float>(drawing.x),
                                 static_cast<float>(window.y) / static_cast<float>(drawing.y));
    const float w = static_cast<float>(drawing.x) * scale,
                h = static_cast<float>(drawing.y) * scale;
    return {(static_cast<float>(window.x) - w) / 2, (static_cast<float>(window.y) - h) / 2, w, h};
}

FrameTarget::~FrameTarget() {
    release();
}

// Names go back to 0, so a second call does nothing; begin() relies on this before making new
// objects, and the destructor after.
void FrameTarget::release() {
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    if (resolved_fbo_) glDeleteFramebuffers(1, &resolved_fbo_);
    if (color_) glDeleteRenderbuffers(1, &color_);
    if (depth_) glDeleteRenderbuffers(1, &depth_);
    if (resolved_tex_) glDeleteTextures(1, &resolved_tex_);
    fbo_ = resolved_fbo_ = color_ = depth_ = resolved_tex_ = 0;
}

void FrameTarget::begin(glm::ivec2 size, int samples) {
    size = glm::max(size, glm::ivec2(1, 1));
    GLint most = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &most);
    // Clamped before the comparison below: asking for 8 samples where the driver allows 4 would
    // otherwise remake the target every frame.
    samples = std::clamp(samples, 0, std::max(most, 0));
    // samples_ starts at -1, which no clamped value equals, so the first call always creates the
    // target.
    if (size != size_ || samples != samples_) {
        release();
        size_ = size;
        samples_ = samples;
        glGenRenderbuffers(1, &color_);
        glBindRenderbuffer(GL_RENDERBUFFER, color_);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, size.x, size.y);
        glGenRenderbuffers(1, &depth_);
        glBindRenderbuffer(GL_RENDERBUFFER, depth_);
        // Depth must have the same sample count as colour, or the framebuffer is incomplete.
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, size.x,
                                         size.y);
        glGenFramebuffers(1, &fbo_);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
        glGenTextures(1, &resolved_tex_);
        glBindTexture(GL_TEXTURE_2D, resolved_tex_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.x, size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glGenFramebuffers(1, &resolved_fbo_);
        glBindFramebuffer(GL_FRAMEBUFFER, resolved_fbo_);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, resolved_tex_,
                               0);
    }
    // Done even when nothing was remade, since present() leaves the window's framebuffer bound.
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glViewport(0, 0, size_.x, size_.y);
}

void FrameTarget::resolve() {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolved_fbo_);
    // A multisampled blit needs source and destination of equal size, so scaling waits for the
    // second blit in present().
    glBlitFramebuffer(0, 0, size_.x, size_.y, 0, 0, size_.x, size_.y, GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
}

void FrameTarget::present(glm::ivec2 window) {
    resolve();
    const Letterbox box = letterbox(size_, window);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, resolved_fbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glViewport(0, 0, window.x, window.y);
    // The scissor limits both the clear and the blit, so a leftover clip would crop the picture.
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0, 0, 0, 1);
    // Paints the bars; the blit covers the rest.
    glClear(GL_COLOR_BUFFER_BIT);
    // GL's rows run bottom up; the box's y is from the top.
    const int x0 = static_cast<int>(box.x), x1 = static_cast<int>(box.x + box.w);
    // With the 1000 x 1000 window above, the box spans 218 to 781 from the top, so rows 219 to 782
    // from the bottom.
    const int y0 = window.y - static_cast<int>(box.y + box.h),
              y1 = window.y - static_cast<int>(box.y);
    // At equal size the nearest filter copies pixels exactly; otherwise linear smooths the
    // scaling.
    const bool same = x1 - x0 == size_.x && y1 - y0 == size_.y;
    glBlitFramebuffer(0, 0, size_.x, size_.y, x0, y0, x1, y1, GL_COLOR_BUFFER_BIT,
                      same ? GL_NEAREST : GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

std::vector<uint8_t> FrameTarget::read() {
    std::vector<uint8_t> rows(static_cast<size_t>(size_.x) * static_cast<size_t>(size_.y) * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, resolved_fbo_);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, size_.x, size_.y, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    // Bottom-up to top-down.
    std::vector<uint8_t> out(rows.size());
    const size_t stride = static_cast<size_t>(size_.x) * 4;
    for (int y = 0; y < size_.y; ++y)
        std::copy_n(rows.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(y) * stride),
                    stride,
                    out.begin() +
                        static_cast<std::ptrdiff_t>(static_cast<size_t>(size_.y - 1 - y) * stride));
    // Leaves the drawing target bound, where present() leaves the window's.
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    // Blending may leave any alpha in the target; the returned picture is made opaque.
    for (size_t i = 3; i < out.size(); i += 4) out[i] = 255;
    return out;
}

}  // namespace render
