#pragma once
// The minimap's contents, each frame: the city's roads (read once from the content file named
// by `roads_file`, the road graph the autoplay driver also plans on), the player's vehicle and
// heading, the traffic cars, and the places the level wants and the arrow's way to the target
// (from the WayFinder at `guide`).
// It shows while the guide's screen is clear (no dialog, cut-scene or loading screen). Whether
// it turns with the car is the player's setting (engine::kMinimapRotatesKey), read at every
// frame so that a change applies at once.
// A roads file that cannot be read is logged once, naming the file and the fault, and the map
// then shows no roads.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/handle.hpp"
#include "platform/hud_guide.hpp"

namespace curbside {

class Minimap : public engine::HudMap {
  public:
    // Set in the scene.
    std::string roads_file = "roads.json";  // inside the content folder
    engine::ObjectRef guide;                // the object of the level's WayFinder

    void awake() override;
    void update() override;

  private:
    // The traffic cars of the scene, in hierarchy order, and the guide's WayFinder; found
    // again when the world's shape revision moves (a car made or destroyed shows in that frame) or
    // `guide` names another object.
    std::vector<engine::Object*> cars_;
    const engine::Object* guide_seen_ = nullptr;
    const class WayFinder* finder_ = nullptr;
    uint64_t listed_revision_ = 0;
    bool listed_ = false;
};

}  // namespace curbside
