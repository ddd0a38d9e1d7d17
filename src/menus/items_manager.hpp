#pragma once
// One driver of the showroom carousel: its ownership, price, level requirement, description,
// skins and animation. Ownership lives in the store under "playerNumber" followed by
// `PlayerNumber`; driver 0 is stored as owned when its item is created. `PlayerNumber` is
// expected to equal the driver's position among the carousel root's children, because a
// purchase stores ownership under the position.
//
// The look: the runtime draws world objects with a Shape, which is the driver's renderer here.
// Putting a material (a skin or the lock material) on it gives the shape the material's colour
// and remembers the material as the one on show. The collision volume of BoundingBox is the
// BoxVolume that tap rays hit.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/asset.hpp"
#include "engine/component.hpp"

namespace engine {
class Shape;
}

namespace curbside {

class ItemsManager : public engine::Component {
  public:
    // Set in the scene.
    std::vector<std::shared_ptr<engine::Material>> Materials;  // the driver's skins
    bool Locked = true;           // true while the driver is not owned; set at creation
    std::string ItemData;         // description line; cleared at creation for an owned driver
    int32_t AvailableAtLvl = 0;   // player level from which the driver can be had
    int32_t value = 0;            // price in coins
    std::string CustomAnimation;  // the driver's own animation state; empty for none
    int32_t PlayerNumber = 0;     // ownership index

    // Run-time state.
    int32_t materialSelected = 0;  // index of the skin on show

    void awake() override;

    // Next (`up`) or previous skin, wrapping around the skin count.
    void SetNewMaterial(bool up);
    // The driver's renderer: the Shape of the first child that has one, else its own, else
    // nullptr.
    engine::Shape* ItemMesh();
    // Puts the material on the renderer (nothing without one).
    void show_material(std::shared_ptr<engine::Material> material);
    const std::shared_ptr<engine::Material>& material_on_show() const { return on_show_; }
    // The size of the first child's collision volume, else of the driver's own, else zero.
    glm::vec3 BoundingBox();
    void DestroyItem();

  private:
    std::shared_ptr<engine::Material> on_show_;  // the material last put on the renderer
};

// "playerNumber" followed by the ownership index.
std::string player_number_key(int32_t index);

}  // namespace curbside
