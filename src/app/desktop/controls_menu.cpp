/*
 * Turns key and pad events into moves over a grid of cells and into edits of the bindings. With no
 * change pending, handle() moves the choice, empties a cell, closes, or starts a change through
 * press(). With one pending, the next fitting press goes to bind_key or bind_button, and finish()
 * turns the answer into the note, the marked action and the changed flag.
 */
#include "app/desktop/controls_menu.hpp"

#include <algorithm>

namespace app {

void ControlsMenu::open() {
    open_ = true;
    waiting_ = false;
    note_.clear();
    taken_by_.reset();
}

// Drops a pending change, so a caller that wants to start one must call select() first and press()
// after it.
void ControlsMenu::select(int row, int column) {
    row_ = std::clamp(row, 0, kRows - 1);
    column_ = std::clamp(column, 0, kColumns - 1);
    waiting_ = false;
}

// Wraps at the edges. Adding the size before the remainder keeps a step of -1 from going negative:
// up from row 0 is (0 - 1 + 10) % 10 = 9, the reset row.
void ControlsMenu::move(int rows, int columns) {
    row_ = (row_ + rows + kRows) % kRows;
    column_ = (column_ + columns + kColumns) % kColumns;
}

void ControlsMenu::press() {
    // The reset acts at once and never waits, so waiting_ is only ever set on an action's row.
    if (row_ == kResetRow) {
        bindings_.reset();
        changed_ = true;
        note_ = "Reset to defaults";
        taken_by_.reset();
        return;
    }
    waiting_ = true;
    note_.clear();
    taken_by_.reset();
}

// A refusal leaves changed_ alone, so an earlier change not yet taken is still reported.
void ControlsMenu::finish(const std::optional<Refusal>& refused, const std::string& name) {
    waiting_ = false;
    if (refused) {
        note_ = name + ": " + refused->text();
        taken_by_ = refused->taken_by;
        return;
    }
    note_.clear();
    taken_by_.reset();
    changed_ = true;
}

bool ControlsMenu::handle(const SDL_Event& e) {
    if (!open_) return false;
    // The reset row is one past the last action. The clamp keeps the cast on a real action there,
    // and the paths that use it stay off that row.
    const auto action = static_cast<Action>(std::min(row_, kActionCount - 1));
    const int slot = column_ % kSlots;
    switch (e.type) {
        case SDL_KEYDOWN: {
            // Without this, holding the Return that started a change would send its own repeat as
            // the new key.
            if (e.key.repeat) return true;
            const SDL_Scancode key = e.key.keysym.scancode;
            if (waiting_) {
                // Tested before binding, so Escape always cancels. Any other key pressed while a
                // button's cell waits is swallowed and the wait goes on.
                if (key == SDL_SCANCODE_ESCAPE) {
                    waiting_ = false;
                } else if (key_column(column_)) {
                    finish(bindings_.bind_key(action, slot, key), key_label(key));
                }
                return true;
            }
            switch (key) {
                case SDL_SCANCODE_ESCAPE:
                case SDL_SCANCODE_F1:
                    close();
                    break;
                case SDL_SCANCODE_UP:
                    move(-1, 0);
                    break;
                case SDL_SCANCODE_DOWN:
                    move(1, 0);
                    break;
                case SDL_SCANCODE_LEFT:
                    move(0, -1);
                    break;
                case SDL_SCANCODE_RIGHT:
                case SDL_SCANCODE_TAB:
                    move(0, 1);
                    break;
                case SDL_SCANCODE_RETURN:
                case SDL_SCANCODE_KP_ENTER:
                case SDL_SCANCODE_SPACE:
                    press();
                    break;
                case SDL_SCANCODE_DELETE:
                case SDL_SCANCODE_BACKSPACE:
                    // Here the clamped action is Screenshot, which Delete would otherwise empty.
                    if (row_ == kResetRow) break;
                    if (key_column(column_))
                        finish(bindings_.bind_key(action, slot, SDL_SCANCODE_UNKNOWN), "");
                    else
                        finish(bindings_.bind_button(action, slot, SDL_CONTROLLER_BUTTON_INVALID),
                               "");
                    break;
                default:
                    break;
            }
            return true;
        }
        case SDL_KEYUP:
            return true;
        case SDL_CONTROLLERBUTTONDOWN: {
            const auto button = static_cast<SDL_GameControllerButton>(e.cbutton.button);
            if (waiting_) {
                // B cancels in a key's cell too, so a player holding only the pad can leave it.
                if (button == SDL_CONTROLLER_BUTTON_B)
                    waiting_ = false;
                else if (!key_column(column_))
                    finish(bindings_.bind_button(action, slot, button), button_label(button));
                return true;
            }
            switch (button) {
                case SDL_CONTROLLER_BUTTON_B:
                    close();
                    break;
                case SDL_CONTROLLER_BUTTON_DPAD_UP:
                    move(-1, 0);
                    break;
                case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
                    move(1, 0);
                    break;
                case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
                    move(0, -1);
                    break;
                case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
                    move(0, 1);
                    break;
                case SDL_CONTROLLER_BUTTON_A:
                    press();
                    break;
                default:
                    break;
            }
            return true;
        }
        // SDL reports sticks and triggers as axis motion, so they are swallowed and cannot fill a
        // waiting cell.
        case SDL_CONTROLLERBUTTONUP:
        case SDL_CONTROLLERAXISMOTION:
            return true;
        default:
            return false;
    }
}

}  // namespace app
