#pragma once
// Box volumes for ray tests on 3D stages (the driver showroom's taps): a box in its object's
// local space, turned and scaled with the object.

#include <limits>
#include <optional>

#include <glm/vec3.hpp>

#include "engine/camera.hpp"
#include "engine/component.hpp"

namespace engine {

class Object;

class BoxVolume : public Component {
  public:
    glm::vec3 center{0, 0, 0};  // local space
    glm::vec3 size{1, 1, 1};

    // Distance along the ray to where it enters the box (0 when it starts inside), or none.
    std::optional<float> intersect(const Ray& ray) const;
};

struct RayHit {
    Object* object = nullptr;
    BoxVolume* volume = nullptr;
    float distance = 0;
    glm::vec3 point{0, 0, 0};
};

// The nearest box volume of an active object that the ray enters within `max_distance`.
std::optional<RayHit> raycast(const Ray& ray,
                              float max_distance = std::numeric_limits<float>::infinity());

}  // namespace engine
