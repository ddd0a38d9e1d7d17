/*
 * Builds SDL events by hand, sends them through an InputRouter and checks what comes out as engine
 * keys, pad axes, pointer state or window actions. Each router test makes a Feed, whose helpers
 * fill in one SDL_Event and give it to the router, which in turn writes to the Input it was built
 * on or calls the window action handler. The tests work in steps of send events, call frame(),
 * then read. The down and up answers belong to the frame just begun, while held lasts until the
 * release, so an extra or missing frame() changes what the expectations see.
 */
#include "app/desktop/sdl_input.hpp"

#include <gtest/gtest.h>

#include <functional>

namespace {

using engine::Key;

// Several SDL keys may share one engine key (both Shifts, Return and keypad Enter, Escape and the
// system's Back key). A key without a mapping gives nullopt, as left Ctrl does even though it is a
// modifier like Shift. Letters are sampled at both ends of the alphabet and in the middle.
TEST(KeyFromSdl, MapsTheGameKeysAndNothingElse) {
    struct Case {
        SDL_Keycode sdl;
        std::optional<Key> key;
    };
    for (Case c : {Case{SDLK_ESCAPE, Key::Escape}, Case{SDLK_AC_BACK, Key::Escape},
                   Case{SDLK_RETURN, Key::Return}, Case{SDLK_KP_ENTER, Key::Return},
                   Case{SDLK_LEFT, Key::Left}, Case{SDLK_RIGHT, Key::Right}, Case{SDLK_UP, Key::Up},
                   Case{SDLK_DOWN, Key::Down}, Case{SDLK_SPACE, Key::Space}, Case{SDLK_a, Key::A},
                   Case{SDLK_m, Key::M}, Case{SDLK_z, Key::Z}, Case{SDLK_F1, std::nullopt},
                   Case{SDLK_0, std::nullopt}, Case{SDLK_LSHIFT, Key::Shift},
                   Case{SDLK_RSHIFT, Key::Shift}, Case{SDLK_LCTRL, std::nullopt}})
        EXPECT_EQ(app::key_from_sdl(c.sdl), c.key) << SDL_GetKeyName(c.sdl);
}

// Where a key sits on a US keyboard: the scancode SDL reports with its key code there.
SDL_Scancode us_place(SDL_Keycode k) {
    // SDL numbers its letter key codes and its letter scancodes both in alphabetical order, so the
    // distance from A carries over: SDLK_d is 3 past SDLK_a, and SDL_SCANCODE_A + 3 is
    // SDL_SCANCODE_D.
    if (k >= SDLK_a && k <= SDLK_z) return static_cast<SDL_Scancode>(SDL_SCANCODE_A + (k - SDLK_a));
    // SDL builds the key code of a key that prints no character from its scancode plus a marker
    // bit, so clearing the bit gives the scancode back. SDLK_UP, 0x40000052, becomes 0x52, which
    // is SDL_SCANCODE_UP.
    if (k & SDLK_SCANCODE_MASK) return static_cast<SDL_Scancode>(k & ~SDLK_SCANCODE_MASK);
    // These keys have plain character codes without the marker bit, so each needs its own case.
    // Others, digits for example, end as SDL_SCANCODE_UNKNOWN; a test that needs one must add it
    // here or call key_at with the scancode.
    switch (k) {
        case SDLK_RETURN:
            return SDL_SCANCODE_RETURN;
        case SDLK_ESCAPE:
            return SDL_SCANCODE_ESCAPE;
        case SDLK_SPACE:
            return SDL_SCANCODE_SPACE;
        case SDLK_TAB:
            return SDL_SCANCODE_TAB;
        default:
            return SDL_SCANCODE_UNKNOWN;
    }
}

// A router in front of an Input, fed with hand-made SDL events (no SDL device needed).
struct Feed {
    // Must stay declared before the router: members are built in this order, and the router is
    // given a reference to it.
    engine::Input input;
    app::InputRouter router{input};
    std::vector<app::Action> window_actions;
    // The handler captures this, so a Feed has to stay where it was built; a copy's router could
    // still report to the first one's list. The height of 720 is what pointer positions are turned
    // over against.
    Feed() {
        router.set_window_height(720);
        router.on_window_action([this](app::Action a) { window_actions.push_back(a); });
    }

    // A key of a US layout.
    void key(SDL_Keycode k, bool down, bool repeat = false) {
        key_at(us_place(k), k, down, repeat);
    }
    // The key at `place` printing `printed` in the keyboard's layout.
    void key_at(SDL_Scancode place, SDL_Keycode printed, bool down, bool repeat = false) {
        // The braces zero the whole event, so fields a helper does not set, such as timestamps and
        // device ids, hold no leftover values.
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.scancode = place;
        e.key.keysym.sym = printed;
        e.key.repeat = repeat;
        router.handle(e);
    }
    void pad_button(SDL_GameControllerButton b, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
        e.cbutton.button = static_cast<Uint8>(b);
        e.cbutton.state = down ? SDL_PRESSED : SDL_RELEASED;
        router.handle(e);
    }
    // The value must fit SDL's axis range of -32768 to 32767, since the cast to Sint16 would
    // change anything larger. On the stick, negative means left or up.
    void pad_axis(SDL_GameControllerAxis a, int value) {
        SDL_Event e{};
        e.type = SDL_CONTROLLERAXISMOTION;
        e.caxis.axis = static_cast<Uint8>(a);
        e.caxis.value = static_cast<Sint16>(value);
        router.handle(e);
    }
    // Takes y as SDL gives it, counted down from the window's top edge; the router does the
    // turning over.
    void mouse_button(int x, int y, bool down, Uint8 button = SDL_BUTTON_LEFT) {
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.x = x;
        e.button.y = y;
        e.button.button = button;
        router.handle(e);
    }
    void focus_lost() {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
        router.handle(e);
    }
    void frame() { input.begin_frame(); }
};

// The smallest deflection that counts as a key press. The threshold itself does not count yet.
constexpr int kPast = app::InputRouter::kAxisThreshold + 1;

TEST(InputRouter, KeysGoDownOnceAndRepeatsAreIgnored) {
    Feed f;
    f.key(SDLK_RETURN, true);
    f.frame();
    EXPECT_TRUE(f.input.key_down(Key::Return));
    // A repeat must not look like a second press: down turns false in the new frame while held
    // stays true.
    f.key(SDLK_RETURN, true, /*repeat=*/true);
    f.frame();
    EXPECT_FALSE(f.input.key_down(Key::Return));
    EXPECT_TRUE(f.input.key_held(Key::Return));
    f.key(SDLK_RETURN, false);
    f.frame();
    EXPECT_TRUE(f.input.key_up(Key::Return));
    EXPECT_FALSE(f.input.key_held(Key::Return));
}

TEST(InputRouter, AKeyHeldByTwoSourcesStaysHeldUntilBothLetGo) {
    Feed f;
    f.key(SDLK_UP, true);
    f.pad_button(SDL_CONTROLLER_BUTTON_A, true);
    // Up now has three holders: the arrow key, the A button and the stick, whose upward direction
    // is negative.
    f.pad_axis(SDL_CONTROLLER_AXIS_LEFTY, -30000);
    f.frame();
    EXPECT_TRUE(f.input.key_down(Key::Up));
    f.key(SDLK_UP, false);
    f.pad_button(SDL_CONTROLLER_BUTTON_A, false);
    f.frame();
    // Two of the three have let go, but the stick still holds Up, so no release may be reported
    // yet.
    EXPECT_FALSE(f.input.key_up(Key::Up));
    EXPECT_TRUE(f.input.key_held(Key::Up));
    f.pad_axis(SDL_CONTROLLER_AXIS_LEFTY, 0);
    f.frame();
    EXPECT_TRUE(f.input.key_up(Key::Up));
}

TEST(InputRouter, ControllerSticksAndButtonsAreKeys) {
    struct Case {
        const char* what;
        std::function<void(Feed&)> press;
        Key key;
    };
    const std::vector<Case> cases = {
        {"stick left", [](Feed& f) { f.pad_axis(SDL_CONTROLLER_AXIS_LEFTX, -kPast); }, Key::Left},
        {"stick right", [](Feed& f) { f.pad_axis(SDL_CONTROLLER_AXIS_LEFTX, kPast); }, Key::Right},
        {"stick up", [](Feed& f) { f.pad_axis(SDL_CONTROLLER_AXIS_LEFTY, -kPast); }, Key::Up},
        {"stick down", [](Feed& f) { f.pad_axis(SDL_CONTROLLER_AXIS_LEFTY, kPast); }, Key::Down},
        {"d-pad left", [](Feed& f) { f.pad_button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true); },
         Key::Left},
        {"d-pad right", [](Feed& f) { f.pad_button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true); },
         Key::Right},
        {"d-pad up", [](Feed& f) { f.pad_button(SDL_CONTROLLER_BUTTON_DPAD_UP, true); }, Key::Up},
        {"d-pad down", [](Feed& f) { f.pad_button(SDL_CONTROLLER_BUTTON_DPAD_DOWN, true); },
         Key::Down},
        {"A", [](Feed& f) { f.pad_button(SDL_CONTROLLER_BUTTON_A, true); }, Key::Up},
        {"B", [](Feed& f) { f.pad_button(SDL_CONTROLLER_BUTTON_B, true); }, Key::Escape},
        {"start", [](Feed& f) { f.pad_button(SDL_CONTROLLER_BUTTON_START, true); }, Key::Escape},
        {"X", [](Feed& f) { f.pad_button(SDL_CONTROLLER_BUTTON_X, true); }, Key::Tab},
        {"Y", [](Feed& f) { f.pad_button(SDL_CONTROLLER_BUTTON_Y, true); }, Key::Return},
    };
    for (const Case& c : cases) {
        // A new Feed for each case, so that a key left down by one case cannot satisfy the next,
        // as Up, Left and Escape each have more than one source.
        Feed f;
        c.press(f);
        f.frame();
        EXPECT_TRUE(f.input.key_down(c.key)) << c.what;
    }
}

// The triggers are the pedals and the stick steers in proportion: their travel reaches the game
// as pad axes (the triggers never as keys), and the pad is then the device in use until a key
// of the keyboard or the pointer is pressed.
TEST(InputRouter, TriggersAndStickGiveTheirTravelAndMakeThePadTheDevice) {
    Feed f;
    f.pad_axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 16384);
    f.pad_axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767);
    f.pad_axis(SDL_CONTROLLER_AXIS_LEFTX, -8192);
    f.frame();
    // Travel is scaled to the axis range: 16384 of 32767 is about 0.5, and -8192 of 32768 is
    // -0.25. The tolerance leaves room for dividing by either limit.
    EXPECT_NEAR(f.input.pad_axis(engine::PadAxis::Throttle), 0.5f, 0.01f);
    EXPECT_NEAR(f.input.pad_axis(engine::PadAxis::Brake), 1.0f, 0.01f);
    EXPECT_NEAR(f.input.pad_axis(engine::PadAxis::Steer), -0.25f, 0.01f);
    EXPECT_FALSE(f.input.key_held(Key::Up));
    EXPECT_FALSE(f.input.key_held(Key::Down));
    EXPECT_EQ(f.input.last_device(), engine::InputDevice::Pad);
    // The triggers and stick are still deflected here, so the device follows the latest press and
    // not whatever is being held.
    f.key(SDLK_a, true);
    f.frame();
    EXPECT_EQ(f.input.last_device(), engine::InputDevice::Keyboard);
    f.pad_button(SDL_CONTROLLER_BUTTON_DPAD_UP, true);
    f.frame();
    EXPECT_EQ(f.input.last_device(), engine::InputDevice::Pad);
    f.mouse_button(10, 10, true);
    f.frame();
    EXPECT_EQ(f.input.last_device(), engine::InputDevice::Pointer);
    f.focus_lost();
    f.frame();
    EXPECT_EQ(f.input.pad_axis(engine::PadAxis::Throttle), 0) << "nothing stays pressed";
}

TEST(InputRouter, StickCountsOnlyPastItsThresholdAndLetsGoAtTheCentre) {
    Feed f;
    f.pad_axis(SDL_CONTROLLER_AXIS_LEFTX, -app::InputRouter::kAxisThreshold);
    f.frame();
    EXPECT_FALSE(f.input.key_held(Key::Left));
    // The far negative end is tried because its magnitude, 32768, does not fit in a Sint16 if the
    // sign is simply turned.
    f.pad_axis(SDL_CONTROLLER_AXIS_LEFTX, -32768);
    f.frame();
    EXPECT_TRUE(f.input.key_down(Key::Left));
    f.pad_axis(SDL_CONTROLLER_AXIS_LEFTX, kPast);  // straight across: left lets go, right holds
    f.frame();
    EXPECT_TRUE(f.input.key_up(Key::Left));
    EXPECT_TRUE(f.input.key_down(Key::Right));
    f.pad_axis(SDL_CONTROLLER_AXIS_LEFTX, 0);
    f.frame();
    EXPECT_TRUE(f.input.key_up(Key::Right));
}

TEST(InputRouter, LosingFocusLetsGoOfHeldKeysAndPressesBack) {
    Feed f;
    f.key(SDLK_UP, true);
    f.pad_button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true);
    f.frame();
    // Losing focus releases what both the keyboard and the pad hold, then presses and releases
    // Escape within the same frame. That is why Escape reads as down and yet not held.
    f.focus_lost();
    f.frame();
    EXPECT_TRUE(f.input.key_up(Key::Up));
    EXPECT_TRUE(f.input.key_up(Key::Left));
    EXPECT_TRUE(f.input.key_down(Key::Escape));
    EXPECT_FALSE(f.input.key_held(Key::Escape));
    // The key's real release, arriving later, changes nothing.
    f.key(SDLK_UP, false);
    f.frame();
    EXPECT_FALSE(f.input.key_up(Key::Up));
}

TEST(InputRouter, LeftMouseButtonIsThePointerCountedFromTheBottom) {
    Feed f;
    f.mouse_button(100, 20, true);
    f.frame();
    EXPECT_TRUE(f.input.pointer_down());
    // SDL's y of 20 from the top becomes 720 - 20 = 700 from the bottom.
    EXPECT_EQ(f.input.pointer_position(), glm::vec2(100, 700));
    f.mouse_button(100, 20, false);
    // The right button must leave the pointer alone. If it counted, the pointer would be held and
    // would have moved to (300, 420).
    f.mouse_button(300, 300, true, SDL_BUTTON_RIGHT);
    f.frame();
    EXPECT_TRUE(f.input.pointer_up());
    EXPECT_FALSE(f.input.pointer_held());
    EXPECT_EQ(f.input.pointer_position(), glm::vec2(100, 700));
}

// The default keys go by their place: on a French (AZERTY) keyboard the keys under the left
// hand's fingers print Z, Q, S, D and still drive, while the keys printing W and A (elsewhere)
// do nothing; the action keys the window keeps (camera, screenshot) go to its handler.
TEST(InputRouter, DefaultKeysActByTheirPlaceWhateverTheLayoutPrints) {
    // An empty key together with an empty window action means that the press must do nothing at
    // all.
    struct Case {
        const char* what;
        SDL_Scancode place;
        SDL_Keycode printed;  // on a French keyboard
        std::optional<Key> key;
        std::optional<app::Action> window_action;
    };
    const std::vector<Case> cases = {
        {"Z at W's place", SDL_SCANCODE_W, SDLK_z, Key::Up, {}},
        {"Q at A's place", SDL_SCANCODE_A, SDLK_q, Key::Left, {}},
        {"S", SDL_SCANCODE_S, SDLK_s, Key::Down, {}},
        {"D", SDL_SCANCODE_D, SDLK_d, Key::Right, {}},
        {"W at Z's place", SDL_SCANCODE_Z, SDLK_w, {}, {}},
        {"A at Q's place", SDL_SCANCODE_Q, SDLK_a, {}, {}},
        {"H", SDL_SCANCODE_H, SDLK_h, Key::H, {}},
        {"P", SDL_SCANCODE_P, SDLK_p, Key::Escape, {}},
        {"R", SDL_SCANCODE_R, SDLK_r, Key::R, {}},
        {"Escape", SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, Key::Escape, {}},
        {"V", SDL_SCANCODE_V, SDLK_v, {}, app::Action::Camera},
        {"F12", SDL_SCANCODE_F12, SDLK_F12, {}, app::Action::Screenshot},
    };
    for (const Case& c : cases) {
        Feed f;
        // Place and printed key are passed separately because key() would derive the place from a
        // US layout, where Z never sits at W's place.
        f.key_at(c.place, c.printed, true);
        f.frame();
        const bool any_game_key = f.input.any_key_down();
        if (c.key) {
            EXPECT_TRUE(f.input.key_down(*c.key)) << c.what;
        } else {
            // Stricter than checking one key: a press meant for the window, such as V, must not
            // reach the game as any key.
            EXPECT_FALSE(any_game_key) << c.what;
        }
        // Game keys expect an empty list, so a key that drove the car and also called the window's
        // handler would fail.
        const std::vector<app::Action> told =
            c.window_action ? std::vector{*c.window_action} : std::vector<app::Action>{};
        EXPECT_EQ(f.window_actions, told) << c.what;
    }
}

// Rebound keys and buttons do their new action and the old ones nothing; a key held by two
// slots of one action (W and Up) stays down until both let go.
TEST(InputRouter, ReboundKeysAndButtonsDriveAndTheOldOnesDoNot) {
    Feed f;
    app::ControlBindings mine = app::ControlBindings::defaults();
    // Only slot 0 of the throttle changes, from W to I; the Up arrow in its other slot keeps
    // working. A true result would stop the test before it relied on the new binding.
    ASSERT_FALSE(mine.bind_key(app::Action::Throttle, 0, SDL_SCANCODE_I));
    ASSERT_FALSE(mine.bind_button(app::Action::Horn, 0, SDL_CONTROLLER_BUTTON_LEFTSTICK));
    f.router.set_bindings(mine);
    f.key(SDLK_w, true);
    f.pad_button(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, true);
    f.frame();
    EXPECT_FALSE(f.input.any_key_down()) << "W and the right shoulder are no one's now";
    f.key(SDLK_i, true);
    f.key(SDLK_UP, true);
    f.pad_button(SDL_CONTROLLER_BUTTON_LEFTSTICK, true);
    f.frame();
    EXPECT_TRUE(f.input.key_down(Key::Up));
    EXPECT_TRUE(f.input.key_down(Key::H));
    EXPECT_EQ(f.input.last_device(), engine::InputDevice::Pad);
    f.key(SDLK_i, false);
    f.frame();
    EXPECT_TRUE(f.input.key_held(Key::Up)) << "Up still holds the throttle";
    f.key(SDLK_UP, false);
    f.frame();
    EXPECT_TRUE(f.input.key_up(Key::Up));
}

}  // namespace
