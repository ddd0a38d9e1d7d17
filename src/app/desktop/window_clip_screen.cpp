/*
 * Runs a clip's screen on the SDL window: a clock, a check for input and the drawing of one frame.
 * present draws between begin_, which binds the target and gives its size, and show_, which puts
 * the result on screen; the layout is in fractions of that size.
 */
#include "app/desktop/window_clip_screen.hpp"

#include <algorithm>

namespace app {

// The counter's zero is arbitrary, so only differences between two readings mean anything.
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
            // Returning at once matters: another turn of the loop would poll the event just pushed
            // back, without end.
            return engine::ScreenInput::Quit;
        }
        if (e.type == SDL_KEYDOWN || e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_FINGERDOWN ||
            e.type == SDL_CONTROLLERBUTTONDOWN)
            seen = engine::ScreenInput::Cancel;
    }
    return seen;
}

void WindowClipScreen::present(const engine::ClipFrame& frame) {
    const glm::vec2 size = begin_();
    const float fw = size.x, fh = size.y;
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    canvas_.begin(size);
    text_.draw(frame.title, static_cast<int>(fh / 7), frame.title_color,
               {0, fh * 0.3f, fw, fh * 0.2f}, render::TextAlign::Center);
    // The accent bar under the title fills from the left over the clip.
    canvas_.fill({fw * 0.3f, fh * 0.52f, fw * 0.4f * std::clamp(frame.accent_fill, 0.0f, 1.0f),
                  std::max(2.0f, fh / 90)},
                 frame.accent_color);
    text_.draw(frame.subtitle, static_cast<int>(fh / 20), frame.title_color,
               {0, fh * 0.56f, fw, fh * 0.1f}, render::TextAlign::Center);
    canvas_.flush();
    show_();
}

}  // namespace app
