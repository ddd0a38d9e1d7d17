#pragma once
// The title screen's camera: a slow circle round a point of the city (the pizza shop), high
// enough to see the streets round it, always looking at it.
// Needs: the camera on the same object.
// Gives: each frame, the object at `radius` metres from `centre` (world) and `height` above it,
// `degrees_per_second` of game time further round, turned to look at the centre.

#include <glm/vec3.hpp>

#include "engine/component.hpp"

namespace curbside {

class MenuFlyby : public engine::Component {
  public:
    glm::vec3 centre{0, 0, 0};
    float radius = 45;
    float height = 22;
    float degrees_per_second = 3;
    float start_degrees = 200;  // where the circle starts, about the vertical from +z

    void start() override;
    void update() override;

  private:
    void place();
    float degrees_ = 0;
};

}  // namespace curbside
