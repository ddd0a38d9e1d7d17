#pragma once
// Draws the UI widgets of the scenes.
// Needs: the run's Ui (its screen rectangles, the same ones that hit testing uses), a Canvas
// begun at the drawing size; it draws through the UI kit (ui_kit.hpp).
// Gives: every active canvas by sort order (hierarchy order for ties), and inside one every
// active object in hierarchy order (later on top), in the kit's look: a button's Image as a
// face with its lip (the style its UiLook names, or takes from the image's colour; without a
// UiLook, the image's own colour), its labels in the style's ink; any other Image as a panel
// with rounded corners, an outline and a shadow, or as its UiLook's picture (a coin, a star)
// instead of a block; a UiLook's icon beside, above or in place of its label; a ladder of
// cards (the daily rewards: style "ladder") as claimed, today's and later ones; its Slider
// (track, fill and knob) and its Text in the display or the text face, made smaller where it
// would not fit its box but never under 12 px, light text with a dark outline; and what the
// layers above draw for their own kinds (UiPainter::Hooks: the HUD's way-finding parts, the
// driving controls). A button held down by the pointer sits down on its lip and shrinks to
// 95 %; a widget whose own local scale is not 1 (a pulse, a tween) is drawn that much larger
// about its centre. A backdrop that fills the safe area fills the whole window (the banners
// are drawn over it). Modal dialogs: the waiting ones are not drawn; the shown one comes last,
// over the dimmed screen, easing in over kEaseSeconds of real time. The keyboard focus is a
// thick ring, dark outside and light inside, that reads on any button colour. Coins flying to
// a counter (engine/coin_flight.hpp) are drawn last, over everything.

#include <SDL.h>

#include <functional>
#include <optional>
#include <vector>

#include "engine/runtime.hpp"
#include "engine/widgets.hpp"
#include "render/canvas.hpp"
#include "render/text_atlas.hpp"
#include "render/ui_kit.hpp"

namespace engine {
class CoinFlight;
class UiLook;
}  // namespace engine

namespace render {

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

    // What a layer above does for objects of its own kinds (the renderer sees the engine only).
    struct Hooks {
        // Leave the object and its children out this frame (driving controls not in use).
        std::function<bool(const engine::Object&)> skip;
        // Change the colour its image is drawn in (a held pedal: solid).
        std::function<void(const engine::Object&, engine::Color&)> image_color;
        // Draw more after the object's own widgets and before its children, in its window box
        // (y down), with the canvas's scale.
        std::function<void(engine::Object&, SDL_FRect box, float scale, float window_h)> extra;
    };

    explicit UiPainter(Canvas& canvas, UiKit::LogFn log = {})
        : canvas_(canvas), kit_(canvas, std::move(log)) {}
    void set_hooks(Hooks hooks) { hooks_ = std::move(hooks); }
    void draw(engine::Runtime& rt);
    UiKit& kit() { return kit_; }  // for the layers above, drawing their own kinds in its look

  private:
    void draw_object(engine::Runtime& rt, engine::Object& o, float scale, float window_h,
                     Squeeze squeeze);
    void fill(SDL_FRect r, engine::Color c);
    enum class Rung { Claimed, Today, Later };
    static Rung rung_of(const engine::Object& o, const engine::Button& button);
    static StyleColors rung_colors(Rung rung);
    void draw_sprite_icon(const engine::Image& image, SDL_FRect r, engine::Color c);
    static engine::Color picture_color(engine::Color c);
    void draw_label(const engine::Text& text, SDL_FRect r, float k);
    // Draws the object's icon with its label; answers the label it drew (none drawn twice).
    const engine::Text* draw_icon_and_label(engine::Runtime& rt, engine::Object& o,
                                            const engine::UiLook& look, SDL_FRect r, float k);
    // Round the button's face, following its corners.
    void ring(SDL_FRect r, float thickness, float radius);

    Canvas& canvas_;
    UiKit kit_;
    Hooks hooks_;
    // While a button's subtree is drawn: the ink of its style, for its labels and icons.
    std::optional<engine::Color> ink_;
    // A label already drawn with its icon this frame, left out when its own object comes.
    const engine::Text* done_text_ = nullptr;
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
    std::vector<const engine::CoinFlight*> flights_;  // met while drawing this frame
};

}  // namespace render
