/*
 * Answers the engine's device calls through SDL while holding two sets of values: what the game
 * last asked for, which the engine's getters report, and what the player chose, which the picture
 * and the swap interval follow. The game's setters clamp or reject what they get before storing
 * it; a quality level set with the expensive changes left for later also becomes the player's.
 * Vibration only stores an end time, and shake_offset() works out the movement from the time left.
 */
#include "app/desktop/desktop_device.hpp"

#include <algorithm>
#include <cmath>

#include "engine/link.hpp"

namespace app {

DesktopDevice::DesktopDevice(SDL_Window* window, LogFn log, uint32_t seed, SizeFn window_size)
    : window_(window), window_size_(std::move(window_size)), log_(std::move(log)), random_(seed) {
    fullscreen_ = window_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
    // Without a size function the drawable's pixels are used, 0 by 0 when there is no window. The
    // lambda holds this, so it works only while the device stays where it was built.
    if (!window_size_)
        window_size_ = [this] {
            int w = 0, h = 0;
            if (window_) SDL_GL_GetDrawableSize(window_, &w, &h);
            return glm::ivec2(w, h);
        };
}

double DesktopDevice::seconds_now() {
    return static_cast<double>(SDL_GetPerformanceCounter()) /
           static_cast<double>(SDL_GetPerformanceFrequency());
}

engine::Resolution DesktopDevice::display_resolution() const {
    SDL_DisplayMode mode;
    // SDL answers a negative index on failure; display 0 is tried then.
    int display = std::max(SDL_GetWindowDisplayIndex(window_), 0);
    if (SDL_GetDesktopDisplayMode(display, &mode) != 0) return render_resolution();
    return {mode.w, mode.h};
}

engine::Resolution DesktopDevice::render_resolution() const {
    if (asked_.width > 0 && asked_.height > 0) return asked_;
    const glm::ivec2 w = window_size_();
    return {w.x, w.y};
}

void DesktopDevice::set_resolution(int width, int height, bool fullscreen) {
    fullscreen_ = fullscreen;
    // A size below 1 keeps the last one asked for, though the full-screen wish above is already
    // stored.
    if (width < 1 || height < 1) return;
    asked_ = {width, height};
}

void DesktopDevice::set_fullscreen(bool fullscreen) {
    fullscreen_ = fullscreen;
}

void DesktopDevice::set_player_choices(const PlayerChoices& choices) {
    player_ = choices;
    if (player_.quality_level)
        player_.quality_level = std::clamp(*player_.quality_level, 0, engine::kHighestQualityLevel);
    // The swap interval follows the player's choice, not the game's count.
    if (SDL_GL_GetCurrentContext()) SDL_GL_SetSwapInterval(player_.vsync ? 1 : 0);
}

void DesktopDevice::set_quality_level(int level, bool apply_expensive_changes) {
    quality_ = std::clamp(level, 0, engine::kHighestQualityLevel);
    if (!apply_expensive_changes) player_.quality_level = quality_;  // a settings button
}

void DesktopDevice::set_vsync_count(int count) {
    vsync_ = std::clamp(count, 0, engine::kHighestVsyncCount);
    if ((vsync_ > 0) != player_.vsync && !told_vsync_) {
        told_vsync_ = true;
        log_(std::string("Vertical sync stays ") + (player_.vsync ? "on" : "off") +
             ", as the settings file says; the game asked for a count of " +
             std::to_string(vsync_));
    }
}

void DesktopDevice::set_antialiasing(int samples) {
    antialiasing_ = std::max(samples, 0);
    // The settings buttons set it right after their quality level.
    if (player_.quality_level) player_.antialiasing = antialiasing_;
}

bool DesktopDevice::open_url(std::string_view url) {
    return engine::open_link_with_xdg_open(url, log_);
}

void DesktopDevice::play_fullscreen_video(std::string_view file) {
    if (video_) video_(file);
}

void DesktopDevice::set_screen_sleep(bool never_sleep) {
    if (never_sleep)
        SDL_DisableScreenSaver();
    else
        SDL_EnableScreenSaver();
}

void DesktopDevice::raise_low_memory() {
    if (auto handler = low_memory_) handler();  // a copy: the handler may replace itself
    low_memory_watchers_.call_all();
}

glm::vec2 DesktopDevice::shake_offset() const {
    double left = shake_until_ - seconds_now();
    if (left <= 0) return {0, 0};
    // Fades evenly from 1 to 0: with 0.15 s left fade is 0.5, so the swing is at most 4 pixels,
    // and t is 13.5. The factor 1.3 keeps the two axes out of step.
    float fade = static_cast<float>(left / kShakeSeconds);
    float t = static_cast<float>(left) * 90.0f;  // about 14 wobbles per second
    return {kShakePixels * fade * std::sin(t), kShakePixels * fade * std::cos(t * 1.3f)};
}

}  // namespace app
