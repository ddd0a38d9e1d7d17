#pragma once
// A 3D stage (the vehicle turntable, the driver carousel) seen through its camera.
// Needs: the active main camera (engine::Camera::find_main) and the visible Shapes.
// Gives: each shape as a solid seen in perspective, far ones first: a box is the block of its
// footprint and height, a circle the cylinder of its diameters and height; the silhouette is the
// convex hull of the solid's corners projected on the window, and the faces turned to the
// camera are shaded by how they face the light from above (a solid is convex, so they never
// overlap each other).
// How: corners go to camera space by the camera's inverse rotation, then to the window by the
// vertical field of view and the window's aspect; anything behind the near plane is left out.

#include <optional>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/camera.hpp"
#include "engine/shape.hpp"
#include "engine/world.hpp"

namespace app {

struct StageCamera {
    glm::vec3 position{0, 0, 0};
    glm::quat rotation{1, 0, 0, 0};
    float field_of_view = 60;  // degrees, vertical
    float near_clip = 0.3f;
    glm::vec2 window{1280, 720};

    static StageCamera of(const engine::Camera& camera, glm::vec2 window);
    // Window pixels (y down) and the depth along the view, or none behind the near plane.
    std::optional<glm::vec3> project(glm::vec3 world) const;
};

struct StageFace {
    std::vector<glm::vec2> points;  // window pixels, convex, in order
    float shade = 1;                // 1 for a top, less for sides: light from above
};

struct StagePolygon {
    const engine::Shape* shape;
    float depth;                   // of the shape's centre, for drawing far ones first
    std::vector<glm::vec2> hull;   // the whole silhouette: window pixels, convex, in order
    std::vector<StageFace> faces;  // the faces turned to the camera, drawn over the silhouette
};

// Every visible shape in front of the camera, far ones first.
std::vector<StagePolygon> stage_polygons(const engine::World& world, const StageCamera& camera);

}  // namespace app
