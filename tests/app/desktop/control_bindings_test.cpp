// The player's controls: a rebinding is kept in the settings file and read back, a key or button
// another action (or the menus) has is refused, a reset gives the defaults, and a file naming
// keys SDL does not know, or binding one key twice, is told and does not break the controls.

#include "app/desktop/control_bindings.hpp"

#include <gtest/gtest.h>

#include <fstream>

#include "app/desktop/desktop_settings.hpp"
#include "test_folder.hpp"

namespace {

namespace fs = std::filesystem;
using app::Action;
using app::ControlBindings;

// Walks the actions by casting each number from 0 to kActionCount - 1, so the enum has to run
// without gaps. An action added without a default key and pad button in its first slots fails
// here.
TEST(ControlBindings, DefaultsHoldEveryActionOnceAndNeverAMenuKey) {
    const ControlBindings c = ControlBindings::defaults();
    for (int a = 0; a < app::kActionCount; ++a) {
        const Action action = static_cast<Action>(a);
        const app::Binding& b = c.of(action);
        EXPECT_NE(b.keys[0], SDL_SCANCODE_UNKNOWN) << app::action_id(action);
        EXPECT_NE(b.buttons[0], SDL_CONTROLLER_BUTTON_INVALID) << app::action_id(action);
        for (SDL_Scancode k : b.keys) {
            // Checked before the test for an empty slot, so reserved_key() also has to answer
            // false for SDL_SCANCODE_UNKNOWN, and reserved_button() likewise for the invalid
            // button.
            EXPECT_FALSE(app::reserved_key(k)) << app::action_id(action);
            if (k != SDL_SCANCODE_UNKNOWN) {
                // The lookup answers one action per key. If two actions shared a default key, it
                // would come back wrong for one of them, so this finds duplicates without
                // comparing pairs.
                EXPECT_EQ(c.action_for_key(k), action);
            }
        }
        for (SDL_GameControllerButton btn : b.buttons) {
            EXPECT_FALSE(app::reserved_button(btn)) << app::action_id(action);
            if (btn != SDL_CONTROLLER_BUTTON_INVALID) {
                EXPECT_EQ(c.action_for_button(btn), action);
            }
        }
        // Ids have to turn back into the same action, because the settings file names actions by
        // them, as in "throttle". Two actions with one id would fail here.
        EXPECT_EQ(app::action_from_id(app::action_id(action)), action);
    }
    // A scancode is a position on the keyboard: this is the key marked W on a US layout and Z on a
    // French one.
    EXPECT_EQ(c.of(Action::Throttle).keys[0], SDL_SCANCODE_W) << "by place, not by letter";
    EXPECT_EQ(c.of(Action::Screenshot).keys[0], SDL_SCANCODE_F12);
}

TEST(ControlBindings, ATakenOrMenuKeyIsRefusedAndNothingChanges) {
    struct Case {
        const char* what;
        // Answers the refusal, or nothing when the binding was made.
        std::function<std::optional<app::Refusal>(ControlBindings&)> bind;
        std::string refusal;
    };
    // Up already belongs to the throttle, so the second case shows that an action's own other slot
    // counts as taken too. A menu key is refused with its own text, which names no action.
    const std::vector<Case> cases = {
        {"W for the horn",
         [](ControlBindings& c) { return c.bind_key(Action::Horn, 0, SDL_SCANCODE_W); },
         "Taken by Throttle"},
        {"Up in the throttle's other slot",
         [](ControlBindings& c) { return c.bind_key(Action::Throttle, 0, SDL_SCANCODE_UP); },
         "Taken by Throttle"},
        {"Escape for the camera",
         [](ControlBindings& c) { return c.bind_key(Action::Camera, 1, SDL_SCANCODE_ESCAPE); },
         "Kept for the menus"},
        {"the pad's A for braking",
         [](ControlBindings& c) {
             return c.bind_button(Action::Brake, 1, SDL_CONTROLLER_BUTTON_A);
         },
         "Taken by Throttle"},
        {"the pad's B for the horn",
         [](ControlBindings& c) { return c.bind_button(Action::Horn, 1, SDL_CONTROLLER_BUTTON_B); },
         "Kept for the menus"},
    };
    for (const Case& c : cases) {
        ControlBindings mine = ControlBindings::defaults();
        std::optional<app::Refusal> refused = c.bind(mine);
        ASSERT_TRUE(refused) << c.what;
        EXPECT_EQ(refused->text(), c.refusal) << c.what;
        // Compares the whole set, so a refused call that had already emptied or moved some other
        // slot would be caught as well.
        EXPECT_EQ(mine, ControlBindings::defaults()) << c.what;
    }
}

TEST(ControlBindings, RebindingIsKeptInTheSettingsFileAndResetGivesTheDefaults) {
    test_folder::Scratch scratch("control_bindings");
    const fs::path file = scratch.path() / app::kSettingsFileName;
    app::DesktopSettings chosen;
    // An empty answer means the binding was accepted, hence ASSERT_FALSE on success.
    ASSERT_FALSE(chosen.controls.bind_key(Action::Throttle, 0, SDL_SCANCODE_I));
    // SDL_SCANCODE_UNKNOWN clears the slot, which held Down. The file has to record the slot as
    // empty, or loading would put the default back and Down would brake again below.
    ASSERT_FALSE(chosen.controls.bind_key(Action::Brake, 1, SDL_SCANCODE_UNKNOWN));  // emptied
    ASSERT_FALSE(chosen.controls.bind_key(Action::Pause, 1, SDL_SCANCODE_KP_0));
    ASSERT_FALSE(chosen.controls.bind_button(Action::Screenshot, 0, SDL_CONTROLLER_BUTTON_GUIDE));
    chosen.rumble = false;
    ASSERT_EQ(app::save_settings(file, chosen), "");

    app::LoadedSettings loaded = app::load_settings(file);
    // The message is evaluated only when the check fails, so front() is never called on an empty
    // list.
    EXPECT_TRUE(loaded.problems.empty()) << loaded.problems.front();
    EXPECT_EQ(loaded.settings, chosen);
    EXPECT_EQ(loaded.settings.controls.action_for_key(SDL_SCANCODE_I), Action::Throttle);
    EXPECT_EQ(loaded.settings.controls.action_for_key(SDL_SCANCODE_W), std::nullopt);
    EXPECT_EQ(loaded.settings.controls.action_for_key(SDL_SCANCODE_DOWN), std::nullopt);

    loaded.settings.controls.reset();
    EXPECT_EQ(loaded.settings.controls, ControlBindings::defaults());
}

TEST(ControlBindings, BadNamesAreToldAndKeepTheDefaultAndAClashGivesAllDefaults) {
    test_folder::Scratch scratch("control_bindings_bad");
    const fs::path file = scratch.path() / app::kSettingsFileName;
    struct Case {
        const char* what;
        const char* controls;          // the file's "controls" value
        std::string said;              // in the one problem line
        std::optional<Action> i_does;  // what the I key does once read
    };
    // A bad name costs only its own slot: "Nonsense" in slot 0 is told while "I" in slot 1 still
    // works the throttle. A clash drops the good entries too. The last case clashes twice, as W
    // and the pad's A are both the throttle's, yet one problem line is expected.
    const std::vector<Case> cases = {
        {"a key SDL does not know beside a good one",
         R"({"throttle": {"keys": ["Nonsense", "I"]}})",
         "controls.throttle.keys[0] \"Nonsense\" is not a name SDL knows", Action::Throttle},
        {"a menu key", R"({"horn": {"keys": ["Escape"]}, "camera": {"keys": ["I"]}})",
         "controls.horn.keys[0] \"Escape\" is kept for the menus", Action::Camera},
        {"an action the game does not have", R"({"fly": {"keys": ["I"]}})",
         "controls.fly is no action", std::nullopt},
        {"not a list", R"({"throttle": {"keys": "I"}})", "controls.throttle.keys is not a list",
         std::nullopt},
        {"one key for two actions", R"({"throttle": {"keys": ["I"]}, "horn": {"keys": ["I"]}})",
         "I is bound to both throttle and horn; the default controls are used", std::nullopt},
        {"a default key taken by another action", R"({"horn": {"keys": ["W"], "buttons": ["a"]}})",
         "is bound to both", std::nullopt},
    };
    for (const Case& c : cases) {
        // The temporary stream truncates the previous case's file and closes at the end of the
        // statement, so the text is on disk before load_settings() reads it.
        std::ofstream(file) << R"({"controls": )" << c.controls << "}";
        app::LoadedSettings loaded = app::load_settings(file);
        // Has to stop the test on failure, since problems[0] is read next.
        ASSERT_EQ(loaded.problems.size(), 1u) << c.what;
        EXPECT_NE(loaded.problems[0].find(c.said), std::string::npos)
            << c.what << ": " << loaded.problems[0];
        EXPECT_NE(loaded.problems[0].find(file.string()), std::string::npos) << c.what;
        EXPECT_EQ(loaded.settings.controls.action_for_key(SDL_SCANCODE_I), c.i_does) << c.what;
        EXPECT_EQ(loaded.settings.controls.action_for_key(SDL_SCANCODE_S), Action::Brake)
            << c.what << ": the rest keep their defaults";
    }
}

}  // namespace
