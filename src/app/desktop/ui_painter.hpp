#pragma once
// Draws the UI widgets of the scenes.
// Needs: the run's Ui (its screen rectangles, the same ones that hit testing uses), an SDL
// renderer the size of the window, a TextRenderer.
// Gives: every active canvas by sort order (hierarchy order for ties), and inside one every
// active object in hierarchy order (later on top): its Image (colour times sprite colour,
// the sprite's icon, the filled fraction), its Slider (track, fill and handle) and its Text,
// made smaller where it would not fit its box, and the HUD's way-finding parts (hud_painter.hpp).
// The on-screen driving controls show only while the pointer is the device in use, solid while
// held; pointer driving shows its stick under the finger. A button that is not interactable is
// drawn dimmed; one held down by the pointer shrinks to 95 %; a widget whose own local scale is
// not 1 (a pulse, a tween) is drawn that much larger about its centre. A
// backdrop that fills the safe area fills the whole window (the banners are drawn over it). Modal
// dialogs: the waiting ones are not drawn; the shown one comes last, over the dimmed screen, easing
// in over kEaseSeconds of real time. The keyboard focus is a thick ring, dark outside and light
// inside, that reads on any button colour.

#include <SDL.h>

#include "app/desktop/hud_painter.hpp"
#include "app/desktop/text_renderer.hpp"
#include "engine/runtime.hpp"
#include "engine/widgets.hpp"

namespace app {

// A widget rectangle (y up from the bottom) in window pixels (y down from the top).
inline SDL_FRect window_rect(const engine::ScreenRect& r, float window_height) {
    return {r.x, window_height - (r.y + r.h), r.w, r.h};
}

// What a non-interactable button does to its image's colour.
engine::Color dimmed(engine::Color c);
// Black or white, whichever reads on that colour (icons on sprites).
engine::Color ink_on(engine::Color background);

// Window rectangles seen through a uniform scaling: x' = offset + k x.
struct Squeeze {
    float k = 1;
    float ox = 0, oy = 0;
    SDL_FRect apply(SDL_FRect r) const { return {ox + k * r.x, oy + k * r.y, k * r.w, k * r.h}; }
    // This one, then a scaling by `f` about the point `c` (window pixels, after this one).
    Squeeze then_about(float cx, float cy, float f) const {
        return {k * f, (1 - f) * cx + f * ox, (1 - f) * cy + f * oy};
    }
};

class UiPainter {
  public:
    static constexpr double kEaseSeconds = 0.15;
    static constexpr float kPressedScale = 0.95f;

    UiPainter(SDL_Renderer* renderer, TextRenderer& text)
        : renderer_(renderer), text_(text), hud_(renderer, text) {}
    void draw(engine::Runtime& rt);

  private:
    void draw_object(engine::Runtime& rt, engine::Object& o, float scale, float window_h,
                     Squeeze squeeze);
    void fill(SDL_FRect r, engine::Color c);
    void ring(SDL_FRect r, float thickness);

    SDL_Renderer* renderer_;
    TextRenderer& text_;
    HudPainter hud_;
    glm::vec2 window_{0, 0};
    engine::ScreenRect safe_{};
    // The dialog shown at the last frame and since when (real seconds): a new one eases in.
    engine::ObjectRef shown_;
    double shown_since_ = 0;
    bool drawn_before_ = false;  // a first picture shows its dialog as it stands
    // For the frame being drawn: the focus, the pressed button, the dialog being drawn.
    const engine::Button* focus_ = nullptr;
    const engine::Button* pressed_ = nullptr;
    const engine::Object* drawing_dialog_ = nullptr;
};

}  // namespace app
