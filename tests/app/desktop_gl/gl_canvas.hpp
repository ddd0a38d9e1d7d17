#pragma once
// A painter's test bench: an offscreen GL context (no display needed), a frame target of the
// given size bound for drawing, cleared to black, with the window's Canvas and TextAtlas on it;
// pixel() reads the picture back.

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "app/desktop/gl_session.hpp"
#include "render/canvas.hpp"
#include "render/frame_target.hpp"
#include "render/text_atlas.hpp"

namespace gl_test {

struct Rgba {
    uint8_t r, g, b, a;
};

class GlCanvas {
  public:
    GlCanvas(int w, int h) : size_(w, h) { begin(); }
    bool ok() const { return gl_.error().empty(); }

    // Binds the target and clears it; the canvas draws at its size.
    void begin() {
        target_.begin(size_, 0);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        canvas_.begin(glm::vec2(size_));
        read_ = false;
    }
    glm::vec2 size() const { return glm::vec2(size_); }
    Rgba pixel(int x, int y) {
        if (!read_) {
            canvas_.flush();
            target_.resolve();
            pixels_ = target_.read();
            read_ = true;
        }
        const uint8_t* p = &pixels_[(static_cast<size_t>(y) * static_cast<size_t>(size_.x) +
                                     static_cast<size_t>(x)) *
                                    4];
        return {p[0], p[1], p[2], p[3]};
    }
    render::Canvas& canvas() { return canvas_; }
    render::TextAtlas& text() { return text_; }
    render::FrameTarget& target() { return target_; }

  private:
    glm::ivec2 size_;
    app::GlSession gl_{nullptr};
    render::FrameTarget target_;
    render::Canvas canvas_;
    render::TextAtlas text_{canvas_, render::kDefaultFont, nullptr};
    std::vector<uint8_t> pixels_;
    bool read_ = false;
};

}  // namespace gl_test
