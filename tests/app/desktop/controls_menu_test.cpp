// The Controls screen's presses: a cell chosen with the arrows and changed by the next key or
// pad button, a key another action holds refused and named with its action, Delete emptying a
// cell, the reset, and Escape cancelling a change, then closing.

#include "app/desktop/controls_menu.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using app::Action;
using app::ControlBindings;
using app::ControlsMenu;

SDL_Event key(SDL_Scancode place) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.scancode = place;
    return e;
}
SDL_Event button(SDL_GameControllerButton b) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERBUTTONDOWN;
    e.cbutton.button = static_cast<Uint8>(b);
    e.cbutton.state = SDL_PRESSED;
    return e;
}

struct Menu {
    ControlsMenu menu{ControlBindings::defaults()};
    Menu() { menu.open(); }
    void keys(std::initializer_list<SDL_Scancode> places) {
        for (SDL_Scancode k : places) EXPECT_TRUE(menu.handle(key(k)));
    }
    const app::Binding& of(Action a) const { return menu.bindings().of(a); }
};

TEST(ControlsMenu, TheNextKeyOrButtonChangesTheChosenCell) {
    Menu m;
    // Down four times: the horn's row; Return, then I.
    m.keys({SDL_SCANCODE_DOWN, SDL_SCANCODE_DOWN, SDL_SCANCODE_DOWN, SDL_SCANCODE_DOWN,
            SDL_SCANCODE_RETURN});
    EXPECT_TRUE(m.menu.waiting());
    m.keys({SDL_SCANCODE_I});
    EXPECT_FALSE(m.menu.waiting());
    EXPECT_EQ(m.of(Action::Horn).keys[0], SDL_SCANCODE_I);
    EXPECT_TRUE(m.menu.take_changed());
    EXPECT_FALSE(m.menu.take_changed()) << "once";

    // Right twice: the horn's first pad button; a key there changes nothing, a button does.
    m.keys({SDL_SCANCODE_RIGHT, SDL_SCANCODE_RIGHT, SDL_SCANCODE_RETURN, SDL_SCANCODE_J});
    EXPECT_TRUE(m.menu.waiting()) << "a key is no pad button";
    EXPECT_TRUE(m.menu.handle(button(SDL_CONTROLLER_BUTTON_LEFTSTICK)));
    EXPECT_EQ(m.of(Action::Horn).buttons[0], SDL_CONTROLLER_BUTTON_LEFTSTICK);
    EXPECT_EQ(m.menu.bindings().action_for_key(SDL_SCANCODE_J), std::nullopt);

    // Delete empties the cell.
    m.keys({SDL_SCANCODE_DELETE});
    EXPECT_EQ(m.of(Action::Horn).buttons[0], SDL_CONTROLLER_BUTTON_INVALID);
}

TEST(ControlsMenu, ATakenKeyIsRefusedWithItsActionNamed) {
    struct Case {
        const char* what;
        std::function<void(Menu&)> press;
        std::string note;
        std::optional<Action> marked;
    };
    const std::vector<Case> cases = {
        {"W for steering left",
         [](Menu& m) {
             m.keys({SDL_SCANCODE_RETURN, SDL_SCANCODE_W});
         },
         "W: Taken by Throttle", Action::Throttle},
        {"Tab for steering left",
         [](Menu& m) {
             m.keys({SDL_SCANCODE_RETURN, SDL_SCANCODE_TAB});
         },
         "Tab: Kept for the menus", std::nullopt},
        {"the pad's Start for steering left",
         [](Menu& m) {
             m.keys({SDL_SCANCODE_LEFT, SDL_SCANCODE_LEFT, SDL_SCANCODE_RETURN});
             m.menu.handle(button(SDL_CONTROLLER_BUTTON_START));
         },
         "Start: Taken by Pause", Action::Pause},
    };
    for (const Case& c : cases) {
        Menu m;
        c.press(m);
        EXPECT_FALSE(m.menu.waiting()) << c.what;
        EXPECT_EQ(m.menu.note(), c.note) << c.what;
        EXPECT_EQ(m.menu.taken_by(), c.marked) << c.what;
        EXPECT_EQ(m.menu.bindings(), ControlBindings::defaults()) << c.what;
        EXPECT_FALSE(m.menu.take_changed()) << c.what;
    }
}

TEST(ControlsMenu, ResetGivesTheDefaultsAndEscapeCancelsThenCloses) {
    Menu m;
    m.keys({SDL_SCANCODE_RETURN, SDL_SCANCODE_K});
    ASSERT_EQ(m.of(Action::SteerLeft).keys[0], SDL_SCANCODE_K);
    m.keys({SDL_SCANCODE_UP});  // round from the top row to the reset under the table
    EXPECT_EQ(m.menu.row(), ControlsMenu::kResetRow);
    m.keys({SDL_SCANCODE_RETURN});
    EXPECT_EQ(m.menu.bindings(), ControlBindings::defaults());
    EXPECT_EQ(m.menu.note(), "Reset to defaults");

    m.keys({SDL_SCANCODE_DOWN, SDL_SCANCODE_RETURN, SDL_SCANCODE_ESCAPE});
    EXPECT_FALSE(m.menu.waiting());
    EXPECT_TRUE(m.menu.is_open()) << "Escape first cancels the change";
    m.keys({SDL_SCANCODE_ESCAPE});
    EXPECT_FALSE(m.menu.is_open());
    EXPECT_FALSE(m.menu.handle(key(SDL_SCANCODE_RETURN))) << "closed: the game's keys again";
}

}  // namespace
