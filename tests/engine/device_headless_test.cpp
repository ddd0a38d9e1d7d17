/*
 * Checks a device without hardware behind it: settings made through it can be read back, and
 * links, vibrations and videos are recorded for inspection. The tests build a device from a
 * configuration, drive it through its setters and read back state, records or log lines. Settings
 * and records have separate lives: a restart returns settings to their starting values while the
 * records stay, and clearing the records is a step of its own. Out-of-range settings are corrected
 * or ignored, whereas impossible setup values throw.
 */
#include "engine/device_headless.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

namespace engine {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A device whose log lines the test can read.
struct Fixture {
    explicit Fixture(HeadlessDeviceConfig config = {})
        : device([this](std::string_view line) { log.emplace_back(line); }, config) {}
    // Declared before device, which is given a callback that appends here: the log must exist
    // before the device is built and outlive it. The callback holds this, so a Fixture must not be
    // copied or moved.
    std::vector<std::string> log;
    HeadlessDevice device;
};

TEST(HeadlessDevice, StartsAsConfigured) {
    Fixture f;
    HeadlessDevice& d = f.device;
    EXPECT_EQ(d.system_memory_mb(), 4096);
    EXPECT_EQ(d.display_resolution(), (Resolution{1920, 1080}));
    EXPECT_EQ(d.render_resolution(), (Resolution{1920, 1080}));
    EXPECT_TRUE(d.fullscreen());
    EXPECT_EQ(d.quality_level(), 0);
    EXPECT_FALSE(d.screen_never_sleeps());
    EXPECT_FALSE(d.has_low_memory_handler());
    EXPECT_EQ(d.last_video(), std::nullopt);
    EXPECT_THAT(d.setting_calls(), IsEmpty());
    EXPECT_EQ(d.clock().zone_name(), "UTC");
    EXPECT_EQ(d.clock().now_utc(), ScriptedClock().now_utc());
    Random seed_one(1);
    EXPECT_EQ(d.random().next_u32(), seed_one.next_u32());

    // Fields that are not named keep their defaults. Designated initialisers must follow the order
    // in which the struct declares its fields.
    Fixture g({.system_memory_mb = 1024,
               .display = {1000, 600},
               .fullscreen = false,
               .quality_level = 3,
               .seed = 42});
    EXPECT_EQ(g.device.system_memory_mb(), 1024);
    EXPECT_EQ(g.device.render_resolution(), (Resolution{1000, 600}));
    EXPECT_FALSE(g.device.fullscreen());
    EXPECT_EQ(g.device.quality_level(), 3);
    // Pinned to a fixed value, so a change to the generator or to how the seed is used shows up
    // here.
    EXPECT_EQ(g.device.random().next_u32(), 0xa15c02b7u);
}

TEST(HeadlessDevice, RecordsEverySettingCallInOrder) {
    Fixture f;
    HeadlessDevice& d = f.device;
    d.set_quality_level(5, false);
    d.set_vsync_count(0);
    d.set_antialiasing(1);
    d.set_fullscreen(true);
    d.set_resolution(1824, 1026, false);
    d.set_screen_sleep(true);
    d.set_low_memory_handler([] {});
    d.set_low_memory_handler(nullptr);
    // Flags are recorded as 0 or 1, and a handler as 1 when set and 0 when null, so each call can
    // be compared as a name with a list of integers.
    EXPECT_THAT(
        d.setting_calls(),
        ElementsAre(DeviceCall{"set_quality_level", {5, 0}}, DeviceCall{"set_vsync_count", {0}},
                    DeviceCall{"set_antialiasing", {1}}, DeviceCall{"set_fullscreen", {1}},
                    DeviceCall{"set_resolution", {1824, 1026, 0}},
                    DeviceCall{"set_screen_sleep", {1}}, DeviceCall{"set_low_memory_handler", {1}},
                    DeviceCall{"set_low_memory_handler", {0}}));
    EXPECT_EQ(d.quality_level(), 5);
    EXPECT_EQ(d.vsync_count(), 0);
    EXPECT_EQ(d.antialiasing(), 1);
    EXPECT_EQ(d.render_resolution(), (Resolution{1824, 1026}));
    // set_fullscreen(true) came earlier, but the false passed to set_resolution came later and
    // wins.
    EXPECT_FALSE(d.fullscreen());
    EXPECT_TRUE(d.screen_never_sleeps());
    EXPECT_EQ(testing::PrintToString(d.setting_calls()[4]), "set_resolution(1824, 1026, 0)");
}

TEST(HeadlessDevice, OutOfRangeSettingsAreBroughtIntoRange) {
    struct Case {
        const char* what;
        void (*set)(Device&);
        int (*get)(const Device&);
        int expected;
    };
    // The lambdas capture nothing and so convert to the plain function pointers in Case.
    // Antialiasing has its lower bound checked at -2, which becomes 0; 8 is kept as given.
    const Case cases[] = {
        {"quality -1", [](Device& d) { d.set_quality_level(-1, true); },
         [](const Device& d) { return d.quality_level(); }, 0},
        {"quality 9", [](Device& d) { d.set_quality_level(9, true); },
         [](const Device& d) { return d.quality_level(); }, kHighestQualityLevel},
        {"vsync 9", [](Device& d) { d.set_vsync_count(9); },
         [](const Device& d) { return d.vsync_count(); }, kHighestVsyncCount},
        {"vsync -1", [](Device& d) { d.set_vsync_count(-1); },
         [](const Device& d) { return d.vsync_count(); }, 0},
        {"antialiasing -2", [](Device& d) { d.set_antialiasing(-2); },
         [](const Device& d) { return d.antialiasing(); }, 0},
        {"antialiasing 8", [](Device& d) { d.set_antialiasing(8); },
         [](const Device& d) { return d.antialiasing(); }, 8},
    };
    for (const Case& c : cases) {
        Fixture f;
        c.set(f.device);
        EXPECT_EQ(c.get(f.device), c.expected) << c.what;
    }
    // A size with nothing to draw keeps the old one, but the flag and the record still count.
    Fixture f;
    for (auto [w, h] : {std::pair{0, 500}, std::pair{500, 0}, std::pair{-4, -4}})
        f.device.set_resolution(w, h, false);
    EXPECT_EQ(f.device.render_resolution(), (Resolution{1920, 1080}));
    EXPECT_FALSE(f.device.fullscreen());
    EXPECT_EQ(f.device.setting_calls().size(), 3u);
}

TEST(HeadlessDevice, LowMemoryWarningsReachTheHandler) {
    Fixture f({.system_memory_mb = 1024, .display = {1000, 600}});
    HeadlessDevice& d = f.device;
    d.raise_low_memory();  // no handler yet: nothing happens
    d.set_low_memory_handler([&d] {
        // Works from the render resolution, not the display's, so repeated warnings compound:
        // 1000x600 gives 850x510, then 722.5x433.5, which floor brings to 722x433.
        const Resolution r = d.render_resolution();
        d.set_resolution(static_cast<int>(std::floor(r.width * 0.85)),
                         static_cast<int>(std::floor(r.height * 0.85)), false);
    });
    d.raise_low_memory();
    EXPECT_EQ(d.render_resolution(), (Resolution{850, 510}));
    d.raise_low_memory();
    EXPECT_EQ(d.render_resolution(), (Resolution{722, 433}));
    // The warning raised before a handler was set is counted too, so two handled ones make three.
    EXPECT_EQ(d.low_memory_warnings(), 3);

    // A handler may replace itself while it runs.
    int calls = 0;
    d.set_low_memory_handler([&] {
        ++calls;
        d.set_low_memory_handler([&] { calls += 10; });
    });
    // The first warning runs the old handler, adding 1 and installing the new one; the second adds
    // 10, giving 11. The replacement does not run within the same warning.
    d.raise_low_memory();
    d.raise_low_memory();
    EXPECT_EQ(calls, 11);
    d.set_low_memory_handler(nullptr);
    d.raise_low_memory();
    EXPECT_EQ(calls, 11);
}

TEST(HeadlessDevice, OpensOnlyCheckedLinksAndLogsRefusals) {
    Fixture f;
    HeadlessDevice& d = f.device;
    EXPECT_TRUE(d.open_url("https://example.com/privacy"));
    // The scheme is acceptable here, so the refusal comes from the characters alone; the next link
    // is refused for its scheme.
    EXPECT_FALSE(d.open_url("https://example.com/$(reboot)"));
    EXPECT_FALSE(d.open_url("file:///etc/passwd"));
    EXPECT_TRUE(d.open_url("https://play.google.com/store/apps/details?id=com.maker.game"));
    EXPECT_THAT(d.opened_links(),
                ElementsAre("https://example.com/privacy",
                            "https://play.google.com/store/apps/details?id=com.maker.game"));
    EXPECT_THAT(f.log,
                ElementsAre("Link refused (shell metacharacter): https://example.com/$(reboot)",
                            "Link refused (not an http or https link): file:///etc/passwd"));

    // A null log function is allowed: the link is still refused, with nowhere to report it.
    HeadlessDevice silent(nullptr);
    EXPECT_FALSE(silent.open_url("javascript:alert(1)"));
    EXPECT_THAT(silent.opened_links(), IsEmpty());
}

TEST(HeadlessDevice, CountsVibrationsAndKeepsVideosInOrder) {
    Fixture f;
    HeadlessDevice& d = f.device;
    d.vibrate();
    d.vibrate();
    d.play_fullscreen_video("Tuvo.mp4");
    d.play_fullscreen_video("Quillet.mp4");
    EXPECT_EQ(d.vibration_count(), 2);
    EXPECT_THAT(d.videos_played(), ElementsAre("Tuvo.mp4", "Quillet.mp4"));
    EXPECT_EQ(d.last_video(), "Quillet.mp4");
    // One call empties both the vibration count and the videos, and last_video() goes back to
    // holding nothing.
    d.clear_records();
    EXPECT_EQ(d.vibration_count(), 0);
    EXPECT_EQ(d.last_video(), std::nullopt);
}

TEST(HeadlessDevice, RestartResetsSettingsButKeepsClockAndRecords) {
    Fixture f({.display = {1000, 600}, .quality_level = 2, .seed = 7});
    HeadlessDevice& d = f.device;
    d.scripted_clock().set(*parse_local_date_time("2026-03-28T10:00:00"), "Europe/Berlin");
    d.scripted_clock().advance(90);
    const UtcTime clock_before = d.clock().now_utc();
    // The configured seed is 7. Drawing once after reseeding with 9 moves the generator on, so the
    // later match shows that a restart rewinds it to 9 and neither continues the sequence nor goes
    // back to 7.
    d.random().reseed(9);
    const uint32_t first_of_nine = d.random().next_u32();
    d.set_quality_level(5, true);
    d.set_antialiasing(2);
    d.set_vsync_count(0);
    d.set_resolution(640, 480, false);
    d.set_screen_sleep(true);
    d.set_low_memory_handler([] {});
    d.open_url("https://example.com/");
    d.vibrate();

    d.restart();
    EXPECT_EQ(d.quality_level(), 2);
    EXPECT_EQ(d.antialiasing(), 0);
    EXPECT_EQ(d.vsync_count(), 1);
    EXPECT_EQ(d.render_resolution(), (Resolution{1000, 600}));
    EXPECT_TRUE(d.fullscreen());
    EXPECT_FALSE(d.screen_never_sleeps());
    EXPECT_FALSE(d.has_low_memory_handler());
    EXPECT_EQ(d.random().next_u32(), first_of_nine);  // the last seed, from its start
    EXPECT_EQ(d.clock().now_utc(), clock_before);
    EXPECT_EQ(d.clock().zone_name(), "Europe/Berlin");
    EXPECT_THAT(d.opened_links(), ElementsAre("https://example.com/"));
    EXPECT_EQ(d.vibration_count(), 1);
}

TEST(HeadlessDevice, NewDisplayIsAlsoTheRenderResolution) {
    Fixture f;
    // Made smaller first, so the check shows that a new display size replaces a render resolution
    // chosen earlier.
    f.device.set_resolution(800, 600, false);
    f.device.set_display_resolution({1280, 720});
    EXPECT_EQ(f.device.display_resolution(), (Resolution{1280, 720}));
    EXPECT_EQ(f.device.render_resolution(), (Resolution{1280, 720}));
    f.device.set_system_memory_mb(512);
    EXPECT_EQ(f.device.system_memory_mb(), 512);
}

TEST(HeadlessDevice, BadSetupValuesAreErrors) {
    // Unlike set_resolution, which ignores a zero side, a display of zero width is refused with an
    // exception.
    EXPECT_THROW(HeadlessDevice(nullptr, {.display = {0, 1080}}), std::invalid_argument);
    EXPECT_THROW(HeadlessDevice(nullptr, {.system_memory_mb = -1}), std::invalid_argument);
    Fixture f;
    EXPECT_THROW(f.device.set_display_resolution({1920, -1}), std::invalid_argument);
    EXPECT_THROW(f.device.set_system_memory_mb(-5), std::invalid_argument);
    // The rejected values were not stored: after both throws the defaults of 1920x1080 and 4096
    // are still there.
    EXPECT_EQ(f.device.display_resolution(), (Resolution{1920, 1080}));
    EXPECT_EQ(f.device.system_memory_mb(), 4096);
}

}  // namespace
}  // namespace engine
