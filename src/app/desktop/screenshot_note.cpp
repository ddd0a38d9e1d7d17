/*
 * Draws the last line given to show on a band sized to its text, until its time is up or while
 * there is no line yet.
 */
#include "app/desktop/screenshot_note.hpp"

#include <algorithm>

namespace app {

void ScreenshotNote::draw(double now) {
    if (text_line_.empty() || now - shown_since_ > kShownSeconds) return;
    const glm::vec2 size = canvas_.size();
    // A 1280x720 window gives 720 / 32 = 22.5, passed on as 22.
    const float font = std::clamp(std::min(size.x, size.y) / 32, 14.0f, 30.0f);
    const glm::vec2 words = text_.measure(text_line_, static_cast<int>(font), size.x - 4 * font);
    // At its widest the band leaves one font size free on each side; less the padding inside, that
    // is the size.x - 4 * font the text was measured with.
    const float width = std::min(words.x + 2 * font, size.x - 2 * font);
    const float height = words.y + font;
    const SDL_FRect band{(size.x - width) / 2, font, width, height};
    canvas_.fill(band, {20.0f / 255, 20.0f / 255, 24.0f / 255, 220.0f / 255});
    const SDL_FRect box{band.x + font, band.y, width - 2 * font, height};
    text_.draw(text_line_, static_cast<int>(font), engine::Color{1, 1, 1, 1}, box,
               render::TextAlign::Center);
}

}  // namespace app
