/*
 * Keeps a device's state in plain fields, so that what a program asks of it can be read back
 * afterwards. The setters push their raw arguments onto calls_ and then store a value brought into
 * range, so calls_ holds what was asked and the getters what took effect. Links go to their own
 * list, after check_link accepts them. The constructor and restart() both take their starting
 * values from config_ through apply_start_settings().
 */
#include "engine/device_headless.hpp"

#include <algorithm>
#include <ostream>
#include <stdexcept>

#include "engine/link.hpp"

namespace engine {

std::ostream& operator<<(std::ostream& out, const DeviceCall& call) {
    out << call.name << '(';
    for (size_t i = 0; i < call.args.size(); ++i) out << (i ? ", " : "") << call.args[i];
    return out << ')';
}

namespace {
void check_display(Resolution display) {
    if (display.width < 1 || display.height < 1)
        throw std::invalid_argument("display resolution must be at least 1 x 1");
}
void check_memory(int mb) {
    if (mb < 0) throw std::invalid_argument("system memory must not be negative");
}
}  // namespace

HeadlessDevice::HeadlessDevice(LogFn log, HeadlessDeviceConfig config)
    : log_(std::move(log)), config_(config), random_(config.seed) {
    // Both checks come before the settings are applied, so a bad configuration throws before
    // render_ takes its size.
    check_display(config_.display);
    check_memory(config_.system_memory_mb);
    apply_start_settings();
}

void HeadlessDevice::set_system_memory_mb(int mb) {
    check_memory(mb);
    config_.system_memory_mb = mb;
}

// Leaves config_ and calls_ alone, so it can run again at each restart. Out-of-range quality,
// vsync and antialiasing values are adjusted silently here, while a bad display or memory size
// throws.
void HeadlessDevice::apply_start_settings() {
    render_ = config_.display;
    fullscreen_ = config_.fullscreen;
    quality_level_ = std::clamp(config_.quality_level, 0, kHighestQualityLevel);
    vsync_count_ = std::clamp(config_.vsync_count, 0, kHighestVsyncCount);
    antialiasing_ = std::max(config_.antialiasing, 0);
    never_sleep_ = false;
    low_memory_handler_ = nullptr;
    low_memory_handlers_.clear();
}

void HeadlessDevice::set_resolution(int width, int height, bool fullscreen) {
    calls_.push_back({"set_resolution", {width, height, fullscreen}});
    // A size below 1 x 1 keeps the old render size, but the fullscreen flag still takes effect:
    // (0, 720, true) is recorded as 0, 720, 1 and changes only fullscreen_.
    if (width >= 1 && height >= 1) render_ = {width, height};
    fullscreen_ = fullscreen;
}

void HeadlessDevice::set_fullscreen(bool fullscreen) {
    calls_.push_back({"set_fullscreen", {fullscreen}});
    fullscreen_ = fullscreen;
}

void HeadlessDevice::set_quality_level(int level, bool apply_expensive_changes) {
    calls_.push_back({"set_quality_level", {level, apply_expensive_changes}});
    // A level of -3 is recorded as -3 and stored as 0; apply_expensive_changes is recorded and has
    // no other effect here.
    quality_level_ = std::clamp(level, 0, kHighestQualityLevel);
}

void HeadlessDevice::set_vsync_count(int count) {
    calls_.push_back({"set_vsync_count", {count}});
    vsync_count_ = std::clamp(count, 0, kHighestVsyncCount);
}

void HeadlessDevice::set_antialiasing(int samples) {
    calls_.push_back({"set_antialiasing", {samples}});
    antialiasing_ = std::max(samples, 0);
}

bool HeadlessDevice::open_url(std::string_view url) {
    const LinkCheck check = check_link(url);
    if (!check) {
        if (log_) log_(refused_link_line(url, check));
        return false;
    }
    links_.emplace_back(url);
    return true;
}

void HeadlessDevice::set_screen_sleep(bool never_sleep) {
    calls_.push_back({"set_screen_sleep", {never_sleep}});
    never_sleep_ = never_sleep;
}

void HeadlessDevice::set_low_memory_handler(std::function<void()> handler) {
    // The handler is tested before the move below, which leaves it in an unspecified state.
    calls_.push_back({"set_low_memory_handler", {handler ? 1 : 0}});
    low_memory_handler_ = std::move(handler);
}

Device::LowMemoryHandlerId HeadlessDevice::add_low_memory_handler(std::function<void()> handler) {
    // Added before it is recorded, because the record holds the new id.
    const LowMemoryHandlerId id = low_memory_handlers_.add(std::move(handler));
    calls_.push_back({"add_low_memory_handler", {id}});
    return id;
}

void HeadlessDevice::remove_low_memory_handler(LowMemoryHandlerId id) {
    calls_.push_back({"remove_low_memory_handler", {id}});
    low_memory_handlers_.remove(id);
}

void HeadlessDevice::set_display_resolution(Resolution display) {
    check_display(display);
    // Stored in config_ as well as render_, so a later restart() starts from this size and not the
    // original one.
    config_.display = display;
    render_ = display;
}

void HeadlessDevice::restart() {
    apply_start_settings();
    random_.reseed(random_.seed());
}

void HeadlessDevice::raise_low_memory() {
    // Counted first, so a handler that reads low_memory_warnings() finds this warning included.
    ++low_memory_warnings_;
    // A copy, so that a handler that replaces itself is not destroyed while it runs.
    if (auto handler = low_memory_handler_) handler();
    low_memory_handlers_.call_all();
}

std::optional<std::string> HeadlessDevice::last_video() const {
    // back() on an empty vector is undefined, hence the test.
    if (videos_.empty()) return std::nullopt;
    return videos_.back();
}

void HeadlessDevice::clear_records() {
    links_.clear();
    videos_.clear();
    calls_.clear();
    vibrations_ = 0;
    rumbles_.clear();
    low_memory_warnings_ = 0;
}

}  // namespace engine
