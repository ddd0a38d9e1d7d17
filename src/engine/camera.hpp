#pragma once
// A camera: a position and rotation (its object's) and a perspective projection, so that a
// screen point becomes a world ray. It looks along its object's forward axis (+z), with +y up;
// the field of view is vertical, in degrees, and the aspect ratio is the screen's.

#include <optional>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/component.hpp"

namespace engine {

struct Ray {
    glm::vec3 origin{0, 0, 0};
    glm::vec3 direction{0, 0, 1};  // unit length
};

class Camera : public Component {
  public:
    float field_of_view = 60;  // degrees, vertical
    float near_clip = 0.3f;    // world units
    float far_clip = 1000;
    bool main = false;  // the camera that main() answers when several are active

    // The ray from the camera through a screen pixel (y from the bottom edge) on a screen of
    // `screen` pixels; starts on the near plane.
    Ray screen_point_to_ray(glm::vec2 pixel, glm::vec2 screen) const;
    // Same, on the running game's screen.
    Ray screen_point_to_ray(glm::vec2 pixel) const;

    // The first active camera marked main, else the first active camera on an object tagged
    // "MainCamera", else none.
    static Camera* find_main();
};

}  // namespace engine
