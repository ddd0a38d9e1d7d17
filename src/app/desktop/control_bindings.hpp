#pragma once
// The player's controls: which keys and pad buttons do each action.
// Needs: SDL's scancodes (a key's place on the keyboard, whatever its layout prints on it) and
// its game controller buttons; the settings file's "controls" object.
// Gives: the defaults (WASD and the arrows by place, so that on an AZERTY keyboard the same four
// keys under the same fingers drive), the action a key or button does, rebinding with a conflict
// refused (a key does one action; the menu keys stay the menus'), a reset, and the bindings as
// JSON and back, every name checked.
// How: two keys and two buttons per action; an empty slot holds SDL_SCANCODE_UNKNOWN or
// SDL_CONTROLLER_BUTTON_INVALID. Keys are stored by SDL's scancode names ("W", "Up"), buttons by
// the names of the community's mapping format ("a", "dpup").

#include <SDL.h>

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace app {

enum class Action {
    SteerLeft,
    SteerRight,
    Throttle,
    Brake,  // and reverse, held on
    Horn,
    Pause,
    Camera,  // chase or overhead
    Restart,
    Screenshot,
    Count
};
inline constexpr int kActionCount = static_cast<int>(Action::Count);
inline constexpr int kSlots = 2;  // keys, and buttons, per action

// "throttle": the name in the settings file.
std::string_view action_id(Action action);
// "Throttle": the name the Controls screen shows.
std::string_view action_label(Action action);
std::optional<Action> action_from_id(std::string_view id);

struct Binding {
    std::array<SDL_Scancode, kSlots> keys{SDL_SCANCODE_UNKNOWN, SDL_SCANCODE_UNKNOWN};
    std::array<SDL_GameControllerButton, kSlots> buttons{SDL_CONTROLLER_BUTTON_INVALID,
                                                         SDL_CONTROLLER_BUTTON_INVALID};
    bool operator==(const Binding&) const = default;
};

// Keys that are never an action's: the menus' back, confirm and focus keys, and F11 (full
// screen).
bool reserved_key(SDL_Scancode key);
// The pad's menu buttons (B back, X next, Y press): never an action's.
bool reserved_button(SDL_GameControllerButton button);

// Why a rebinding was refused: the key or button is kept for the menus, or another action
// (or this one's other slot) has it.
struct Refusal {
    bool reserved = false;
    std::optional<Action> taken_by;
    std::string text() const;  // "Taken by Horn", "Kept for the menus"
};

class ControlBindings {
  public:
    static ControlBindings defaults();

    const Binding& of(Action action) const { return table_[static_cast<size_t>(action)]; }
    std::optional<Action> action_for_key(SDL_Scancode key) const;
    std::optional<Action> action_for_button(SDL_GameControllerButton button) const;

    // Puts the key (or button) in the action's slot; refused, and nothing changes, when it is
    // reserved or any action holds it elsewhere. SDL_SCANCODE_UNKNOWN (or _INVALID) empties
    // the slot.
    std::optional<Refusal> bind_key(Action action, int slot, SDL_Scancode key);
    std::optional<Refusal> bind_button(Action action, int slot, SDL_GameControllerButton button);
    void reset() { *this = defaults(); }

    nlohmann::json to_json() const;
    // Reads the "controls" object over the defaults; `where` starts each problem line
    // ("settings.json: controls."). A name SDL does not know, a reserved key or one bound to
    // two actions is a problem line; a file whose bindings clash gives the defaults whole.
    static ControlBindings from_json(const nlohmann::json& object, const std::string& where,
                                     std::vector<std::string>& problems);

    bool operator==(const ControlBindings&) const = default;

  private:
    std::array<Binding, kActionCount> table_{};
};

// The key's name as the Controls screen shows it ("W", "Left"), by the keyboard's present
// layout when SDL's video is up, else by the scancode's own name.
std::string key_label(SDL_Scancode key);
std::string button_label(SDL_GameControllerButton button);

}  // namespace app
