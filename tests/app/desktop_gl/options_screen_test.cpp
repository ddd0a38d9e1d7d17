// The Options screen in a window under a virtual X server, driven with the keys: the choices
// made on it are kept in settings.json, and the next start opens with them and shows them
// filled on the screen.

#include <gtest/gtest.h>

#include "app/desktop/desktop_settings.hpp"
#include "child_process.hpp"
#include "engine/png_reading.hpp"
#include "test_folder.hpp"
#include "window_run.hpp"

namespace {

namespace fs = std::filesystem;
using png_test::Pixel;

TEST(OptionsScreen, ChoicesAreKeptAcrossStartsAndShownFilled) {
    if (!window_run::on_path("xvfb-run") || !window_run::on_path("xdotool"))
        GTEST_SKIP() << "xvfb-run or xdotool is not installed (Debian: xvfb, xdotool)";
    window_run::prepare_environment();
    test_folder::Scratch scratch("options_screen");
    const fs::path data = scratch.path() / "data", shot = scratch.path() / "shot.png";
    auto play = [&](const std::string& keys, std::vector<std::string> extra) {
        std::vector<std::string> args = {"--data-dir", data.string(), "--width",   "640",
                                         "--height",   "360",         "--windowed"};
        args.insert(args.end(), extra.begin(), extra.end());
        return child_process::run(
            window_run::pressing(scratch.path(), window_run::game(args), keys));
    };
    // The frame cap one down (30), the camera at start one on (overhead), motion off.
    ASSERT_EQ(play("F2 Down Down Left Down Right Down Right Escape", {"--quit-after", "1"}), 0);
    const app::LoadedSettings kept = app::load_settings(data / app::kSettingsFileName);
    EXPECT_TRUE(kept.problems.empty());
    EXPECT_EQ(kept.settings.frame_cap, 30);
    EXPECT_TRUE(kept.settings.camera_overhead_at_start);
    EXPECT_FALSE(kept.settings.camera_motion);
    EXPECT_TRUE(kept.settings.vsync) << "rows passed over keep their values";

    ASSERT_EQ(play("F2", {"--screenshot", shot.string(), "--after", "1", "--quit-after", "30"}), 0);
    const png_test::Picture p = png_test::read(shot);
    ASSERT_EQ(p.width, 640);
    // At 640 x 360 the rows are 24.2 pixels apart from y = 77.2, each 20.5 high; the values take
    // x from 203 to 611, shared out. A spot inside each cell, clear of its text, is the value's
    // fill: the deep blue where it is in force (the chosen row, the first, in orange), the pale
    // cell where not.
    struct Spot {
        const char* what;
        int x, y;
        Pixel colour;
    };
    const Pixel blue{0x2B, 0x4C, 0x7E, 255}, pale{0xE9, 0xE1, 0xD2, 255},
        orange{0xFF, 0x9F, 0x1C, 255};
    for (const Spot& s :
         {Spot{"Windowed, the chosen row", 208, 85, orange}, Spot{"30 a second", 208, 133, blue},
          Spot{"60", 290, 133, pale}, Spot{"Chase", 208, 157, pale},
          Spot{"Overhead", 412, 157, blue}, Spot{"motion On", 208, 182, pale},
          Spot{"motion Off", 412, 182, blue}, Spot{"rumble On", 208, 206, blue}}) {
        const Pixel q = p.at(s.x, s.y);
        EXPECT_NEAR(q.r, s.colour.r, 3) << s.what;
        EXPECT_NEAR(q.g, s.colour.g, 3) << s.what;
        EXPECT_NEAR(q.b, s.colour.b, 3) << s.what;
    }
}

}  // namespace
