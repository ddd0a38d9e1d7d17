/*
 * Draws the notice on a band sized from the window's height and the text's line count. A changed
 * version restarts the timer before the time check, so a notice that grows gets its full time
 * again.
 */
#include "app/desktop/save_notice_banner.hpp"

#include <algorithm>

namespace app {

void SaveNoticeBanner::draw(double now) {
    if (notice_.version() != shown_version_) {
        shown_version_ = notice_.version();
        shown_since_ = now;
    }
    if (notice_.text().empty() || now - shown_since_ > kShownSeconds) return;
    const glm::vec2 size = canvas_.size();
    const float lines =
        static_cast<float>(1 + std::count(notice_.text().begin(), notice_.text().end(), '\n'));
    const float font = std::clamp(size.y / 36, 12.0f, 28.0f);
    // In a window 720 high the font is 20, and one line gives 20 * 2.6 = 52 pixels.
    const float height = font * (1.6f * lines + 1);
    const SDL_FRect band{0, size.y - height, size.x, height};
    canvas_.fill(band, {20.0f / 255, 20.0f / 255, 24.0f / 255, 220.0f / 255});
    const SDL_FRect box{font, band.y, size.x - 2 * font, height};
    text_.draw(notice_.text(), static_cast<int>(font), engine::Color{1, 0.85f, 0.4f, 1}, box,
               render::TextAlign::Left);
}

}  // namespace app
