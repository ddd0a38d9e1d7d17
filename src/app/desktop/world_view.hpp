#pragma once
// The world seen from above.
// Needs: the live objects with a Shape, the object tagged "Player", the window size.
// Gives: a camera centred on the active player (or the world origin), world x to the right
// and world z up the screen; each shape's outline in window pixels (y down), in drawing order.
// How: a shape's outline is made in the object's local x-z plane (a box's four corners, an
// ellipse's points) and taken through the object's transform, so parents, scale and a turn
// about y all apply; shapes are drawn by layer, then in hierarchy order.

#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/shape.hpp"
#include "engine/world.hpp"

namespace app {

struct TopDownCamera {
    glm::vec2 centre{0, 0};  // world x, z at the middle of the window
    float pixels_per_unit = 18;
    glm::vec2 window{1280, 720};  // pixels
    glm::vec2 shake{0, 0};        // pixels added to every point

    glm::vec2 to_window(glm::vec3 world) const {
        return {window.x / 2 + (world.x - centre.x) * pixels_per_unit + shake.x,
                window.y / 2 - (world.z - centre.y) * pixels_per_unit + shake.y};
    }
};

// World units from the bottom to the top of the window.
inline constexpr float kViewHeightUnits = 40;

// Centred on the first active object tagged "Player", else on the origin.
TopDownCamera follow_player(const engine::World& world, glm::vec2 window);

// Points in the x-z plane of the world, in order round the shape (convex).
std::vector<glm::vec3> shape_outline(const engine::Shape& shape);

// Every shape that is drawn this frame: enabled, its object active and not being destroyed;
// sorted by layer, hierarchy order within a layer.
std::vector<const engine::Shape*> visible_shapes(const engine::World& world);

}  // namespace app
