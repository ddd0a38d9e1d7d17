#pragma once
// What the game asks of the device it runs on: the answers a phone's platform would give.
// The desktop front-end answers for real where it can; HeadlessDevice (device_headless.hpp)
// records every call so that scenarios and tests can read them back. Main thread only.

#include <cstddef>
#include <functional>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/local_clock.hpp"
#include "engine/random.hpp"

namespace engine {

struct Resolution {
    int width = 0;  // pixels
    int height = 0;
    bool operator==(const Resolution&) const = default;
};

// The project's quality levels are 0 to 5; a level outside is brought to the nearer end.
inline constexpr int kHighestQualityLevel = 5;
// Vertical sync waits for 0 (off) to 4 screen refreshes per frame; other counts are clamped.
inline constexpr int kHighestVsyncCount = 4;

class Device {
  public:
    virtual ~Device() = default;

    // Memory and screen.
    virtual int system_memory_mb() const = 0;
    virtual Resolution display_resolution() const = 0;  // the screen's own size
    virtual Resolution render_resolution() const = 0;   // what the game draws at
    virtual bool fullscreen() const = 0;
    // A size below 1 x 1 leaves the render resolution as it is; the full-screen flag is set
    // either way.
    virtual void set_resolution(int width, int height, bool fullscreen) = 0;
    virtual void set_fullscreen(bool fullscreen) = 0;

    // Graphics quality. Expensive changes (such as anti-aliasing that rebuilds the frame
    // buffers) are applied at once or at the next convenient moment.
    virtual int quality_level() const = 0;
    virtual void set_quality_level(int level, bool apply_expensive_changes) = 0;
    virtual int vsync_count() const = 0;
    virtual void set_vsync_count(int count) = 0;
    // Samples per pixel as the game sets them (0 off; what 1 means is the renderer's);
    // negative counts are 0.
    virtual int antialiasing() const = 0;
    virtual void set_antialiasing(int samples) = 0;

    // Platform services.
    virtual void vibrate() = 0;
    // A game pad's rumble, `strength` 0 to 1, for `seconds`; a device without pads ignores it.
    virtual void rumble(float strength, double seconds) {
        (void)strength;
        (void)seconds;
    }
    // Only links that check_link (link.hpp) accepts are opened; a refused one is logged.
    // Answers true when the link was handed to the browser.
    virtual bool open_url(std::string_view url) = 0;
    // Plays the file full screen on black, cancelled by a click, key or touch; returns when it
    // has ended or was cancelled.
    virtual void play_fullscreen_video(std::string_view file) = 0;
    virtual void set_screen_sleep(bool never_sleep) = 0;
    // Called on the main thread, between frames, each time the system warns of low memory.
    // One handler: setting another replaces it, an empty function removes it.
    virtual void set_low_memory_handler(std::function<void()> handler) = 0;
    // Many watchers: every handler added hears each warning, after the one-handler slot, in
    // the order added, until it is removed by the id it was given (an id already removed, or
    // never given, does nothing). A handler removed during a warning is not called for it; one
    // added during a warning first hears the next; an empty one gets an id and is never called.
    // A device that does not override these two gets the base class's list, which hears the
    // warnings through the slot: the slot is then taken while any handler is added.
    using LowMemoryHandlerId = int;
    virtual LowMemoryHandlerId add_low_memory_handler(std::function<void()> handler);
    virtual void remove_low_memory_handler(LowMemoryHandlerId id);

    // The engine's random numbers and the device's clock; both live as long as the device.
    virtual Random& random() = 0;
    virtual LocalClock& clock() = 0;

  protected:
    // Added handlers by id, in the order added; what the base class's list keeps and what
    // a device that overrides the list may keep as well.
    struct LowMemoryHandlers {
        LowMemoryHandlerId add(std::function<void()> handler);
        void remove(LowMemoryHandlerId id);
        void call_all() const;  // see add_low_memory_handler for who hears a warning
        void clear() { handlers.clear(); }
        bool empty() const { return handlers.empty(); }
        size_t size() const { return handlers.size(); }

        std::vector<std::pair<LowMemoryHandlerId, std::function<void()>>> handlers;
        LowMemoryHandlerId next_id = 1;
    };

  private:
    LowMemoryHandlers low_memory_list_;  // the base class's list (see add_low_memory_handler)
};

}  // namespace engine
