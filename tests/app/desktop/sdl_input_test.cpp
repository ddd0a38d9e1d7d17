/*
 * Checks how SDL events become engine input, first through the plain key table and then through
 * the router. The router tests follow one cycle: Feed makes an event and passes it to the router,
 * frame() begins the next input frame, and the queries on Input then answer for that frame.
 * Presses carry over from step to step within a test, so the order of its events matters, while
 * each new Feed starts with nothing pressed.
 */
#include "app/desktop/sdl_input.hpp"

#include <gtest/gtest.h>

#include <functional>

namespace {

using engine::Key;

// Several SDL keys may share one game key: both Enter keys give Return, both Shift keys give
// Shift, and Android's back key gives Escape. The rows with nullopt are keys the game has no use
// for, which have to give no key at all.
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

// A router in front of an Input, fed with hand-made SDL events (no SDL device needed).
struct Feed {
    // Declared before the router because members are built in this order and the router is built
    // from it.
    engine::Input input;
    app::InputRouter router{input};
    // The pointer's y is turned over with this height, so it has to be set before a mouse event is
    // fed.
    Feed() { router.set_window_height(720); }

    // `repeat` marks the extra key-down events that SDL sends while a key stays pressed.
    void key(SDL_Keycode k, bool down, bool repeat = false) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.sym = k;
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
    // Sticks range from -32768 to 32767, with left and up negative, and triggers from 0 to 32767.
    // The value is narrowed to 16 bits, so a caller has to stay within that range.
    void pad_axis(SDL_GameControllerAxis a, int value) {
        SDL_Event e{};
        e.type = SDL_CONTROLLERAXISMOTION;
        e.caxis.axis = static_cast<Uint8>(a);
        e.caxis.value = static_cast<Sint16>(value);
        router.handle(e);
    }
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
    // Belongs between feeding and asking: key_down and key_up tell what changed for the frame
    // begun last, and are false again one frame later if nothing new arrives.
    void frame() { input.begin_frame(); }
};

// The smallest travel that counts as a press; a stick exactly at the threshold does not press its
// key yet.
constexpr int kPast = app::InputRouter::kAxisThreshold + 1;

TEST(InputRouter, KeysGoDownOnceAndRepeatsAreIgnored) {
    Feed f;
    f.key(SDLK_RETURN, true);
    f.frame();
    EXPECT_TRUE(f.input.key_down(Key::Return));
    f.key(SDLK_RETURN, true, /*repeat=*/true);
    f.frame();
    EXPECT_FALSE(f.input.key_down(Key::Return));
    EXPECT_TRUE(f.input.key_held(Key::Return));
    f.key(SDLK_RETURN, false);
    f.frame();
    EXPECT_TRUE(f.input.key_up(Key::Return));
    EXPECT_FALSE(f.input.key_held(Key::Return));
}

// Keyboard, A button and stick all press Up here. Letting go of the first two leaves the stick, so
// the key-up has to wait until it returns to 0.
TEST(InputRouter, AKeyHeldByTwoSourcesStaysHeldUntilBothLetGo) {
    Feed f;
    f.key(SDLK_UP, true);
    f.pad_button(SDL_CONTROLLER_BUTTON_A, true);
    f.pad_axis(SDL_CONTROLLER_AXIS_LEFTY, -30000);
    f.frame();
    EXPECT_TRUE(f.input.key_down(Key::Up));
    f.key(SDLK_UP, false);
    f.pad_button(SDL_CONTROLLER_BUTTON_A, false);
    f.frame();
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
        // A new Feed for each row, so a key left pressed by one row cannot hide the press of the
        // next: A, the d-pad and the stick can all give Up.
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
    // The travel is a share of the full range: 16384 of 32767 is about 0.5, 32767 is 1, and -8192
    // of 32768 is -0.25. The tolerance of 0.01 leaves room for either divisor.
    Feed f;
    f.pad_axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 16384);
    f.pad_axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767);
    f.pad_axis(SDL_CONTROLLER_AXIS_LEFTX, -8192);
    f.frame();
    EXPECT_NEAR(f.input.pad_axis(engine::PadAxis::Throttle), 0.5f, 0.01f);
    EXPECT_NEAR(f.input.pad_axis(engine::PadAxis::Brake), 1.0f, 0.01f);
    EXPECT_NEAR(f.input.pad_axis(engine::PadAxis::Steer), -0.25f, 0.01f);
    EXPECT_FALSE(f.input.key_held(Key::Up));
    EXPECT_FALSE(f.input.key_held(Key::Down));
    EXPECT_EQ(f.input.last_device(), engine::InputDevice::Pad);
    f.key(SDLK_a, true);
    f.frame();
    EXPECT_EQ(f.input.last_device(), engine::InputDevice::Keyboard);
    f.pad_button(SDL_CONTROLLER_BUTTON_DPAD_UP, true);
    f.frame();
    EXPECT_EQ(f.input.last_device(), engine::InputDevice::Pad);
    f.mouse_button(10, 10, true);
    f.frame();
    EXPECT_EQ(f.input.last_device(), engine::InputDevice::Pointer);
    // The right trigger has sent nothing since its 16384, so the loss of focus alone has to bring
    // the throttle back to 0.
    f.focus_lost();
    f.frame();
    EXPECT_EQ(f.input.pad_axis(engine::PadAxis::Throttle), 0) << "nothing stays pressed";
}

TEST(InputRouter, StickCountsOnlyPastItsThresholdAndLetsGoAtTheCentre) {
    Feed f;
    f.pad_axis(SDL_CONTROLLER_AXIS_LEFTX, -app::InputRouter::kAxisThreshold);
    f.frame();
    EXPECT_FALSE(f.input.key_held(Key::Left));
    // The lowest 16-bit value has no positive counterpart in 16 bits, so this also covers the end
    // of the range where negating in that width would fail.
    f.pad_axis(SDL_CONTROLLER_AXIS_LEFTX, -32768);
    f.frame();
    EXPECT_TRUE(f.input.key_down(Key::Left));
    // One event jumps over the centre, so the release of Left and the press of Right have to come
    // out of the same event and show in the same frame.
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
    f.focus_lost();
    f.frame();
    EXPECT_TRUE(f.input.key_up(Key::Up));
    EXPECT_TRUE(f.input.key_up(Key::Left));
    // Escape goes down and up again within one frame: key_down sees the press, yet nothing is held
    // while the window is away.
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
    EXPECT_EQ(f.input.pointer_position(), glm::vec2(100, 700));
    f.mouse_button(100, 20, false);
    // The right button neither presses the pointer nor moves it: the position stays where the left
    // button was let go, at 720 - 20 = 700 from the bottom.
    f.mouse_button(300, 300, true, SDL_BUTTON_RIGHT);
    f.frame();
    EXPECT_TRUE(f.input.pointer_up());
    EXPECT_FALSE(f.input.pointer_held());
    EXPECT_EQ(f.input.pointer_position(), glm::vec2(100, 700));
}

}  // namespace
