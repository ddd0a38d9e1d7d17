#pragma once
// SDL events into the game's input.
// Needs: the window's SDL events, between frames, and the window's height in pixels.
// Gives: keys to engine::Input (Escape and the Android back key are the device back key),
// the left mouse button and touches (which SDL turns into mouse events) as the pointer with y
// counted from the bottom edge, game controllers with hot-plug (left stick and d-pad: the
// arrow keys, the stick also as its travel across; A: Up; the triggers as their travel, the
// throttle and the brake; Start and B: Escape; the right shoulder: H, the horn), and
// an Escape press when the window loses focus, since the game pauses on the back key.
// How: several sources can hold the same key (the keyboard's Up and the controller's A); a
// key goes down when its first holder presses it and up when its last holder lets go, so the
// game never sees a key released while another source still holds it.

#include <SDL.h>

#include <array>
#include <cstdint>
#include <map>
#include <optional>

#include <glm/vec2.hpp>

#include "engine/input.hpp"

namespace app {

std::optional<engine::Key> key_from_sdl(SDL_Keycode key);

// A window pixel (y down from the top) as a pointer position (y up from the bottom).
inline glm::vec2 pointer_from_window(int x, int y, int window_height) {
    return {static_cast<float>(x), static_cast<float>(window_height - y)};
}

class InputRouter {
  public:
    // Stick and trigger travel, out of 32767, past which they count as a key press.
    static constexpr int kAxisThreshold = 12000;

    explicit InputRouter(engine::Input& input) : input_(input) {}
    ~InputRouter();
    InputRouter(const InputRouter&) = delete;
    InputRouter& operator=(const InputRouter&) = delete;

    void set_window_height(int pixels) { window_height_ = pixels; }
    // Answers whether the event was input (the caller handles the rest).
    bool handle(const SDL_Event& event);

  private:
    // Who holds a key: one bit each.
    enum Holder : uint32_t {
        Keyboard = 1 << 0,
        StickX = 1 << 1,
        StickY = 1 << 2,
        Dpad = 1 << 3,
        PadA = 1 << 4,
        PadB = 1 << 5,
        PadStart = 1 << 6,
        TriggerRight = 1 << 7,
        TriggerLeft = 1 << 8,
        PadX = 1 << 9,
        PadY = 1 << 10,
        PadShoulder = 1 << 11,
    };
    void hold(engine::Key key, Holder holder, bool down);
    void release_all();
    void axis(const SDL_ControllerAxisEvent& e);
    void button(const SDL_ControllerButtonEvent& e);
    void tap_escape();

    engine::Input& input_;
    int window_height_ = 0;
    std::array<uint32_t, static_cast<size_t>(engine::Key::Count)> holders_{};
    std::map<SDL_JoystickID, SDL_GameController*> controllers_;
};

}  // namespace app
