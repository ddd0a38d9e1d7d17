// The way the HUD leads along.
// Needs: the city's road graph (or none), the vehicle's and the goal's places.
// Gives: the way's points, its length and the bearing of the leg the arrow shows.
// How: RoadGraph::route gives the shortest centre-line chain between the road points nearest
// to the two ends, from the roads' distances to the goal (planned once per goal by the caller
// that keeps them, else here); the way is that chain with the vehicle put before it and the goal
// after it. The leg shown is found by walking the chain from the vehicle's road point until a point
// lies farther than kJunctionReach along it.

#include "gameplay/road_way.hpp"

#include <cmath>
#include <optional>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

namespace curbside {

float compass_degrees(glm::vec2 d) {
    float deg = glm::degrees(std::atan2(d.x, d.y));
    return deg < 0 ? deg + 360 : deg;
}

float degrees_between(float a, float b) {
    float d = std::fmod(a - b, 360.0f);
    if (d > 180) d -= 360;
    if (d < -180) d += 360;
    return d;
}

RoadWay road_way(const RoadGraph* roads, glm::vec2 from, glm::vec2 to, bool straight,
                 float fallback_bearing, const RoadGraph::ToGoal* planned) {
    auto bearing_of = [&](glm::vec2 d) {
        return glm::length(d) > 1e-4f ? compass_degrees(d) : fallback_bearing;
    };
    std::vector<glm::vec2> road;
    if (!straight && roads && roads->distance_to_roads(from) <= kOffRoadDistance) {
        std::optional<RoadGraph::ToGoal> fresh;
        if (!planned || planned->goal != to) {
            fresh = roads->towards(to);
            planned = fresh ? &*fresh : nullptr;
        }
        if (planned && planned->off_road <= kOffRoadDistance) road = roads->route(from, *planned);
    }

    RoadWay way;
    auto add = [&](glm::vec2 p) {
        if (!way.points.empty()) {
            float step = glm::distance(way.points.back(), p);
            if (step < 0.5f) return;
            way.length += step;
        }
        way.points.push_back(p);
    };
    add(from);
    for (glm::vec2 p : road) add(p);
    add(to);
    if (way.points.size() == 1) way.points.push_back(to);  // the goal reached: still a leg
    way.routed = !road.empty();
    if (!way.routed) {
        way.bearing = bearing_of(to - from);
        return way;
    }

    // The road leg the vehicle is on, or a later one when its end is within reach.
    size_t leg = 0;
    for (float along = 0; leg + 1 < road.size(); ++leg) {
        along += glm::distance(road[leg], road[leg + 1]);
        if (along > kJunctionReach) break;
    }
    // On the last road leg (or past every one) the goal itself is straight ahead along it.
    way.bearing =
        leg + 2 >= road.size() ? bearing_of(to - from) : bearing_of(road[leg + 1] - road[leg]);
    return way;
}

}  // namespace curbside
