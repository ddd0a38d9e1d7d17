#pragma once
// Draws the HUD's way-finding parts from their state (platform/hud_guide.hpp) in the boxes the
// UI layout gives them: the arrow with its distance, and the minimap.
// Needs: the window's Canvas and TextAtlas outliving the painter; window boxes (y down) and
// the canvas's scale (window pixels per reference pixel) for line widths and text sizes.
// Gives: translucent pictures that leave the road readable underneath; nothing for a state
// that is not shown.

#include <SDL.h>

#include <optional>
#include <vector>

#include "platform/hud_guide.hpp"
#include "render/canvas.hpp"
#include "render/text_atlas.hpp"

namespace app {

class HudPainter {
  public:
    HudPainter(render::Canvas& canvas, render::TextAtlas& text) : canvas_(canvas), text_(text) {}

    // A round badge on the box's left with the arrow at the guide's angle, the distance beside.
    // `view_turns`: the view in the window turns with the car (a chase camera).
    void draw_guide(const engine::HudGuide& guide, SDL_FRect box, float scale, bool view_turns);
    // The map in the box: roads, the way to the target, traffic, wanted places (pinned to the
    // edge when beyond it), the vehicle's arrow in the middle; "N" marks north when the map
    // turns.
    void draw_minimap(const engine::HudMap& map, SDL_FRect box, float scale);

    // The round badge the way-finding arrow was last drawn in (window pixels), for reading the
    // arrow back from a picture; none until an arrow is drawn, and again after a guide that is
    // not shown.
    struct Badge {
        glm::vec2 centre;
        float radius;
    };
    const std::optional<Badge>& arrow_badge() const { return badge_; }
    static constexpr engine::Color kArrowFill{1, 0.62f, 0.1f, 1};

    // The stick of pointer driving: a ring of `reach` pixels round the press and the knob at
    // `pull` (-1..1, y down) of it.
    void draw_pointer_stick(glm::vec2 centre, float reach, glm::vec2 pull);

  private:
    void polygon(const std::vector<glm::vec2>& convex, engine::Color c);
    void line(glm::vec2 a, glm::vec2 b, float width, engine::Color c);
    void disc(glm::vec2 centre, float radius, engine::Color c);
    // An arrow pointing at compass `degrees` (0 up the screen), its tip `size` pixels from
    // `centre`, in colour `c` inside a dark rim `outline` pixels wide.
    void arrow(glm::vec2 centre, float size, float degrees, engine::Color c, float outline);
    // The convex polygon with every edge moved out by `by` pixels.
    static std::vector<glm::vec2> grown(const std::vector<glm::vec2>& convex, float by);

    render::Canvas& canvas_;
    render::TextAtlas& text_;
    std::optional<Badge> badge_;
};

}  // namespace app
