#pragma once
// A camera for the 3D pass: view and projection matrices and the eye, made from an engine
// camera, a pose (the camera rig's), or an overhead look at a point. The engine's world is
// left-handed as seen from above (x east, z north, y up) and cameras look along their local
// +z; GL's eye space looks along -z, so the view matrix mirrors z.

#include <span>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "render/camera_pull_in.hpp"

namespace render {

struct View {
    glm::mat4 view{1.0f};
    glm::mat4 projection{1.0f};
    glm::vec3 eye{0, 0, 0};
    glm::vec3 forward{0, 0, 1};
    float far_clip = 300;

    glm::mat4 view_projection() const { return projection * view; }
    // A world point to drawing pixels (y down) and its depth, or none when behind the eye.
    bool project(glm::vec3 world, glm::vec2 size, glm::vec2& pixel) const;
};

// `fov` vertical, in degrees; `aspect` width over height.
View view_from_pose(glm::vec3 position, glm::quat rotation, float fov, float near_clip,
                    float far_clip, float aspect);
// From `eye` towards `target`, upright.
View look_at_view(glm::vec3 eye, glm::vec3 target, float fov, float near_clip, float far_clip,
                  float aspect);
// About 40 m above `target`, looking down at 60 degrees from the south, north up; higher where
// a building of `solids` stands under the eye or close by, so that the eye stays 6 m above
// its roof (never inside a tower, seeing only its roof).
View overhead_view(glm::vec3 target, float aspect, float far_clip,
                   std::span<const SolidBox> solids = {});

}  // namespace render
