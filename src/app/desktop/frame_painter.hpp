#pragma once
// One picture of the running game, the same in the window and in a scenario's screenshot.
// Needs: an SDL renderer (a window's, or a software one on a surface) and a TextRenderer on
// it, both outliving the painter.
// Gives: the ground, the world from above around the player (or a stage through its camera),
// the UI, then the simulated ads
// on top; the ads' overlay also takes the window's clicks and keys (ads()).

#include <SDL.h>

#include <glm/vec2.hpp>

#include "app/desktop/ad_overlay.hpp"
#include "app/desktop/text_renderer.hpp"
#include "app/desktop/ui_painter.hpp"
#include "app/desktop/world_painter.hpp"

namespace app {

inline constexpr SDL_Color kGround{58, 62, 68, 255};  // asphalt, under every shape

class FramePainter {
  public:
    FramePainter(SDL_Renderer* renderer, TextRenderer& text)
        : renderer_(renderer),
          text_(text),
          world_(renderer, text),
          ui_(renderer, text),
          ads_(renderer, text) {}

    // `shake`: pixels added to the world's points; `now`: real seconds, for the ads.
    void draw(engine::Runtime& rt, glm::vec2 shake, double now);
    AdOverlay& ads() { return ads_; }

  private:
    SDL_Renderer* renderer_;
    TextRenderer& text_;
    WorldPainter world_;
    UiPainter ui_;
    AdOverlay ads_;
};

}  // namespace app
