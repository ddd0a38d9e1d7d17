#pragma once
// The layout of the driver carousel, on the carousel root: a ring (`Circular`) of `Radius`
// about the root, or a row (`Linear`) along `LinearVector` with a spacing of half the radius;
// the ordered list of drivers (the root's children) and the showroom camera. It lays the
// drivers out at creation and every frame while enabled; the carousel controller disables it
// when it starts, so from then on it serves as layout data.

#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/component.hpp"
#include "engine/handle.hpp"

namespace curbside {

class SelectorEditor : public engine::Component {
  public:
    enum class SelectorType { Circular = 0, Linear = 1 };

    // Set in the scene.
    engine::ObjectRef MenuCamera;  // the showroom camera (an object; its transform is used)
    float CameraOffset = 0;        // layout-time camera x offset
    glm::vec3 CameraPosition{0, 0, 0};
    glm::vec3 CameraRotation{0, 0, 0};  // degrees, added to the camera's (0, -90, 0)
    SelectorType Type = SelectorType::Circular;
    float Radius = 1;  // ring radius; the row spacing is half of it
    float LinearX = 1, LinearY = 0, LinearZ = 0;
    glm::vec3 LinearVector{1, 0, 0};       // (LinearX, LinearY, LinearZ)
    std::vector<engine::ObjectRef> Items;  // the drivers, the root's children in order

    // Run-time state.
    float angle = 0;  // degrees between neighbours on the ring

    // Rebuilds the list from the children and lays them out, before any controller reads it.
    void awake() override;
    void update() override;

    // Places every driver and the camera by the layout rule.
    void layout();

  private:
    void rebuild_items();
};

}  // namespace curbside
