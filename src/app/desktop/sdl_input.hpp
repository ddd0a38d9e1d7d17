#pragma once
// SDL events into the game's input.
// Needs: the window's SDL events, between frames, and the window's height in pixels.
// Gives: the player's bound keys (by scancode, their place on the keyboard) and pad buttons as
// the game keys of their actions (steering: Left and Right, throttle: Up, brake: Down, horn: H,
// pause: Escape, restart: R), the window's own actions (camera, screenshot) to a handler; the
// menu keys as themselves (Escape and the Android back key are the device back key, Return,
// Tab, Shift, and Space when it does no action); the left mouse button and touches (which SDL
// turns into mouse events) as the pointer with y counted from the bottom edge; game
// controllers with hot-plug (a joystick SDL has no mapping for gets the default one, see
// pad_mappings.hpp; the left stick: the arrow keys and its travel across; the
// triggers as their travel, the throttle and the brake; B: Escape, X: Tab, Y: Return); and an
// Escape press when the window loses focus, since the game pauses on the back key.
// How: several sources can hold the same key (the keyboard's Up and the controller's A); a
// key goes down when its first holder presses it and up when its last holder lets go, so the
// game never sees a key released while another source still holds it.

#include <SDL.h>

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "app/desktop/control_bindings.hpp"
#include "engine/input.hpp"

namespace app {

std::optional<engine::Key> key_from_sdl(SDL_Keycode key);
// The game key an action holds; none for the window's own (camera, screenshot).
std::optional<engine::Key> game_key(Action action);

// A window pixel (y down from the top) as a pointer position (y up from the bottom).
inline glm::vec2 pointer_from_window(int x, int y, int window_height) {
    return {static_cast<float>(x), static_cast<float>(window_height - y)};
}

class InputRouter {
  public:
    // Stick and trigger travel, out of 32767, past which they count as a key press.
    static constexpr int kAxisThreshold = 12000;

    explicit InputRouter(engine::Input& input,
                         ControlBindings bindings = ControlBindings::defaults())
        : input_(input), bindings_(bindings) {}
    ~InputRouter();
    InputRouter(const InputRouter&) = delete;
    InputRouter& operator=(const InputRouter&) = delete;

    void set_window_height(int pixels) { window_height_ = pixels; }
    // Answers whether the event was input (the caller handles the rest).
    bool handle(const SDL_Event& event);

    // New bindings let go of everything the old ones held.
    void set_bindings(const ControlBindings& bindings);
    const ControlBindings& bindings() const { return bindings_; }
    // Called when a key or button of a window's action (camera, screenshot) goes down.
    void on_window_action(std::function<void(Action)> handler) {
        window_action_ = std::move(handler);
    }
    // Both motors of every open pad at `strength` (0 to 1) for `seconds`.
    void rumble(float strength, double seconds);
    int pad_count() const { return static_cast<int>(controllers_.size()); }
    // Where the lines about pads go ("Pad ... has no mapping: the default one is used").
    void set_log(std::function<void(std::string_view)> log) { log_ = std::move(log); }

  private:
    // Who holds a key: one bit each.
    enum Holder : uint32_t {
        Keyboard = 1 << 0,
        StickX = 1 << 1,
        StickY = 1 << 2,
        PadB = 1 << 5,
        TriggerRight = 1 << 7,
        TriggerLeft = 1 << 8,
        PadX = 1 << 9,
        PadY = 1 << 10,
        KeySlot0 = 1 << 11,  // a bound key, by its slot in the action's binding
        KeySlot1 = 1 << 12,
        ButtonSlot0 = 1 << 13,  // a bound pad button, by its slot
        ButtonSlot1 = 1 << 14,
    };
    static constexpr uint32_t kKeyboardHolders = Keyboard | KeySlot0 | KeySlot1;
    void act(Action action, int slot, bool keyboard, bool down);
    void hold(engine::Key key, Holder holder, bool down);
    void release_all();
    void axis(const SDL_ControllerAxisEvent& e);
    void button(const SDL_ControllerButtonEvent& e);
    void tap_escape();
    void open_pad(int device_index);
    void map_plain_joystick(int device_index);

    engine::Input& input_;
    ControlBindings bindings_;
    std::function<void(Action)> window_action_;
    std::function<void(std::string_view)> log_;
    int window_height_ = 0;
    std::array<uint32_t, static_cast<size_t>(engine::Key::Count)> holders_{};
    std::map<SDL_JoystickID, SDL_GameController*> controllers_;
};

}  // namespace app
