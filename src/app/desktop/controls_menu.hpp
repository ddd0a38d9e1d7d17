#pragma once
// What the Controls screen does with the player's presses: a table of every action's two keys
// and two pad buttons, and under it the reset to defaults.
// Needs: the bindings in force; the window's key and pad events while the screen is open.
// Gives: a chosen cell (the arrows, the d-pad, a click through select()), a change started with
// Return (or the pad's A) that the next key (in a key's cell) or button (in a button's cell)
// ends, Delete emptying the cell, the refusal of a key another action holds shown as the note
// (and the bindings unchanged), the reset, and Escape (or B) to cancel a change or close.
// How: every key and pad event is the screen's while it is open, so that the game does not
// drive under it; the window hands the changed bindings to its input.

#include <SDL.h>

#include <string>

#include "app/desktop/control_bindings.hpp"

namespace app {

class ControlsMenu {
  public:
    static constexpr int kColumns = 2 * kSlots;  // the keys, then the buttons
    static constexpr int kResetRow = kActionCount;
    static constexpr int kRows = kActionCount + 1;

    explicit ControlsMenu(ControlBindings bindings) : bindings_(bindings) {}

    bool is_open() const { return open_; }
    void open();
    void close() { open_ = waiting_ = false; }
    // Answers whether the event was the screen's.
    bool handle(const SDL_Event& event);

    const ControlBindings& bindings() const { return bindings_; }
    // True once after the bindings changed.
    bool take_changed() {
        const bool c = changed_;
        changed_ = false;
        return c;
    }

    int row() const { return row_; }
    int column() const { return column_; }
    static bool key_column(int column) { return column < kSlots; }
    bool waiting() const { return waiting_; }
    // The last refusal ("W: taken by Throttle") or what was done ("Reset to defaults").
    const std::string& note() const { return note_; }
    // The action the last refused key or button belongs to, to mark its row; none.
    std::optional<Action> taken_by() const { return taken_by_; }

    void select(int row, int column);
    void press();  // Return on the chosen cell

  private:
    void move(int rows, int columns);
    void finish(const std::optional<Refusal>& refused, const std::string& name);

    ControlBindings bindings_;
    bool open_ = false, waiting_ = false, changed_ = false;
    int row_ = 0, column_ = 0;
    std::string note_;
    std::optional<Action> taken_by_;
};

}  // namespace app
