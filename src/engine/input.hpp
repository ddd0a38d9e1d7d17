#pragma once
// Keys, pointer and a game pad's analog axes of the current frame. A front-end (the window or
// a scenario) queues key, pointer and axis events between frames; begin_frame applies them,
// so "went down this frame" is true for exactly one frame. The pointer stands for the mouse or
// one touch; positions are screen pixels with y counted from the bottom edge. A pad's buttons
// and stick arrive as keys too (marked as the pad's), so that menus work from it.
// The device that was used last (a key or pad button going down, a pointer press, an axis
// pulled past a tenth of its travel) is kept, so that the on-screen controls can be drawn only
// while the pointer drives.

#include <bitset>
#include <optional>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

namespace engine {

enum class Key {
    Escape,
    Left,
    Right,
    Up,
    Down,
    Return,
    Space,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Tab,
    Shift,  // either shift key
    Count
};

std::optional<Key> key_from_name(std::string_view name);  // "Escape", "Left", "A", ...
std::string_view key_name(Key key);                       // key_from_name's name of it

enum class InputDevice { Pointer, Keyboard, Pad };

// A pad's analog controls: the left stick across (-1 left .. 1 right) and the two triggers
// (0 .. 1).
enum class PadAxis { Steer, Throttle, Brake, Count };

class Input {
  public:
    // One queued change, as a front-end queued it.
    struct Event {
        enum Type { KeyEvent, PointerEvent, PointerMove, AxisEvent } type;
        Key key;
        bool down;
        glm::vec2 position;  // an axis's value in x
        InputDevice from = InputDevice::Pointer;
        PadAxis axis = PadAxis::Count;
    };

    // Queued by a front-end; applied at the next begin_frame, in order.
    void queue_key(Key key, bool down, InputDevice from = InputDevice::Keyboard) {
        queued_.push_back({Event::KeyEvent, key, down, {}, from});
    }
    void queue_pad_axis(PadAxis axis, float value) {
        queued_.push_back(
            {Event::AxisEvent, Key::Count, false, {value, 0}, InputDevice::Pad, axis});
    }
    void queue_pointer(glm::vec2 position, bool down) {
        queued_.push_back({Event::PointerEvent, Key::Count, down, position});
    }
    void queue_pointer_move(glm::vec2 position) {
        queued_.push_back({Event::PointerMove, Key::Count, false, position});
    }

    void begin_frame();

    bool key_down(Key k) const { return down_[index(k)]; }  // went down this frame
    bool key_up(Key k) const { return up_[index(k)]; }      // went up this frame
    bool key_held(Key k) const { return held_[index(k)]; }
    // Went down this frame while Shift was held at that moment: a quick Shift+Tab can press
    // and release both keys between two frames, and Shift is no longer held when the frame
    // begins.
    bool key_down_shifted(Key k) const { return shifted_[index(k)]; }
    bool any_key_down() const { return down_.any(); }
    float pad_axis(PadAxis a) const { return axes_[static_cast<size_t>(a)]; }
    InputDevice last_device() const { return last_device_; }

    bool pointer_down() const { return pointer_down_; }  // pressed this frame
    bool pointer_up() const { return pointer_up_; }      // released this frame
    bool pointer_held() const { return pointer_held_; }
    glm::vec2 pointer_position() const { return pointer_position_; }
    glm::vec2 pointer_press_position() const { return press_position_; }

    // Set by the widget layer each frame: the pointer is over an active widget that takes it.
    bool pointer_over_widget() const { return over_widget_; }
    void set_pointer_over_widget(bool over) { over_widget_ = over; }

    // The events the last begin_frame applied, in order: what a replay queues again before
    // the same frame. Valid until the next begin_frame.
    const std::vector<Event>& applied() const { return applied_; }

  private:
    static size_t index(Key k) { return static_cast<size_t>(k); }
    std::vector<Event> queued_, applied_;
    std::bitset<static_cast<size_t>(Key::Count)> down_, up_, held_, shifted_;
    bool pointer_down_ = false, pointer_up_ = false, pointer_held_ = false;
    bool over_widget_ = false;
    glm::vec2 pointer_position_{0, 0};
    glm::vec2 press_position_{0, 0};
    float axes_[static_cast<size_t>(PadAxis::Count)] = {};
    InputDevice last_device_ = InputDevice::Pointer;
};

}  // namespace engine
