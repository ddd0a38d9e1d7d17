#pragma once
// Where a frame is drawn: an offscreen colour and depth target of the drawing size (the render
// resolution, or the window's size times the render scale), multisampled when anti-aliasing
// asks for it; shown by scaling it into the window with bars that keep its aspect, as a phone
// shows a lowered resolution. Pointer positions map back through the same rectangle.
// Needs: a current GL context for its whole life.

#include <epoxy/gl.h>

#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>

namespace render {

struct Letterbox {
    float x = 0, y = 0, w = 1, h = 1;  // window pixels, y down, where the picture lands
    // A window pixel to a drawing pixel.
    glm::vec2 to_drawing(glm::vec2 window, glm::ivec2 drawing) const {
        return {(window.x - x) / w * static_cast<float>(drawing.x),
                (window.y - y) / h * static_cast<float>(drawing.y)};
    }
};

// The largest rectangle of `drawing`'s aspect centred in `window`.
Letterbox letterbox(glm::ivec2 drawing, glm::ivec2 window);

class FrameTarget {
  public:
    FrameTarget() = default;
    ~FrameTarget();
    FrameTarget(const FrameTarget&) = delete;
    FrameTarget& operator=(const FrameTarget&) = delete;

    // Binds the target for drawing, remade when the size or the samples changed.
    void begin(glm::ivec2 size, int samples);
    glm::ivec2 size() const { return size_; }
    // Resolves the samples and copies the picture into the bound window framebuffer.
    void present(glm::ivec2 window);
    // The resolved picture, RGBA rows top first (call after present or resolve).
    std::vector<uint8_t> read();
    void resolve();

  private:
    void release();
    glm::ivec2 size_{0, 0};
    int samples_ = -1;
    GLuint fbo_ = 0, color_ = 0, depth_ = 0;      // drawn into (multisampled or not)
    GLuint resolved_fbo_ = 0, resolved_tex_ = 0;  // single-sampled copy
};

}  // namespace render
