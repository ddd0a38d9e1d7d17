#pragma once
// Draws the UI widgets of the scenes.
// Needs: the run's Ui (its screen rectangles, the same ones that hit testing uses), an SDL
// renderer the size of the window, a TextRenderer.
// Gives: every active canvas by sort order (hierarchy order for ties), and inside one every
// active object in hierarchy order (later on top): its Image (colour times sprite colour,
// the sprite's icon, the filled fraction), its Slider (track, fill and handle) and its Text.
// A button that is not interactable is drawn dimmed.

#include <SDL.h>

#include "app/text_renderer.hpp"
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

class UiPainter {
  public:
    UiPainter(SDL_Renderer* renderer, TextRenderer& text) : renderer_(renderer), text_(text) {}
    void draw(engine::Runtime& rt);

  private:
    void draw_object(engine::Runtime& rt, engine::Object& o, float scale, float window_h);
    void fill(SDL_FRect r, engine::Color c);

    SDL_Renderer* renderer_;
    TextRenderer& text_;
};

}  // namespace app
