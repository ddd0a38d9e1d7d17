#pragma once
// The window as the screen of a label clip (the splash video stand-in, platform/label_video):
// the clip's title, subtitle and accent bar drawn on black, cancelled by a click, a key, a
// touch or a controller button; closing the window ends the clip and leaves the quit request
// in SDL's queue for the frame loop.

#include <SDL.h>

#include "app/desktop/text_renderer.hpp"
#include "platform/label_video.hpp"

namespace app {

class WindowClipScreen : public engine::ClipScreen {
  public:
    WindowClipScreen(SDL_Renderer* renderer, TextRenderer& text)
        : renderer_(renderer), text_(text) {}

    double seconds_now() override;
    engine::ScreenInput poll() override;
    void present(const engine::ClipFrame& frame) override;
    void wait_for_next_frame() override { SDL_Delay(16); }

  private:
    SDL_Renderer* renderer_;
    TextRenderer& text_;
};

}  // namespace app
