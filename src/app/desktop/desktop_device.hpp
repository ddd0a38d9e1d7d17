#pragma once
// The device services of the desktop program, answered by SDL and the system.
// Needs: the game's window with its GL context (SDL video initialised), for as long as the
// device.
// Gives: memory from SDL, the display's size; the render resolution the game asked for (the
// frame is drawn at it and scaled to the window, as a phone scales a lowered resolution to its
// screen), else the window's size; the quality level and the anti-aliasing samples for the
// renderer (frame_painter.hpp, render::FrameTarget);
// vibration as a short shake of the world view; links through xdg-open; video through the
// player the window sets (the label clip); screen saver control; the low-memory warning
// raised from SDL_APP_LOWMEMORY by the window loop.
// Full screen is the player's choice on the desktop (--fullscreen, F11): a phone game asks for it
// at every start, so the game's requests are what fullscreen() answers but leave the window
// as it is. Vertical sync is the player's too (the settings file): the game's quality buttons
// switch it off on a phone, which on a desktop tears the picture, so vsync_count() answers the
// game's count while the GL swap interval keeps the player's choice. The quality level a settings
// button picks (the game's only call that leaves the expensive changes for later; its memory
// rule applies them at once) is the player's choice, remembered across starts: while there is
// one, it is what the picture uses, whatever the memory rule asks for later.

#include <SDL.h>

#include <functional>
#include <optional>
#include <string>

#include <glm/ext/vector_int2.hpp>
#include <glm/vec2.hpp>

#include "engine/device.hpp"

namespace app {

class DesktopDevice : public engine::Device {
  public:
    using LogFn = std::function<void(std::string_view)>;
    using VideoFn = std::function<void(std::string_view file)>;

    static constexpr double kShakeSeconds = 0.3;
    static constexpr float kShakePixels = 8;

    using SizeFn = std::function<glm::ivec2()>;

    // `window_size`: the window's pixels; none: the GL drawable of `window`.
    DesktopDevice(SDL_Window* window, LogFn log, uint32_t seed, SizeFn window_size = {});

    void set_video_player(VideoFn player) { video_ = std::move(player); }

    // What the player chose, kept in the settings file.
    struct PlayerChoices {
        bool vsync = true;
        std::optional<int> quality_level;  // none: the game's rule
        std::optional<int> antialiasing;
    };
    // Applies the choices read at start.
    void set_player_choices(const PlayerChoices& choices);
    const PlayerChoices& player_choices() const { return player_; }
    // The quality level the picture is drawn at: the player's choice while there is one.
    int picture_quality() const { return player_.quality_level.value_or(quality_); }
    int picture_samples() const { return player_.antialiasing.value_or(antialiasing_); }

    int system_memory_mb() const override { return SDL_GetSystemRAM(); }
    engine::Resolution display_resolution() const override;
    engine::Resolution render_resolution() const override;
    bool fullscreen() const override { return fullscreen_; }
    void set_resolution(int width, int height, bool fullscreen) override;
    void set_fullscreen(bool fullscreen) override;

    int quality_level() const override { return quality_; }
    void set_quality_level(int level, bool apply_expensive_changes) override;
    int vsync_count() const override { return vsync_; }
    void set_vsync_count(int count) override;
    int antialiasing() const override { return antialiasing_; }
    void set_antialiasing(int samples) override;

    void vibrate() override { shake_until_ = seconds_now() + kShakeSeconds; }
    void rumble(float strength, double seconds) override {
        if (rumble_) rumble_(strength, seconds);
    }
    // Who rumbles the pads (the window's input, when the player has rumble on).
    void set_rumble(std::function<void(float, double)> rumble) { rumble_ = std::move(rumble); }
    bool open_url(std::string_view url) override;
    void play_fullscreen_video(std::string_view file) override;
    void set_screen_sleep(bool never_sleep) override;
    void set_low_memory_handler(std::function<void()> handler) override {
        low_memory_ = std::move(handler);
    }
    LowMemoryHandlerId add_low_memory_handler(std::function<void()> handler) override {
        return low_memory_watchers_.add(std::move(handler));
    }
    void remove_low_memory_handler(LowMemoryHandlerId id) override {
        low_memory_watchers_.remove(id);
    }

    engine::Random& random() override { return random_; }
    engine::LocalClock& clock() override { return clock_; }

    // Called by the window loop for SDL_APP_LOWMEMORY, between frames: the slot's handler,
    // then every added one.
    void raise_low_memory();
    // Pixels to move the world view by now (zero when not shaking).
    glm::vec2 shake_offset() const;

  private:
    static double seconds_now();

    SDL_Window* window_;
    SizeFn window_size_;
    LogFn log_;
    engine::Random random_;
    engine::SystemClock clock_;
    VideoFn video_;
    std::function<void(float, double)> rumble_;
    std::function<void()> low_memory_;  // the one-handler slot, heard first
    LowMemoryHandlers low_memory_watchers_;
    bool fullscreen_ = false;
    int quality_ = engine::kHighestQualityLevel;
    int vsync_ = 1;
    int antialiasing_ = 0;
    engine::Resolution asked_{0, 0};  // the game's render resolution; 0: the window's
    double shake_until_ = 0;          // seconds on seconds_now()'s clock
    PlayerChoices player_;
    bool told_vsync_ = false;  // the log has the line about the game's vsync request
};

}  // namespace app
