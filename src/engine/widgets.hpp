#pragma once
// UI widgets. Each widget object may carry a UiRect placing it inside its parent's rectangle
// (anchors as fractions of the parent, offsets in canvas pixels); a Canvas root fills the
// screen's safe area (ui_layout.hpp) and scales canvas pixels to screen pixels so that its
// reference size fits that area. Drawing order is hierarchy order: later is on top.

#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/asset.hpp"
#include "engine/color.hpp"
#include "engine/component.hpp"
#include "engine/value.hpp"

namespace engine {

struct ScreenRect {
    float x = 0, y = 0, w = 0, h = 0;  // screen pixels, y from the bottom edge
    bool contains(glm::vec2 p) const {
        return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h;
    }
};

class Canvas : public Component {
  public:
    glm::vec2 reference_resolution{1920, 1080};
    int sort_order = 0;
};

class UiRect : public Component {
  public:
    glm::vec2 anchor_min{0, 0};
    glm::vec2 anchor_max{1, 1};
    glm::vec2 offset_min{0, 0};  // canvas pixels from the anchored corner
    glm::vec2 offset_max{0, 0};
};

class Text : public Component {
  public:
    std::string text;
    Color color{0, 0, 0, 1};
    int font_size = 32;
    std::string alignment = "center";  // "left", "center", "right"
};

class Image : public Component {
  public:
    Color color;
    std::shared_ptr<Sprite> sprite;
    float fill_amount = 1;  // 0..1 of the image drawn, for fill indicators
    bool filled = false;    // draws only fill_amount of it
    bool raycast_target = true;
};

// Calls every binding in order; a binding whose target is gone, or whose operation fails,
// is logged and skipped.
void invoke_calls(const std::vector<Call>& calls);
void invoke_call(const Call& call);

class Button : public Component {
  public:
    bool interactable = true;
    std::vector<Call> on_click;
    void press() { invoke_calls(on_click); }
};

// A modal dialog. Among the active dialogs only one is shown and takes the pointer and the
// keys, over the dimmed screen: the one of highest priority, ties to the later in drawing
// order; the others wait unseen until it closes. The game's logic decides which are active.
class Dialog : public Component {
  public:
    int priority = 0;
    // The button the keyboard focus starts on: a path of child names below the dialog
    // ("Panel/NextButton"); empty: the first button a press could reach.
    std::string main_button;
};

class Slider : public Component {
  public:
    float value = 0;
    float min_value = 0;
    float max_value = 1;
    bool interactable = true;
    std::vector<Call> on_value_changed;
    // Sets the value (clamped) and raises the change bindings when it changed.
    void set_value(float v);
};

}  // namespace engine
