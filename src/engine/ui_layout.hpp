#pragma once
// Where a screen's widgets may go and how large they are drawn, for hit testing and drawing
// alike.
// Needs: the screen size, the rectangles that banners take on it, a canvas's reference size.
// Gives: the safe area, the largest part of the screen the banners leave free (as the insets
// of a notch on a phone); the scale of canvas pixels, by the shorter side relative to the
// reference, so that a layout made for the reference fits the safe area at any window shape;
// the rectangle tests the layout checks use.
// How: each banner that reaches into the free area cuts it; of the four parts left beside,
// below and above the banner, the one that gives the canvas the largest scale is kept (ties:
// the larger area). A full-width top banner so leaves the area below it; a corner rectangle
// leaves the side or the band that costs the layout least.

#include <span>

#include <glm/vec2.hpp>

#include "engine/widgets.hpp"

namespace engine {

// Canvas pixels to screen pixels: the reference fits the area in both directions.
float canvas_scale(glm::vec2 area, glm::vec2 reference);

ScreenRect safe_area(const ScreenRect& screen, std::span<const ScreenRect> obstacles,
                     glm::vec2 reference);

// Both have area and share some of it (touching edges do not count).
bool overlap(const ScreenRect& a, const ScreenRect& b);
// `inner` lies inside `outer`, with `slack` pixels allowed for rounding.
bool within(const ScreenRect& inner, const ScreenRect& outer, float slack = 0.5f);

inline glm::vec2 centre_of(const ScreenRect& r) {
    return {r.x + r.w / 2, r.y + r.h / 2};
}

}  // namespace engine
