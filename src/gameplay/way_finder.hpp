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
// Bearings are compass degrees on the map: 0 up the map (world +z), 90 to the right (world +x),
// in 0..360; `turn` is the target's bearing from the vehicle's heading, -180..180, positive to
// the right, which is the way the arrow points when the map turns with the car.

#include <vector>

#include <glm/vec2.hpp>

#include "engine/component.hpp"
#include "engine/handle.hpp"

namespace curbside {

class WayFinder : public engine::Component {
  public:
    // Run-time state after the last frame.
    engine::ObjectRef target;  // the zone wanted next, or none
    bool clear = false;        // no dialog, cut-scene or loading screen: the HUD may show
    bool shown = false;        // the arrow and the distance are on screen: a target, clear
    float distance = 0;        // units (metres) from the vehicle to the target's centre
    float bearing = 0;         // of the target from the vehicle
    float heading = 0;         // of the vehicle's forward axis
    float turn = 0;            // bearing - heading, wrapped

    void update() override;

    // The zones the level wants now (the target first), for the minimap; empty when none.
    const std::vector<glm::vec2>& wanted() const { return wanted_; }
    // The world x, z of the vehicle after the last frame.
    glm::vec2 vehicle() const { return vehicle_; }

  private:
    std::vector<glm::vec2> wanted_;
    glm::vec2 vehicle_{0, 0};
};

// Compass degrees of a direction on the map (x right, z up), 0..360.
float compass_degrees(glm::vec2 direction);
// a - b wrapped to -180..180.
float degrees_between(float a, float b);

}  // namespace curbside
