/*
 * Holds which keys and pad buttons do which action, in a table indexed by the Action's value. A
 * table starts as the defaults and is then changed slot by slot with bind_key and bind_button, or
 * built from saved JSON by from_json. Both ways refuse what the menus keep and a key or button
 * bound twice, so a lookup has one answer. Empty slots hold SDL's unknown key or invalid button,
 * which the lookups and clash tests pass over. Saved files use SDL's fixed names; key_label and
 * button_label give the names to show.
 */
#include "app/desktop/control_bindings.hpp"

#include <nlohmann/json.hpp>

namespace app {

using nlohmann::json;

namespace {

struct ActionNames {
    std::string_view id, label;
};
// The rows have to stand in the order of Action's values, since the functions below turn an action
// into a row number and back. The ids are also the keys of the saved JSON: after a change of id,
// from_json reports the old one as no action.
constexpr std::array<ActionNames, kActionCount> kNames = {{
    {"steer_left", "Steer left"},
    {"steer_right", "Steer right"},
    {"throttle", "Throttle"},
    {"brake", "Brake and reverse"},
    {"horn", "Horn"},
    {"pause", "Pause"},
    {"camera", "Camera"},
    {"restart", "Restart"},
    {"screenshot", "Screenshot"},
}};

Binding keys_and_buttons(SDL_Scancode k0, SDL_Scancode k1, SDL_GameControllerButton b0,
                         SDL_GameControllerButton b1 = SDL_CONTROLLER_BUTTON_INVALID) {
    Binding b;
    b.keys = {k0, k1};
    b.buttons = {b0, b1};
    return b;
}

}  // namespace

std::string_view action_id(Action action) {
    return kNames[static_cast<size_t>(action)].id;
}
std::string_view action_label(Action action) {
    return kNames[static_cast<size_t>(action)].label;
}

// The match is exact, upper and lower case included.
std::optional<Action> action_from_id(std::string_view id) {
    for (int a = 0; a < kActionCount; ++a)
        if (kNames[a].id == id) return static_cast<Action>(a);
    return std::nullopt;
}

bool reserved_key(SDL_Scancode key) {
    switch (key) {
        case SDL_SCANCODE_ESCAPE:
        case SDL_SCANCODE_AC_BACK:
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_KP_ENTER:
        case SDL_SCANCODE_TAB:
        case SDL_SCANCODE_LSHIFT:
        case SDL_SCANCODE_RSHIFT:
        case SDL_SCANCODE_F11:
            return true;
        default:
            return false;
    }
}

// A is not among them: by default it is the throttle.
bool reserved_button(SDL_GameControllerButton button) {
    return button == SDL_CONTROLLER_BUTTON_B || button == SDL_CONTROLLER_BUTTON_X ||
           button == SDL_CONTROLLER_BUTTON_Y;
}

std::string Refusal::text() const {
    if (reserved) return "Kept for the menus";
    if (taken_by) return "Taken by " + std::string(action_label(*taken_by));
    return {};
}

ControlBindings ControlBindings::defaults() {
    ControlBindings c;
    // Writes past the checks of bind_key and bind_button. The defaults therefore have to keep the
    // rules by themselves, with nothing reserved and nothing twice, because from_json falls back
    // on them without a further test.
    auto set = [&c](Action a, Binding b) { c.table_[static_cast<size_t>(a)] = b; };
    set(Action::SteerLeft,
        keys_and_buttons(SDL_SCANCODE_A, SDL_SCANCODE_LEFT, SDL_CONTROLLER_BUTTON_DPAD_LEFT));
    set(Action::SteerRight,
        keys_and_buttons(SDL_SCANCODE_D, SDL_SCANCODE_RIGHT, SDL_CONTROLLER_BUTTON_DPAD_RIGHT));
    set(Action::Throttle, keys_and_buttons(SDL_SCANCODE_W, SDL_SCANCODE_UP, SDL_CONTROLLER_BUTTON_A,
                                           SDL_CONTROLLER_BUTTON_DPAD_UP));
    set(Action::Brake,
        keys_and_buttons(SDL_SCANCODE_S, SDL_SCANCODE_DOWN, SDL_CONTROLLER_BUTTON_DPAD_DOWN));
    set(Action::Horn,
        keys_and_buttons(SDL_SCANCODE_H, SDL_SCANCODE_SPACE, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER));
    set(Action::Pause,
        keys_and_buttons(SDL_SCANCODE_P, SDL_SCANCODE_UNKNOWN, SDL_CONTROLLER_BUTTON_START));
    set(Action::Camera,
        keys_and_buttons(SDL_SCANCODE_V, SDL_SCANCODE_C, SDL_CONTROLLER_BUTTON_LEFTSHOULDER));
    set(Action::Restart,
        keys_and_buttons(SDL_SCANCODE_R, SDL_SCANCODE_UNKNOWN, SDL_CONTROLLER_BUTTON_BACK));
    set(Action::Screenshot,
        keys_and_buttons(SDL_SCANCODE_F12, SDL_SCANCODE_UNKNOWN, SDL_CONTROLLER_BUTTON_MISC1));
    return c;
}

std::optional<Action> ControlBindings::action_for_key(SDL_Scancode key) const {
    // Empty slots hold this same value, so without this test an unknown key would find the first
    // action with a free slot, which is Pause in the defaults.
    if (key == SDL_SCANCODE_UNKNOWN) return std::nullopt;
    for (int a = 0; a < kActionCount; ++a)
        for (SDL_Scancode k : table_[a].keys)
            if (k == key) return static_cast<Action>(a);
    return std::nullopt;
}

std::optional<Action> ControlBindings::action_for_button(SDL_GameControllerButton button) const {
    // The same guard as for keys; in the defaults an invalid button would otherwise match Steer
    // left, which has one button.
    if (button == SDL_CONTROLLER_BUTTON_INVALID) return std::nullopt;
    for (int a = 0; a < kActionCount; ++a)
        for (SDL_GameControllerButton b : table_[a].buttons)
            if (b == button) return static_cast<Action>(a);
    return std::nullopt;
}

// An empty answer means the slot now holds the key; on a refusal the table is unchanged. The
// unknown key empties the slot and skips the checks, so an action may end up with no key at all.
std::optional<Refusal> ControlBindings::bind_key(Action action, int slot, SDL_Scancode key) {
    Binding& b = table_[static_cast<size_t>(action)];
    if (slot < 0 || slot >= kSlots) return Refusal{};
    if (key != SDL_SCANCODE_UNKNOWN) {
        if (reserved_key(key)) return Refusal{true, std::nullopt};
        // Has to come before the lookup, which would find the key in this very slot and refuse it
        // as taken.
        if (b.keys[slot] == key) return std::nullopt;  // already there
        // The action's own other slot counts too: in the defaults, putting Left into the first
        // slot of Steer left is refused as taken by Steer left.
        if (auto other = action_for_key(key)) return Refusal{false, other};
    }
    b.keys[slot] = key;
    return std::nullopt;
}

std::optional<Refusal> ControlBindings::bind_button(Action action, int slot,
                                                    SDL_GameControllerButton button) {
    // Same order of checks as in bind_key, with the invalid button as the value that empties a
    // slot.
    Binding& b = table_[static_cast<size_t>(action)];
    if (slot < 0 || slot >= kSlots) return Refusal{};
    if (button != SDL_CONTROLLER_BUTTON_INVALID) {
        if (reserved_button(button)) return Refusal{true, std::nullopt};
        if (b.buttons[slot] == button) return std::nullopt;
        if (auto other = action_for_button(button)) return Refusal{false, other};
    }
    b.buttons[slot] = button;
    return std::nullopt;
}

json ControlBindings::to_json() const {
    json out = json::object();
    for (int a = 0; a < kActionCount; ++a) {
        json keys = json::array(), buttons = json::array();
        // An empty slot is written as null to keep the positions, so the default Pause gives ["P",
        // null] and from_json reads the same slots back.
        for (SDL_Scancode k : table_[a].keys)
            keys.push_back(k == SDL_SCANCODE_UNKNOWN ? json(nullptr)
                                                     : json(SDL_GetScancodeName(k)));
        for (SDL_GameControllerButton b : table_[a].buttons)
            buttons.push_back(b == SDL_CONTROLLER_BUTTON_INVALID
                                  ? json(nullptr)
                                  : json(SDL_GameControllerGetStringForButton(b)));
        out[std::string(kNames[a].id)] = {{"keys", keys}, {"buttons", buttons}};
    }
    return out;
}

ControlBindings ControlBindings::from_json(const json& object, const std::string& where,
                                           std::vector<std::string>& problems) {
    // Starting from the defaults means that an action or a list absent from the object keeps its
    // default bindings.
    ControlBindings c = defaults();
    if (!object.is_object()) {
        // `where` is a path that ends in a separator: the action's id is appended to it directly,
        // and the last character is cut off when the whole object is meant.
        problems.push_back(where.substr(0, where.size() - 1) +
                           " is not an object; the default controls are used");
        return c;
    }
    for (auto it = object.begin(); it != object.end(); ++it) {
        const std::string here = where + it.key();
        std::optional<Action> action = action_from_id(it.key());
        if (!action) {
            problems.push_back(here + " is no action; it is left out");
            continue;
        }
        Binding& b = c.table_[static_cast<size_t>(*action)];
        // One list of names into the slots; a name SDL does not know leaves its slot's default.
        auto slots = [&](const char* field, auto& out, auto from_name, auto none, auto reserved) {
            auto f = it->find(field);
            if (!it->is_object() || f == it->end()) return;
            if (!f->is_array() || f->size() > static_cast<size_t>(kSlots)) {
                problems.push_back(here + "." + field + " is not a list of up to " +
                                   std::to_string(kSlots) + " names; the default is used");
                return;
            }
            // Runs over the slots and not over the list, so a short list empties the rest: "keys":
            // ["W"] for the throttle drops the default Up.
            for (size_t i = 0; i < static_cast<size_t>(kSlots); ++i) {
                if (i >= f->size() || (*f)[i].is_null()) {
                    out[i] = none;
                    continue;
                }
                // A value that is not a string is looked up by its JSON text, so the number 7 is
                // read as the key named 7.
                const std::string name =
                    (*f)[i].is_string() ? (*f)[i].template get<std::string>() : (*f)[i].dump();
                const auto value = from_name(name);
                // The slot keeps its default here, and that default may be a key the file gives to
                // another action; the clash test after the loop catches this.
                if (value == none || reserved(value))
                    problems.push_back(
                        here + "." + field + "[" + std::to_string(i) + "] " + json(name).dump() +
                        (value == none ? " is not a name SDL knows" : " is kept for the menus") +
                        "; the default is used");
                else
                    out[i] = value;
            }
        };
        if (!it->is_object()) {
            problems.push_back(here + " is not an object; the default is used");
            continue;
        }
        slots(
            "keys", b.keys, [](const std::string& n) { return SDL_GetScancodeFromName(n.c_str()); },
            SDL_SCANCODE_UNKNOWN, reserved_key);
        slots(
            "buttons", b.buttons,
            [](const std::string& n) { return SDL_GameControllerGetButtonFromString(n.c_str()); },
            SDL_CONTROLLER_BUTTON_INVALID, reserved_button);
    }
    // A key or button doing two actions would do both: none of the file's bindings then.
    for (int a = 0; a < kActionCount; ++a)
        for (int s = 0; s < kSlots; ++s) {
            // Only the finished table is tested, so a file may swap the keys of two actions
            // whatever order it lists them in.
            const SDL_Scancode k = c.table_[a].keys[s];
            const SDL_GameControllerButton btn = c.table_[a].buttons[s];
            for (int o = 0; o < kActionCount; ++o)
                for (int t = 0; t < kSlots; ++t) {
                    // Skips only the slot itself. The same key in both slots of one action is a
                    // clash as well, reported with that action's id twice.
                    if (o == a && t == s) continue;
                    const bool key_twice = k != SDL_SCANCODE_UNKNOWN && c.table_[o].keys[t] == k;
                    const bool button_twice =
                        btn != SDL_CONTROLLER_BUTTON_INVALID && c.table_[o].buttons[t] == btn;
                    if (!key_twice && !button_twice) continue;
                    problems.push_back(
                        where.substr(0, where.size() - 1) + ": " +
                        (key_twice ? std::string(SDL_GetScancodeName(k))
                                   : std::string(SDL_GameControllerGetStringForButton(btn))) +
                        " is bound to both " + std::string(kNames[a].id) + " and " +
                        std::string(kNames[o].id) + "; the default controls are used");
                    // The first clash ends the search, and the file's bindings that did not clash
                    // are dropped with the rest.
                    return defaults();
                }
        }
    return c;
}

std::string key_label(SDL_Scancode key) {
    if (key == SDL_SCANCODE_UNKNOWN) return {};
    // With video running, the name follows the keyboard's layout: the key at SDL's A position
    // reads Q on a French keyboard. Before that, or when the key has no such name, the name of the
    // position is used.
    if (SDL_WasInit(SDL_INIT_VIDEO)) {
        const char* name = SDL_GetKeyName(SDL_GetKeyFromScancode(key));
        if (name && *name) return name;
    }
    return SDL_GetScancodeName(key);
}

std::string button_label(SDL_GameControllerButton button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_INVALID:
            return {};
        case SDL_CONTROLLER_BUTTON_A:
            return "A";
        case SDL_CONTROLLER_BUTTON_B:
            return "B";
        case SDL_CONTROLLER_BUTTON_X:
            return "X";
        case SDL_CONTROLLER_BUTTON_Y:
            return "Y";
        case SDL_CONTROLLER_BUTTON_BACK:
            return "Back";
        case SDL_CONTROLLER_BUTTON_START:
            return "Start";
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
            return "Left shoulder";
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
            return "Right shoulder";
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return "D-pad up";
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return "D-pad down";
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return "D-pad left";
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return "D-pad right";
        case SDL_CONTROLLER_BUTTON_MISC1:
            return "Share";
        default: {
            const char* name = SDL_GameControllerGetStringForButton(button);
            // SDL answers null for a button it has no name for, and a std::string must not be
            // built from null.
            return name ? name : "";
        }
    }
}

}  // namespace app
