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
// With none of these, nothing is wanted. The way to the target runs along the city's roads (the
// road graph in the content file named by `roads_file`, read once at awake) unless the player
// walks (rule 1) or either end is off the roads (gameplay/road_way.hpp); a roads file that
// cannot be read is logged, naming the file and the fault, and every way is then straight.
// The screen is not `clear` while a dialog of the level
// controller, its loading screen or a zone's cut-scene is up, or the level has ended; the
// arrow and the minimap are drawn only on a clear screen, the arrow only with a target.
//
// Bearings are compass degrees on the map (platform/hud_guide.hpp); `turn`, the way's bearing
// from the vehicle's heading, is the way the arrow points when the view turns with the car.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "gameplay/road_graph.hpp"
#include "gameplay/road_way.hpp"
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
    // Set in the scene.
    std::string roads_file = "roads.json";  // inside the content folder; empty for none

    void awake() override;
    void update() override;
    Way way_to(glm::vec2 place) const override;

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
    std::optional<RoadGraph> roads_;
    std::optional<RoadGraph::ToGoal> to_target_;  // the roads' distances to the target's place
    bool walking_ = false;                        // the target is a walker's: its way is straight
};

}  // namespace curbside
