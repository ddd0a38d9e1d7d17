#pragma once
// The window as the screen of a label clip (the splash video stand-in, platform/label_video):
// the clip's title, subtitle and accent bar drawn on black, cancelled by a click, a key, a
// touch or a controller button; closing the window ends the clip and leaves the quit request
// in SDL's queue for the frame loop.
// Needs: the window's Canvas and TextAtlas; `begin` binds where a frame is drawn and answers
// its size, `show` puts it on screen.

#include <SDL.h>

#include <functional>

#include <glm/vec2.hpp>

#include "platform/label_video.hpp"
#include "render/canvas.hpp"
#include "render/text_atlas.hpp"

namespace app {

class WindowClipScreen : public engine::ClipScreen {
  public:
    using BeginFn = std::function<glm::vec2()>;
    using ShowFn = std::function<void()>;
    WindowClipScreen(render::Canvas& canvas, render::TextAtlas& text, BeginFn begin, ShowFn show)
        : canvas_(canvas), text_(text), begin_(std::move(begin)), show_(std::move(show)) {}

    double seconds_now() override;
    engine::ScreenInput poll() override;
    void present(const engine::ClipFrame& frame) override;
    void wait_for_next_frame() override { SDL_Delay(16); }

  private:
    render::Canvas& canvas_;
    render::TextAtlas& text_;
    BeginFn begin_;
    ShowFn show_;
};

}  // namespace app
