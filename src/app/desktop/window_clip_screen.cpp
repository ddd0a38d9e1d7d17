#include "app/desktop/window_clip_screen.hpp"

#include <algorithm>

#include "app/desktop/drawing_size.hpp"

namespace app {

double WindowClipScreen::seconds_now() {
    return static_cast<double>(SDL_GetPerformanceCounter()) /
           static_cast<double>(SDL_GetPerformanceFrequency());
}

engine::ScreenInput WindowClipScreen::poll() {
    engine::ScreenInput seen = engine::ScreenInput::None;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT) {
            SDL_PushEvent(&e);  // the frame loop quits on it after the clip
            return engine::ScreenInput::Quit;
        }
        if (e.type == SDL_KEYDOWN || e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_FINGERDOWN ||
            e.type == SDL_CONTROLLERBUTTONDOWN)
            seen = engine::ScreenInput::Cancel;
    }
    return seen;
}

void WindowClipScreen::present(const engine::ClipFrame& frame) {
    const glm::vec2 size = drawing_size(renderer_);
    const float fw = size.x, fh = size.y;
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    text_.draw(frame.title, static_cast<int>(fh / 7), frame.title_color,
               {0, fh * 0.3f, fw, fh * 0.2f}, TextAlign::Center);
    // The accent bar under the title fills from the left over the clip.
    const engine::Color& a = frame.accent_color;
    SDL_SetRenderDrawColor(renderer_, to_byte(a.r), to_byte(a.g), to_byte(a.b), to_byte(a.a));
    SDL_FRect bar{fw * 0.3f, fh * 0.52f, fw * 0.4f * std::clamp(frame.accent_fill, 0.0f, 1.0f),
                  std::max(2.0f, fh / 90)};
    SDL_RenderFillRectF(renderer_, &bar);
    text_.draw(frame.subtitle, static_cast<int>(fh / 20), frame.title_color,
               {0, fh * 0.56f, fw, fh * 0.1f}, TextAlign::Center);
    text_.end_frame();
    SDL_RenderPresent(renderer_);
}

}  // namespace app
