/*
 * Checks how the desktop device keeps what the game asks for apart from what the player chose, and
 * how it handles odd input, all without a window. The game's setters change the values it reads
 * back, while the player's remembered choices decide the picture quality and whether vertical sync
 * stays on. A settings button updates those choices; the memory rule does not. The fixture
 * collects the device's log lines, so tests can also check that a message appears once.
 * Resolution, refused links and low-memory callbacks are covered separately.
 */
#include "app/desktop/desktop_device.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

// The device of a 640 x 360 window that is not there: SDL answers calls on a missing window
// with an error and changes nothing, and no GL context takes the swap interval.
struct Fixture {
    // The log callback captures this, so the fixture has to stay where it was built: moving it
    // would leave the device writing to the old object's lines.
    Fixture() {
        device = std::make_unique<app::DesktopDevice>(
            nullptr, [this](std::string_view l) { lines.emplace_back(l); }, 7,
            [] { return glm::ivec2(640, 360); });
    }
    // Declared before the device and so destroyed after it, which keeps the log target alive for
    // as long as the device can write to it.
    std::vector<std::string> lines;
    std::unique_ptr<app::DesktopDevice> device;
};

TEST(DesktopDevice, SettingsAreClampedToTheirRanges) {
    struct Case {
        int asked, quality, vsync, antialiasing;
    };
    // -3 is raised to 0 for all three settings. 9 is cut to the highest level for quality and
    // vertical sync, but lies within the range of anti-aliasing and passes unchanged.
    for (Case c : {Case{-3, 0, 0, 0}, Case{2, 2, 2, 2},
                   Case{9, engine::kHighestQualityLevel, engine::kHighestVsyncCount, 9}}) {
        Fixture f;
        f.device->set_quality_level(c.asked, true);
        f.device->set_vsync_count(c.asked);
        f.device->set_antialiasing(c.asked);
        EXPECT_EQ(f.device->quality_level(), c.quality) << c.asked;
        EXPECT_EQ(f.device->vsync_count(), c.vsync) << c.asked;
        EXPECT_EQ(f.device->antialiasing(), c.antialiasing) << c.asked;
    }
}

// The settings buttons' calls in their order: quality without the expensive changes, vertical
// sync off, anti-aliasing.
void click_quality_button(engine::Device& device, int level, int antialiasing) {
    // The false is what marks a button press: this call is recorded as the player's choice, while
    // the memory rule passes true and is not.
    device.set_quality_level(level, false);
    device.set_vsync_count(0);
    device.set_antialiasing(antialiasing);
}

TEST(DesktopDevice, AQualityButtonIsThePlayersChoiceAndLeavesVerticalSyncOn) {
    Fixture f;
    f.device->set_player_choices({true, std::nullopt, std::nullopt});
    f.device->set_quality_level(5, true);  // the memory rule: not the player's choice
    EXPECT_FALSE(f.device->player_choices().quality_level);
    // With no choice made yet, the memory rule's level is the one drawn with.
    EXPECT_EQ(f.device->picture_quality(), 5);

    click_quality_button(*f.device, 1, 0);
    EXPECT_EQ(f.device->vsync_count(), 0) << "the game's request, answered as asked";
    EXPECT_TRUE(f.device->player_choices().vsync) << "but the player's vertical sync stays";
    EXPECT_EQ(f.device->player_choices().quality_level, 1);
    EXPECT_EQ(f.device->player_choices().antialiasing, 0);
    EXPECT_EQ(f.device->picture_quality(), 1);
    EXPECT_EQ(std::count_if(f.lines.begin(), f.lines.end(),
                            [](const std::string& l) { return l.starts_with("Vertical sync"); }),
              1);

    // A later memory rule (the menu scene started again) does not undo the choice.
    f.device->set_quality_level(3, true);
    // The two answers part here: quality_level() gives the last level asked for, 3, while
    // picture_quality() keeps to the player's 1.
    EXPECT_EQ(f.device->quality_level(), 3);
    EXPECT_EQ(f.device->player_choices().quality_level, 1);
    EXPECT_EQ(f.device->picture_quality(), 1);

    // A new press replaces the earlier choice, so a remembered level doesn't lock the setting.
    click_quality_button(*f.device, 5, 1);
    EXPECT_EQ(f.device->player_choices().quality_level, 5);
    EXPECT_EQ(f.device->player_choices().antialiasing, 1);
    EXPECT_EQ(f.device->picture_quality(), 5);
}

TEST(DesktopDevice, TheRememberedQualityIsUsedFromTheStart) {
    Fixture f;
    f.device->set_player_choices({false, 1, 0});
    f.device->set_quality_level(5, true);
    EXPECT_EQ(f.device->picture_quality(), 1);
    EXPECT_FALSE(f.device->player_choices().vsync);
    f.device->set_vsync_count(1);  // the game's request against the player's "off": said once
    f.device->set_vsync_count(2);
    // The last count asked for is read back even though the player's "off" stands, so the game
    // sees its own request honoured.
    EXPECT_EQ(f.device->vsync_count(), 2);
    EXPECT_FALSE(f.device->player_choices().vsync);
    EXPECT_EQ(std::count_if(f.lines.begin(), f.lines.end(),
                            [](const std::string& l) { return l.starts_with("Vertical sync"); }),
              1);
}

TEST(DesktopDevice, RenderResolutionIsWhatTheGameDrawsAt) {
    Fixture f;
    // Until a size is asked for, the answer comes from the fixture's size callback. That callback
    // keeps saying 640 x 360, so the 320 x 180 below must come from the request itself.
    EXPECT_EQ(f.device->render_resolution(), (engine::Resolution{640, 360}));
    f.device->set_resolution(320, 180, true);
    EXPECT_EQ(f.device->render_resolution(), (engine::Resolution{320, 180}));
    EXPECT_TRUE(f.device->fullscreen());
    f.device->set_resolution(0, 0, false);  // below 1 x 1: the size stays, the flag changes
    EXPECT_EQ(f.device->render_resolution(), (engine::Resolution{320, 180}));
    EXPECT_FALSE(f.device->fullscreen());
    f.device->set_fullscreen(true);
    EXPECT_TRUE(f.device->fullscreen());
}

TEST(DesktopDevice, RefusedLinkIsLoggedAndNotOpened) {
    Fixture f;
    EXPECT_FALSE(f.device->open_url("javascript:alert(1)"));
    ASSERT_EQ(f.lines.size(), 1u);
    // rfind from position 0 finds a match only at the start, so this is a prefix test that leaves
    // the rest of the message free.
    EXPECT_EQ(f.lines[0].rfind("Link refused", 0), 0u) << f.lines[0];
}

TEST(DesktopDevice, LowMemoryReachesTheSlotThenEveryWatcher) {
    Fixture f;
    std::vector<std::string> heard;
    f.device->set_low_memory_handler([&] { heard.push_back("slot"); });
    // The returned handle is kept to remove this watcher later; the one for "b" is dropped, so "b"
    // stays registered to the end.
    auto a = f.device->add_low_memory_handler([&] { heard.push_back("a"); });
    f.device->add_low_memory_handler([&] { heard.push_back("b"); });
    f.device->set_low_memory_handler([&] { heard.push_back("new slot"); });  // replaces the slot
    f.device->raise_low_memory();
    f.device->remove_low_memory_handler(a);
    f.device->set_low_memory_handler(nullptr);
    f.device->raise_low_memory();
    // The first call gives "new slot", "a", "b": the slot, then the watchers in the order they
    // were added. By the second, "a" is removed and the slot is empty, which leaves one more "b".
    // Clearing the slot doesn't touch the watchers.
    EXPECT_EQ(heard, (std::vector<std::string>{"new slot", "a", "b", "b"}));
}

}  // namespace
