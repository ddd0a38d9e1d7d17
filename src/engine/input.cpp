/*
 * Turns the events queued between two frames into the key, pointer and axis state that one frame
 * reads. begin_frame() replays them in order: the went-down and went-up flags start empty each
 * time, while held keys, pointer position and axis values carry over. The two name functions
 * convert between Key values and text, and both depend on the order of the enum.
 */
#include "engine/input.hpp"

#include <array>
#include <cmath>
#include <string>

namespace engine {

std::string_view key_name(Key key) {
    // Indexed by the enum's value, so the order must match Escape (0) to Space (6), here and in
    // key_from_name.
    static const std::array<std::string_view, 7> named = {"Escape", "Left",   "Right", "Up",
                                                          "Down",   "Return", "Space"};
    const auto i = static_cast<size_t>(key);
    if (i < named.size()) return named[i];
    if (key == Key::Tab) return "Tab";
    if (key == Key::Shift) return "Shift";
    if (key >= Key::A && key <= Key::Z) {
        static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
        // For Key::C the offset is 9 - 7 = 2, giving "C"; the array is static, so the view
        // outlives the call.
        return std::string_view(letters + (i - static_cast<size_t>(Key::A)), 1);
    }
    return "";
}

std::optional<Key> key_from_name(std::string_view name) {
    static const std::array<std::string_view, 7> named = {"Escape", "Left",   "Right", "Up",
                                                          "Down",   "Return", "Space"};
    for (size_t i = 0; i < named.size(); ++i)
        if (name == named[i]) return static_cast<Key>(i);
    if (name == "Tab") return Key::Tab;
    if (name == "Shift") return Key::Shift;
    // Capitals only: "a" gives nothing.
    if (name.size() == 1 && name[0] >= 'A' && name[0] <= 'Z')
        return static_cast<Key>(static_cast<int>(Key::A) + (name[0] - 'A'));
    return std::nullopt;
}

void Input::begin_frame() {
    down_.reset();
    up_.reset();
    shifted_.reset();
    pointer_down_ = pointer_up_ = false;
    for (const Event& e : queued_) {
        switch (e.type) {
            case Event::KeyEvent:
                if (e.down) last_device_ = e.from;
                // A repeated down for a held key is no new press. Down and up within one frame set
                // both flags and leave the key not held.
                if (e.down && !held_[index(e.key)]) {
                    down_[index(e.key)] = true;
                    // Reads Shift as it stands at this point of the replay, so Shift queued after
                    // Tab does not count.
                    shifted_[index(e.key)] = held_[index(Key::Shift)];
                }
                if (!e.down && held_[index(e.key)]) up_[index(e.key)] = true;
                held_[index(e.key)] = e.down;
                break;
            case Event::PointerEvent:
                pointer_position_ = e.position;
                if (e.down && !pointer_held_) {
                    pointer_down_ = true;
                    last_device_ = InputDevice::Pointer;
                    press_position_ = e.position;
                }
                if (!e.down && pointer_held_) pointer_up_ = true;
                pointer_held_ = e.down;
                break;
            case Event::PointerMove:
                pointer_position_ = e.position;
                break;
            case Event::AxisEvent:
                axes_[static_cast<size_t>(e.axis)] = e.position.x;
                if (std::abs(e.position.x) > 0.1f) last_device_ = InputDevice::Pad;
                break;
        }
    }
    // Swapped, not copied: a recorder reads them, and the queue keeps its room.
    applied_.swap(queued_);
    // After the swap this holds the previous frame's events, which would be applied again if they
    // stayed.
    queued_.clear();
}

}  // namespace engine
