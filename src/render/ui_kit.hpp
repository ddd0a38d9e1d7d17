#pragma once
// The UI kit: the one look every screen is drawn in. Panels with rounded corners, a thin
// outline and a soft shadow; buttons with a face, a darker lip under it and a pressed state;
// a few styles instead of colours per screen; a bold display face for titles and numbers and
// a plain face for text; the icons of icons.hpp, and a drawn coin.
// Needs: a Canvas begun at the drawing size and its GL context for the kit's whole life;
// TTF_Init done; the fonts of Debian's fonts-league-spartan, fonts-inter,
// fonts-material-design-icons-iconfont and fonts-fork-awesome (a missing one is a log line and
// no text of that face).
// Sizes are window pixels; `k` is the canvas's scale (window pixels per canvas pixel), so
// corners, outlines and lips grow with the window. Text is never drawn under kSmallestText.

#include <SDL.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/color.hpp"
#include "render/canvas.hpp"
#include "render/text_atlas.hpp"

namespace render {

inline constexpr const char* kDisplayFont =
    "/usr/share/fonts/opentype/league-spartan/LeagueSpartan-Bold.otf";
inline constexpr const char* kTextFont = "/usr/share/fonts/opentype/inter/Inter-SemiBold.otf";
inline constexpr const char* kIconFont =
    "/usr/share/fonts/truetype/material-design-icons-iconfont/MaterialIcons-Regular.ttf";
inline constexpr const char* kBrandFont =
    "/usr/share/fonts/truetype/fork-awesome/forkawesome-webfont.ttf";

enum class UiStyle { Primary, Secondary, Danger, Locked, Hud };
enum class PanelStyle { Light, Dark, Danger };

struct StyleColors {
    engine::Color face, lip, ink;
};

// The colours of a style: primary the drop-off orange, secondary a deep blue, danger the
// fail red, locked a grey, hud the dark HUD backdrop; ink is the label's colour on the face.
StyleColors style_colors(UiStyle style);
std::optional<UiStyle> button_style_named(std::string_view name);
std::optional<PanelStyle> panel_style_named(std::string_view name);
// A button's style from the colour its image has when its look names none: reds are danger,
// blues secondary, greys locked, anything else primary; a button that cannot be pressed is
// locked.
UiStyle button_style_for(engine::Color c, bool interactable);
// A panel's style from its image's colour: light colours the warm off-white, dark ones the
// HUD backdrop, strong reds the danger red.
PanelStyle panel_style_for(engine::Color c);
engine::Color panel_fill(PanelStyle style, float alpha);
// A face in a colour of its own (a button with no style): its lip that colour darker.
StyleColors own_colors(engine::Color face);
engine::Color ink_on_face(engine::Color face);

// Which face a label is set in: the display face for titles, numbers and the countdown, the
// text face for the rest.
enum class Face { Display, Text };
Face face_for(std::string_view text, int canvas_pixels);

class UiKit {
  public:
    using LogFn = std::function<void(std::string_view)>;
    static constexpr int kSmallestText = 12;  // window pixels

    UiKit(Canvas& canvas, LogFn log);

    Canvas& canvas() { return canvas_; }
    TextAtlas& atlas(Face face) { return face == Face::Display ? display_ : text_; }

    // Shapes.
    void rounded(SDL_FRect r, float radius, engine::Color c);
    void circle(float cx, float cy, float radius, engine::Color c);
    // A band `thickness` wide round the outside of the rounded rectangle `r` (a focus ring).
    void band(SDL_FRect r, float radius, float thickness, engine::Color c);
    // A soft shadow under `r`: layers of translucent rounded rectangles, `depth` pixels down.
    void shadow(SDL_FRect r, float radius, float depth, float alpha);

    // The corner radius of a panel or a button of that box.
    static float radius_of(SDL_FRect r, float k);

    // A panel in `fill` (a style's panel_fill(), or the image's own colour).
    void panel(SDL_FRect r, float k, engine::Color fill);
    // The face of a button: the lip under it (gone while pressed: the face sits down on it).
    void button(SDL_FRect r, float k, const StyleColors& colors, float alpha, bool pressed);

    // An icon fitted to `box` (centred, as large as its shorter side times `fill`); false for
    // a name the set lacks.
    bool icon(std::string_view name, SDL_FRect box, engine::Color c, float fill = 1);
    void coin(SDL_FRect box);

    // A label in its face at `pixels` (never under kSmallestText), fitted to the box.
    void label(std::string_view text, Face face, int pixels, engine::Color c, SDL_FRect box,
               TextAlign align);
    // The size a label is drawn at, and the width it takes there.
    int label_size(std::string_view text, Face face, int pixels, SDL_FRect box);
    float label_width(std::string_view text, Face face, int pixels, float wrap);

  private:
    Canvas& canvas_;
    TextAtlas display_;
    TextAtlas text_;
    TextAtlas icons_;
    TextAtlas brands_;
};

}  // namespace render
