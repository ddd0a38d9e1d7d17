#pragma once
// Pointer routing for the widgets of one run.
// Needs: the input's pointer, the screen size, the widgets' rectangles.
// Gives: a press and release on the same button clicks it; a press on a slider drags its
// value; whether the pointer is over a widget. The widget hit is the topmost raycast target
// (an image or a button) under the pointer; it clicks the nearest button at or above it when
// that button is interactable. Keyboard: Tab moves the focus to the next button a press could
// reach (active, interactable, not covered at its centre), in drawing order; Return presses the
// focused one (or, with none focused, focuses the first).

#include <functional>
#include <optional>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/object.hpp"
#include "engine/widgets.hpp"

namespace engine {

class Runtime;

class Ui {
  public:
    explicit Ui(Runtime& rt);

    void dispatch_pointer();
    // Screen pixels; default the device's display resolution.
    glm::vec2 screen_size() const;
    void set_screen_size(std::function<glm::vec2()> fn) { screen_size_ = std::move(fn); }

    std::optional<ScreenRect> rect_of(const Object& o) const;  // none outside any canvas
    Object* hit(glm::vec2 point) const;                        // topmost raycast target
    Button* focused() const { return focused_.get(); }  // for the window's focus ring
    // The active canvases that fill the screen (the outermost canvas of each UI tree, root or
    // not), by sort order, ties in hierarchy order: later is drawn on top.
    std::vector<Object*> screen_canvases() const;

  private:
    Runtime& rt_;
    std::function<glm::vec2()> screen_size_;
    ComponentRef<Button> pressed_;
    ComponentRef<Slider> dragging_;
    ComponentRef<Button> focused_;

    void dispatch_keys();
    bool reachable(Button& b) const;
    std::vector<Button*> reachable_buttons() const;
};

}  // namespace engine
