#pragma once
// Where the level wants the player to drive next, for the HUD's arrow, its distance label and
// the minimap, worked out every frame from the level's own state:
//   1. the mission trigger of a mission script still in its walking start (its mall mission
//      not yet switched on while the joystick it shows is on screen);
//   2. the second-destination trigger of a mall mission its script has switched on, until the
//      trigger has fired;
//   3. of the pick-up and drop-off zones active and not yet reached, the nearest pick-up, else
//      the nearest drop-off (a pick-up reveals its drop-off, a first drop-off the second
//      pick-up, so the target follows the mission through its stages).
// With none of these, nothing is wanted. The screen is not `clear` while a dialog of the level
// controller, its loading screen or a zone's cut-scene is up, or the level has ended; the
// arrow and the minimap are drawn only on a clear screen, the arrow only with a target.
//
// Bearings are compass degrees on the map (platform/hud_guide.hpp); `turn`, the target's bearing
// from the vehicle's heading, is the way the arrow points when the map turns with the car.

#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/hud_guide.hpp"

namespace engine {
class BoxCollider;
}

namespace curbside {

class custom_script;
class SecondDestinationOBjective;
class PickDropTrigger;

class WayFinder : public engine::HudGuide {
  public:
    void update() override;

  private:
    // The mission scripts, second destinations and zones of the scene, each list in hierarchy
    // order, with what each rule reads beside them; listed again when the world's shape
    // revision moves (a candidate made, moved or destroyed), and read for whether it is shown,
    // hidden or marked for destruction every frame, so that any change counts in the next.
    struct Destination {
        engine::Object* object;
        engine::BoxCollider* box;    // its trigger
        const custom_script* owner;  // the mission script beside it, if any
    };
    void list_candidates();
    std::vector<const custom_script*> missions_;
    std::vector<Destination> destinations_;
    std::vector<const PickDropTrigger*> zones_;
    uint64_t listed_revision_ = 0;
    bool listed_ = false;
};

// Compass degrees of a direction on the map (x right, z up), 0..360.
float compass_degrees(glm::vec2 direction);
// a - b wrapped to -180..180.
float degrees_between(float a, float b);

}  // namespace curbside
