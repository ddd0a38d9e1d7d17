// The Options screen's presses: Up and Down choose a row, Left and Right step its value round
// (both ways, wrapping), a cap the file names that the list lacks shows as the next one up, and
// Escape closes; and the choices are kept in settings.json and read back.

#include "app/desktop/options_menu.hpp"

#include <gtest/gtest.h>

#include <fstream>

#include "app/desktop/desktop_settings.hpp"
#include "test_folder.hpp"

namespace {

using app::OptionsMenu;
using app::PlayerOptions;

// Only the type and the scancode are filled in and the rest stays zero, so the menu has to go by
// the key's place and not by its keycode.
SDL_Event key(SDL_Scancode place) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.scancode = place;
    return e;
}

// Each case starts from the default options on the top row, full screen. Down counts rows from the
// top and Up wraps to the last row, so adding or moving a row changes the presses needed here.
TEST(OptionsMenu, KeysChooseARowAndStepItsValueRound) {
    struct Case {
        const char* what;
        std::vector<SDL_Scancode> keys;
        PlayerOptions want;
    };
    // Builds the expected options from the defaults with one change, so the comparison also fails
    // if a press alters another row's value.
    auto with = [](auto change) {
        PlayerOptions o;
        change(o);
        return o;
    };
    // The cap's list starts at 30 and ends with 0, no cap: from 60, Left gives 30 and Left again
    // wraps to 0. The volume rises to full, so from the default Left gives 75 and Right wraps to
    // 0.
    const std::vector<Case> cases = {
        {"full screen", {SDL_SCANCODE_RIGHT}, with([](PlayerOptions& o) { o.fullscreen = true; })},
        {"round and back", {SDL_SCANCODE_RIGHT, SDL_SCANCODE_RIGHT}, PlayerOptions{}},
        {"vertical sync off", {SDL_SCANCODE_DOWN, SDL_SCANCODE_RETURN}, with([](PlayerOptions& o) {
             // Return changes the chosen row's value, as Right does on the other on/off rows.
             o.vsync = false;
         })},
        {"the cap one down from 60",
         {SDL_SCANCODE_DOWN, SDL_SCANCODE_DOWN, SDL_SCANCODE_LEFT},
         with([](PlayerOptions& o) { o.frame_cap = 30; })},
        {"no cap, the last, two left of 30",
         {SDL_SCANCODE_DOWN, SDL_SCANCODE_DOWN, SDL_SCANCODE_LEFT, SDL_SCANCODE_LEFT},
         with([](PlayerOptions& o) { o.frame_cap = 0; })},
        {"overhead at start",
         {SDL_SCANCODE_DOWN, SDL_SCANCODE_DOWN, SDL_SCANCODE_DOWN, SDL_SCANCODE_RIGHT},
         with([](PlayerOptions& o) { o.overhead_at_start = true; })},
        {"the engine at three quarters, up from the top row",
         {SDL_SCANCODE_UP, SDL_SCANCODE_LEFT},
         with([](PlayerOptions& o) { o.engine_volume = 75; })},
        {"the engine silent, round from full",
         {SDL_SCANCODE_UP, SDL_SCANCODE_RIGHT},
         with([](PlayerOptions& o) { o.engine_volume = 0; })},
        {"reduced motion, up twice",
         {SDL_SCANCODE_UP, SDL_SCANCODE_UP, SDL_SCANCODE_LEFT},
         with([](PlayerOptions& o) { o.reduced_motion = true; })},
        {"the safe zone colours, up three times",
         {SDL_SCANCODE_UP, SDL_SCANCODE_UP, SDL_SCANCODE_UP, SDL_SCANCODE_RIGHT},
         with([](PlayerOptions& o) { o.safe_zone_colours = true; })},
        {"rumble off, up four times",
         {SDL_SCANCODE_UP, SDL_SCANCODE_UP, SDL_SCANCODE_UP, SDL_SCANCODE_UP, SDL_SCANCODE_RIGHT},
         with([](PlayerOptions& o) { o.rumble = false; })},
        {"camera motion off, down four times",
         {SDL_SCANCODE_DOWN, SDL_SCANCODE_DOWN, SDL_SCANCODE_DOWN, SDL_SCANCODE_DOWN,
          SDL_SCANCODE_RIGHT},
         with([](PlayerOptions& o) { o.camera_motion = false; })},
    };
    for (const Case& c : cases) {
        OptionsMenu menu{PlayerOptions{}};
        // Needed before any press, as a closed menu answers false from handle() and leaves the key
        // to the game.
        menu.open();
        for (SDL_Scancode k : c.keys) EXPECT_TRUE(menu.handle(key(k))) << c.what;
        EXPECT_EQ(menu.options(), c.want) << c.what;
        // Holds for "round and back" too, where the options end as they began: the flag tells that
        // a step was made, not that the values differ.
        EXPECT_TRUE(menu.take_changed()) << c.what;
    }
}

TEST(OptionsMenu, ACapTheListLacksShowsAsTheNextOneUpAndEscapeCloses) {
    PlayerOptions odd;
    odd.frame_cap = 75;
    OptionsMenu menu{odd};
    // values() lists a row's texts and value() is the index of the one shown. A cap of 75 falls
    // between 60 and 120, so 120 is shown.
    EXPECT_EQ(menu.values(OptionsMenu::FrameCap)[menu.value(OptionsMenu::FrameCap)], "120");
    menu.open();
    menu.select(OptionsMenu::FrameCap);
    menu.step(1);
    // The step starts from the value shown, not from the stored 75: one up from 120 is 144.
    EXPECT_EQ(menu.options().frame_cap, 144);
    EXPECT_TRUE(menu.handle(key(SDL_SCANCODE_ESCAPE)));
    EXPECT_FALSE(menu.is_open());
    EXPECT_FALSE(menu.handle(key(SDL_SCANCODE_RIGHT))) << "closed: the game's keys again";
}

TEST(OptionsMenu, TheChoicesAreKeptInTheSettingsFile) {
    test_folder::Scratch scratch("options_settings");
    const auto file = scratch.path() / app::kSettingsFileName;
    app::DesktopSettings chosen;
    // Zero is a real choice, no cap, so it has to read back as 0 and not as a missing field that
    // takes the default 60.
    chosen.frame_cap = 0;
    chosen.camera_overhead_at_start = true;
    chosen.camera_motion = false;
    chosen.rumble = false;
    ASSERT_EQ(app::save_settings(file, chosen), "");
    app::LoadedSettings loaded = app::load_settings(file);
    EXPECT_TRUE(loaded.problems.empty());
    EXPECT_EQ(loaded.settings, chosen);

    // Replaces the saved file whole, leaving just two fields, both bad.
    std::ofstream(file) << R"({"frame_cap": -5, "camera_motion": "no"})";
    loaded = app::load_settings(file);
    // Each bad field gets its own problem line, frame_cap first; one failure does not stop the
    // reading of the next field.
    ASSERT_EQ(loaded.problems.size(), 2u);
    EXPECT_NE(loaded.problems[0].find("frame_cap"), std::string::npos) << loaded.problems[0];
    EXPECT_NE(loaded.problems[1].find("camera_motion"), std::string::npos) << loaded.problems[1];
    // The default, not the 0 loaded before: a refused field takes nothing from an earlier load.
    EXPECT_EQ(loaded.settings.frame_cap, 60);
    EXPECT_TRUE(loaded.settings.camera_motion);
}

}  // namespace
