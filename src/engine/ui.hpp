#pragma once
// Pointer and keyboard routing for the widgets of one run.
// Needs: the input's pointer and keys, the screen size, the rectangles banners take on it, the
// widgets' rectangles.
// Gives: a press and release on the same button clicks it; a press on a slider drags its
// value; whether the pointer is over a widget. The widget hit is the topmost raycast target
// (an image or a button) under the pointer; it clicks the nearest button at or above it when
// that button is interactable. While a modal dialog is shown (widgets.hpp, Dialog) only it
// takes the pointer: elsewhere the dimmed screen swallows it. Keyboard: Tab moves the focus to
// the next button a press could reach (active, interactable, not covered at its centre), in
// drawing order, Shift+Tab to the previous one; inside a dialog the arrows move it to the
// nearest button that way, pressable or not (a card not due yet can be looked at, and Return
// on it does nothing), and it starts on the dialog's main button; Return presses the focused
// one (or, with none focused, focuses the first).
// Layout: every screen canvas fills the safe area that the banners leave (ui_layout.hpp); the
// safe area and the scale are worked out once a frame (begin_frame) or when first asked.

#include <cstdint>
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

    // Forgets the layout of the previous frame: the window or the banners may have changed.
    void begin_frame() { layouts_.clear(); }
    void dispatch_pointer();
    // Screen pixels; default the device's display resolution.
    glm::vec2 screen_size() const;
    void set_screen_size(std::function<glm::vec2()> fn) { screen_size_ = std::move(fn); }
    // The rectangles banners take on screen (screen pixels, y up); the UI keeps clear of them.
    void set_obstacles(std::function<std::vector<ScreenRect>()> fn) { obstacles_ = std::move(fn); }
    std::vector<ScreenRect> obstacles() const;

    std::optional<ScreenRect> rect_of(const Object& o) const;  // none outside any canvas
    // Canvas pixels to screen pixels for the widgets of `o`'s screen canvas (1 outside any).
    float scale_of(const Object& o) const;
    // The area a screen canvas with that reference size fills.
    ScreenRect safe_area(glm::vec2 reference = {1920, 1080}) const;
    Object* hit(glm::vec2 point) const;  // topmost raycast target
    // The keyboard focus, for the focus ring: inside the shown dialog, if there is one.
    Button* focused() const;
    Button* pressed() const { return pressed_.get(); }  // held down by the pointer
    // The active canvases that fill the screen (the outermost canvas of each UI tree, root or
    // not), by sort order, ties in hierarchy order: later is drawn on top.
    std::vector<Object*> screen_canvases() const;
    // The dialog shown, or none: of the active dialogs, the one of highest priority, ties to
    // the last in drawing order.
    Object* shown_dialog() const;
    // Whether `o` is an active dialog that waits behind the shown one (and is not drawn).
    bool waiting_dialog(const Object& o) const;
    // The buttons a press could reach, in drawing order.
    std::vector<Button*> reachable_buttons() const;
    bool reachable(Button& b) const;
    // The same, pressable or not: active and not covered at their centre. Inside a dialog the
    // arrows move among these, so that they walk a row of cards past one that is not due yet.
    std::vector<Button*> buttons_in_sight() const;
    bool in_sight(Button& b) const;

  private:
    struct Layout {
        glm::vec2 reference;
        ScreenRect area;
        float scale;
    };
    const Layout& layout(glm::vec2 reference) const;
    Button* main_button(Object& dialog) const;
    void dispatch_keys();

    Runtime& rt_;
    std::function<glm::vec2()> screen_size_;
    std::function<std::vector<ScreenRect>()> obstacles_;
    mutable std::vector<Layout> layouts_;  // this frame's, by canvas reference size
    ComponentRef<Button> pressed_;
    ComponentRef<Slider> dragging_;
    ComponentRef<Button> focused_;
    // The last hit test: where the pointer was, on what screen with which banners, at which
    // world revision; while all stay the same, the pointer is over what it was over then.
    bool hover_known_ = false;
    glm::vec2 hover_point_{0, 0};
    glm::vec2 hover_screen_{0, 0};
    std::vector<ScreenRect> hover_obstacles_;
    uint64_t hover_revision_ = 0;
    bool over_widget_ = false;
};

}  // namespace engine
