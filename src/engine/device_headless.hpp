#pragma once
// The device of headless runs, scenarios and tests: configurable, and recording every call.
// Its clock is a ScriptedClock, so no wall-clock time is ever read; links are checked exactly
// as the desktop opener checks them, and a refused one is logged and not recorded as opened.

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "engine/device.hpp"

namespace engine {

struct HeadlessDeviceConfig {
    int system_memory_mb = 4096;
    Resolution display{1920, 1080};  // the render resolution starts here too
    bool fullscreen = true;          // as a phone's game is
    int quality_level = 0;
    int vsync_count = 1;
    int antialiasing = 0;
    uint32_t seed = 1;
};

// One settings call, as the game made it.
struct DeviceCall {
    std::string name;       // the Device operation, e.g. "set_resolution"
    std::vector<int> args;  // its arguments in order, bools as 0 or 1
    bool operator==(const DeviceCall&) const = default;
};
// Writes "set_resolution(1824, 1026, 0)".
std::ostream& operator<<(std::ostream& out, const DeviceCall& call);

class HeadlessDevice : public Device {
  public:
    using LogFn = std::function<void(std::string_view line)>;

    // `log` receives the lines the device writes (refused links); it may be empty. Throws
    // std::invalid_argument for a display below 1 x 1 or negative memory.
    explicit HeadlessDevice(LogFn log, HeadlessDeviceConfig config = {});

    int system_memory_mb() const override { return config_.system_memory_mb; }
    Resolution display_resolution() const override { return config_.display; }
    Resolution render_resolution() const override { return render_; }
    bool fullscreen() const override { return fullscreen_; }
    void set_resolution(int width, int height, bool fullscreen) override;
    void set_fullscreen(bool fullscreen) override;

    int quality_level() const override { return quality_level_; }
    void set_quality_level(int level, bool apply_expensive_changes) override;
    int vsync_count() const override { return vsync_count_; }
    void set_vsync_count(int count) override;
    int antialiasing() const override { return antialiasing_; }
    void set_antialiasing(int samples) override;

    void vibrate() override { ++vibrations_; }
    void rumble(float strength, double seconds) override {
        rumbles_.push_back({strength, seconds});
    }
    bool open_url(std::string_view url) override;
    void play_fullscreen_video(std::string_view file) override { videos_.emplace_back(file); }
    void set_screen_sleep(bool never_sleep) override;
    void set_low_memory_handler(std::function<void()> handler) override;
    LowMemoryHandlerId add_low_memory_handler(std::function<void()> handler) override;
    void remove_low_memory_handler(LowMemoryHandlerId id) override;

    Random& random() override { return random_; }
    LocalClock& clock() override { return clock_; }
    ScriptedClock& scripted_clock() { return clock_; }

    // Setup, as a scenario's device commands; bad values throw std::invalid_argument as the
    // constructor does. A new display size is also the render resolution from then on, as on a
    // device that started with that screen.
    void set_system_memory_mb(int mb);
    void set_display_resolution(Resolution display);
    // A new run of the program on the same device: every setting back to its configured start,
    // no low-memory handlers (the old ones belong to objects that are gone), the random
    // sequence started again from its seed. The clock and the records stay.
    void restart();

    // The platform's low-memory warning; calls the slot's handler, if there is one, then every
    // added handler.
    void raise_low_memory();

    // Records, in the order things happened.
    const std::vector<std::string>& opened_links() const { return links_; }
    int vibration_count() const { return vibrations_; }
    struct Rumble {
        float strength;
        double seconds;
    };
    const std::vector<Rumble>& rumbles() const { return rumbles_; }
    const std::vector<std::string>& videos_played() const { return videos_; }
    std::optional<std::string> last_video() const;
    const std::vector<DeviceCall>& setting_calls() const { return calls_; }
    bool screen_never_sleeps() const { return never_sleep_; }
    bool has_low_memory_handler() const { return static_cast<bool>(low_memory_handler_); }
    size_t added_low_memory_handlers() const { return low_memory_handlers_.size(); }
    int low_memory_warnings() const { return low_memory_warnings_; }
    // Forgets links, vibrations, videos, settings calls and warnings; the settings stay.
    void clear_records();

  private:
    void apply_start_settings();

    LogFn log_;
    HeadlessDeviceConfig config_;
    Random random_;
    ScriptedClock clock_;

    Resolution render_;
    bool fullscreen_ = true;
    int quality_level_ = 0;
    int vsync_count_ = 1;
    int antialiasing_ = 0;
    bool never_sleep_ = false;
    std::function<void()> low_memory_handler_;
    LowMemoryHandlers low_memory_handlers_;

    std::vector<std::string> links_;
    std::vector<std::string> videos_;
    std::vector<DeviceCall> calls_;
    int vibrations_ = 0;
    std::vector<Rumble> rumbles_;
    int low_memory_warnings_ = 0;
};

}  // namespace engine
