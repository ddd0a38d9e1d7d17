#pragma once
// The way the HUD leads the player from the vehicle to a place: along the roads when both lie
// near them, else straight. It is what the arrow points along and what its distance label
// counts, so that a player who follows the arrow drives the shortest way the streets allow
// instead of into the block between.
//
// Points are world x-z (y ignored); bearings compass degrees (0 world +z, 90 world +x).

#include <vector>

#include <glm/vec2.hpp>

#include "gameplay/road_graph.hpp"

namespace curbside {

// A place farther than this (units, metres) from every road centre line is off the roads (a
// park, a yard, the pier): the way to or from it is straight. The city's roads are 12 units
// across with a pavement each side.
inline constexpr float kOffRoadDistance = 12;
// Within this many units of its road point the vehicle stands in the junction ahead (half a
// road's width): the arrow already shows the leg after it, the turn to take now.
inline constexpr float kJunctionReach = 6;

struct RoadWay {
    // The vehicle first, then (when `routed`) its nearest road point, the crossings on the way
    // and the road point nearest the goal, and the goal last; points closer than half a unit
    // to the one before are left out. Two points when straight.
    std::vector<glm::vec2> points;
    bool routed = false;  // the way follows the roads
    float length = 0;     // units along `points`
    float bearing = 0;    // of the leg the arrow shows: where to drive from here
};

// The way from `from` to `to`: along `roads` unless `straight` is asked for (a walker's way),
// there are no roads, either end is off the roads or they lie on unconnected roads. The leg
// the arrow shows is the road leg the vehicle is on, or the next one once the vehicle is within
// kJunctionReach of its end; on the last road leg, and on a straight way, the goal itself.
// `fallback_bearing` is the bearing when the two points coincide (the vehicle's heading).
// `planned`, the roads' distances to `to` from RoadGraph::towards, spares planning them again
// when the same goal is asked for every frame; it is used only when it was planned for `to`.
RoadWay road_way(const RoadGraph* roads, glm::vec2 from, glm::vec2 to, bool straight,
                 float fallback_bearing, const RoadGraph::ToGoal* planned = nullptr);

// Compass degrees of a direction on the map (x right, z up), 0..360.
float compass_degrees(glm::vec2 direction);
// a - b wrapped to -180..180.
float degrees_between(float a, float b);

}  // namespace curbside
