// The Controls screen in a window under a virtual X server, driven with the keys as a player
// does: F1 shows the table over the game, a key another action holds is refused with that
// action's row marked, and a new key chosen there is kept in settings.json for the next start.

#include <gtest/gtest.h>

#include "app/desktop/desktop_settings.hpp"
#include "child_process.hpp"
#include "engine/png_reading.hpp"
#include "test_folder.hpp"
#include "window_run.hpp"

namespace {

namespace fs = std::filesystem;
using png_test::Pixel;

class ControlsScreen : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!window_run::on_path("xvfb-run") || !window_run::on_path("xdotool"))
            GTEST_SKIP() << "xvfb-run or xdotool is not installed (Debian: xvfb, xdotool)";
        window_run::prepare_environment();
    }
    // The game at 640 x 360 with `keys` pressed, then its picture after `after` seconds (or a
    // quit then, with no picture).
    int play(const std::string& keys, const char* after, bool picture) {
        std::vector<std::string> args = {"--data-dir", data.string(), "--width",   "640",
                                         "--height",   "360",         "--windowed"};
        if (picture)
            args.insert(args.end(),
                        {"--screenshot", shot.string(), "--after", after, "--quit-after", "30"});
        else
            args.insert(args.end(), {"--quit-after", after});
        return child_process::run(
            window_run::pressing(scratch.path(), window_run::game(args), keys));
    }
    int count(const png_test::Picture& p, Pixel colour) {
        int n = 0;
        for (int y = 0; y < p.height; ++y)
            for (int x = 0; x < p.width; ++x) {
                const Pixel q = p.at(x, y);
                if (std::abs(q.r - colour.r) + std::abs(q.g - colour.g) + std::abs(q.b - colour.b) <
                    6)
                    ++n;
            }
        return n;
    }
    test_folder::Scratch scratch{"controls_screen"};
    fs::path data = scratch.path() / "data", shot = scratch.path() / "shot.png";
};

TEST_F(ControlsScreen, ATakenKeyIsShownRefusedOnTheTable) {
    // The horn's row, its first key's cell: W there is the throttle's.
    ASSERT_EQ(play("F1 Down Down Down Down Return w", "1.5", true), 0);
    const png_test::Picture p = png_test::read(shot);
    ASSERT_EQ(p.width, 640);
    const int chosen = count(p, {0xFF, 0x9F, 0x1C, 255});  // the horn's key cell
    const int marked = count(p, {0xF6, 0xC9, 0xA0, 255});  // the throttle's row
    const int panel = count(p, {0xFF, 0xF8, 0xEC, 255});
    EXPECT_GT(panel, 640 * 360 / 4) << "the panel over the game";
    // At 640 x 360 a cell is about 110 x 17 pixels (its text takes some); the row has its name
    // and four cells.
    EXPECT_GT(chosen, 1000);
    EXPECT_LT(chosen, 2500);
    EXPECT_GT(marked, 4 * chosen);
}

TEST_F(ControlsScreen, ANewKeyIsKeptForTheNextStart) {
    ASSERT_EQ(play("F1 Down Down Down Down Return i Escape", "1", false), 0);
    app::LoadedSettings kept = app::load_settings(data / app::kSettingsFileName);
    EXPECT_TRUE(kept.problems.empty());
    EXPECT_EQ(kept.settings.controls.action_for_key(SDL_SCANCODE_I), app::Action::Horn);
    EXPECT_EQ(kept.settings.controls.action_for_key(SDL_SCANCODE_H), std::nullopt);

    // Next start: the screen shows the kept key and the throttle is as it was.
    ASSERT_EQ(play("F1", "1", true), 0);
    kept = app::load_settings(data / app::kSettingsFileName);
    EXPECT_EQ(kept.settings.controls.action_for_key(SDL_SCANCODE_I), app::Action::Horn);
    EXPECT_EQ(kept.settings.controls.action_for_key(SDL_SCANCODE_W), app::Action::Throttle);
    EXPECT_GT(count(png_test::read(shot), {0xFF, 0xF8, 0xEC, 255}), 640 * 360 / 4);
}

}  // namespace
