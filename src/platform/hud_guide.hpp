#pragma once
// What the HUD shows to lead the player: the arrow towards the place the level wants next with
// its distance, and the minimap around the vehicle. The game's level layer works these out
// every frame (gameplay's WayFinder and Minimap derive from these two); the front-ends only
// draw them, so the same state reads in the window, a screenshot and a scenario.
//
// Map coordinates: world x to the right and world z up, as the top-down view shows the city.
// Bearings are compass degrees: 0 up the map (+z), 90 to the right (+x), 0..360.

#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/component.hpp"
#include "engine/handle.hpp"

namespace engine {

// The player's minimap setting in the store: 1 turns the map with the car; absent or 0 keeps
// north up.
inline constexpr const char* kMinimapRotatesKey = "Minimap_Rotates";

class HudGuide : public Component {
  public:
    // Run-time state after the last frame. The arrow leads along `route`: the shortest way by
    // the roads when the vehicle and the target both lie near them, else straight at the target
    // (a walker's way, a place in a park). `bearing` and `straight_distance` keep the straight
    // line to the target beside it.
    ObjectRef target;             // the place wanted next, or none
    bool clear = false;           // no dialog, cut-scene or loading screen: the HUD may show
    bool shown = false;           // the arrow and its distance are on screen: a target and clear
    float distance = 0;           // units (metres) along `route`: what the label shows
    float straight_distance = 0;  // units from the vehicle to the target's centre
    float bearing = 0;            // of the target's centre from the vehicle, straight
    float way_bearing = 0;        // of the way's next leg: where the arrow points on the map
    float heading = 0;            // of the vehicle's forward axis
    float turn = 0;               // way_bearing - heading, -180..180, positive to the right
    bool routed = false;          // `route` follows the roads
    // The vehicle stands inside the target's own volume (a zone it parks in, a mission's
    // start): there is no way left to lead, and an arrow would point at the zone's centre,
    // behind the car as often as not. The HUD draws a mark to stay instead.
    bool arrived = false;
    std::vector<glm::vec2> route;   // world x, z: the vehicle first, the target last
    glm::vec2 vehicle{0, 0};        // world x, z
    std::vector<glm::vec2> wanted;  // the places wanted now, the target first

    // The distance label under the arrow: whole metres along the way, "120 m".
    std::string distance_text() const;
    // Compass degrees the arrow is drawn at on screen (0 up): the way's bearing in a view
    // with north up, its turn from the heading in a view that turns with the car.
    float arrow_angle(bool view_turns_with_car) const {
        return view_turns_with_car ? turn : way_bearing;
    }
    // The way the arrow would lead to another place, from where the vehicle stands now, by the
    // same rules as to the target: its points as `route`, its bearing as `way_bearing`. Without
    // a road map, straight.
    struct Way {
        std::vector<glm::vec2> points;
        float bearing = 0;
        float length = 0;
    };
    virtual Way way_to(glm::vec2 place) const;
};

// The minimap's picture in map units around the vehicle: the vehicle at (0, 0), `range` units
// to the map's edge, turned so that the vehicle's heading points up when `rotates`.
class HudMap : public Component {
  public:
    // Set in the scene (and by the player's setting).
    float range = 70;      // world units from the map's centre to its edge
    bool rotates = false;  // turn with the car (heading up) instead of north up

    // Run-time state after the last frame.
    bool shown = false;
    glm::vec2 vehicle{0, 0};                             // world x, z
    float heading = 0;                                   // compass degrees of the vehicle
    std::vector<std::pair<glm::vec2, glm::vec2>> roads;  // centre lines, world x, z
    std::vector<glm::vec2> traffic;                      // world x, z
    std::vector<glm::vec2> wanted;                       // world x, z, the target first
    std::vector<glm::vec2> route;  // world x, z: the guide's way, vehicle to target, or empty

    // A world point on the map: -1..1 across its half widths (x right, y up), beyond 1 off it.
    glm::vec2 to_map(glm::vec2 world) const;
    // Compass degrees of the vehicle's arrow on the map (0 when the map turns with it).
    float vehicle_arrow() const { return rotates ? 0 : heading; }
};

// A point on the map's edge (-1..1) in the direction of `p`, for a wanted place beyond it.
glm::vec2 pinned_to_edge(glm::vec2 p);

}  // namespace engine
