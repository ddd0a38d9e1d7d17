#pragma once
// Keeps a chase camera from standing inside or behind a building: the eye moves along the line
// to what it looks at until no solid box stands between them.
// Needs: the boxes of the tall solids (world metres, axis-aligned, lo <= hi on every axis).
// How: a slab test of the segment focus -> eye against each box gives the fraction of the way
// at which it first enters one; the eye stops 0.4 m short of the nearest such wall, and never
// comes closer than a tenth of the way, so the view does not collapse onto the car. A box that
// holds the focus itself (the vehicle's own body, a zone's light column) is never in the way.

#include <span>

#include <glm/vec3.hpp>

namespace render {

struct SolidBox {
    glm::vec3 lo, hi;
};

glm::vec3 pull_in(glm::vec3 focus, glm::vec3 eye, std::span<const SolidBox> solids);

}  // namespace render
