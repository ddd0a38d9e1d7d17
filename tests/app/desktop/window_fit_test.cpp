// The window's size and place from the settings against the displays there are: never larger
// than the display it opens on, never placed where no display shows it.

#include "app/desktop/window_fit.hpp"

#include <gtest/gtest.h>

#include <climits>

namespace {

using app::ScreenArea;
using app::WindowPlacement;

TEST(WindowFit, SizeAndPlaceAreClampedToTheDisplays) {
    const ScreenArea laptop{0, 0, 1280, 720};
    // Covers x from 1280 up to 3200 and y from -200 up to 880, so negative y values are valid
    // places on this screen.
    const ScreenArea right{1280, -200, 1920, 1080};  // a second screen, taller, to the right
    const std::vector<ScreenArea> both = {laptop, right};
    struct Case {
        const char* what;
        WindowPlacement wanted;
        std::vector<ScreenArea> displays;
        WindowPlacement fitted;
    };
    // The rows agree with choosing the display that holds the window's middle. At 1300, -900 a
    // 3000 x 2000 window has its middle at 2800, 100, on the second screen; cut to 1920 x 1080 it
    // fits only at 1280, -200. With the middle on no display, the place is dropped and the first
    // display limits the size. At x 600, 800 wide, the right edge would be 1400, so x becomes 1280
    // - 800 = 480. Near INT_MAX, adding half of 16384 would overflow an int.
    const std::vector<Case> cases = {
        {"fits: as it is", {800, 600, 40, 30}, both, {800, 600, 40, 30}},
        {"centred: as it is", {800, 600, {}, {}}, both, {800, 600, {}, {}}},
        {"far larger than the screen, centred",
         {16000, 16000, {}, {}},
         {laptop},
         {1280, 720, {}, {}}},
        {"far larger, placed at the origin", {16000, 16000, 0, 0}, {laptop}, {1280, 720, {}, {}}},
        {"off every screen: centred", {800, 600, 30000, 30000}, both, {800, 600, {}, {}}},
        {"off every screen, to the left", {800, 600, -16000, 10}, both, {800, 600, {}, {}}},
        {"half off the right of the laptop's screen",
         {800, 600, 600, 50},
         {laptop},
         {800, 600, 480, 50}},
        {"on the second screen: its size and bounds",
         {3000, 2000, 1300, -900},
         both,
         {1920, 1080, 1280, -200}},
        {"partly off the top, middle on screen", {800, 600, 100, -200}, both, {800, 600, 100, 0}},
        {"no displays known: as it is", {16000, 16000, 5, 5}, {}, {16000, 16000, 5, 5}},
        {"a display with no area is no display",
         {800, 600, 40, 30},
         {{0, 0, 0, 0}},
         {800, 600, 40, 30}},
        {"near the ints' limits",
         {16384, 16384, INT_MAX - 10, INT_MAX - 10},
         both,
         {1280, 720, {}, {}}},
    };
    for (const Case& c : cases) {
        const WindowPlacement got = app::fit_window(c.wanted, c.displays);
        EXPECT_EQ(got.width, c.fitted.width) << c.what;
        EXPECT_EQ(got.height, c.fitted.height) << c.what;
        // An empty place differs from 0: it asks for centring, so the result must be empty too.
        EXPECT_EQ(got.x, c.fitted.x) << c.what;
        EXPECT_EQ(got.y, c.fitted.y) << c.what;
    }
}

}  // namespace
