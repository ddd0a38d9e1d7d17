// Routes on the road graph planned from the goal outwards (once per goal, for a way-finder that
// asks every frame) against routes searched from the start: as short, from the same road
// point to the same one, on a street grid with a missing block side and a road of its own.

#include "gameplay/road_graph.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

namespace curbside {
namespace {

float length(const std::vector<glm::vec2>& route) {
    float l = 0;
    for (size_t i = 1; i < route.size(); ++i) l += glm::distance(route[i - 1], route[i]);
    return l;
}

// Three by three crossings 40 apart, the side from (40, 0) to (40, 40) missing, and a road
// from (100, 0) to (100, 80) joined to none of them.
RoadGraph grid_with_a_gap() {
    RoadGraph g;
    for (int z = 0; z < 3; ++z)
        for (int x = 0; x < 3; ++x)
            g.add_node(std::to_string(x) + std::to_string(z),
                       {40.0f * static_cast<float>(x), 40.0f * static_cast<float>(z)});
    auto at = [](int x, int z) { return static_cast<size_t>(z * 3 + x); };
    for (int z = 0; z < 3; ++z)
        for (int x = 0; x < 3; ++x) {
            if (x < 2) g.add_edge(at(x, z), at(x + 1, z));
            if (z < 2 && !(x == 1 && z == 0)) g.add_edge(at(x, z), at(x, z + 1));
        }
    g.add_node("lone_a", {100, 0});
    g.add_node("lone_b", {100, 80});
    g.add_edge(9, 10);
    return g;
}

TEST(RoadGraph, RoutesPlannedFromTheGoalAreAsShortAsSearchedOnes) {
    const RoadGraph g = grid_with_a_gap();
    std::vector<glm::vec2> places;
    for (float x = -5; x <= 105; x += 11)
        for (float z = -5; z <= 85; z += 13) places.push_back({x, z});
    int compared = 0, unconnected = 0;
    for (glm::vec2 to : places) {
        auto planned = g.towards(to);
        ASSERT_TRUE(planned);
        for (glm::vec2 from : places) {
            SCOPED_TRACE("from " + std::to_string(from.x) + "," + std::to_string(from.y) + " to " +
                         std::to_string(to.x) + "," + std::to_string(to.y));
            const std::vector<glm::vec2> searched = g.route(from, to);
            const std::vector<glm::vec2> kept = g.route(from, *planned);
            ASSERT_EQ(searched.empty(), kept.empty());
            if (searched.empty()) {
                ++unconnected;
                continue;
            }
            EXPECT_NEAR(length(kept), length(searched), 1e-3f);
            EXPECT_EQ(kept.front(), searched.front());
            EXPECT_EQ(kept.back(), searched.back());
            ++compared;
        }
    }
    // Both kinds of pair came up: the lone road is out of reach of the grid.
    EXPECT_GT(compared, 1000);
    EXPECT_GT(unconnected, 100);
}

TEST(RoadGraph, APlannedRouteGoesRoundAMissingSide) {
    const RoadGraph g = grid_with_a_gap();
    // From the middle of the bottom row's east half to the middle of the side that is there
    // above the gap: up from (40, 0) is missing, so round by (80, 0) and (80, 40).
    auto planned = g.towards({40, 60});
    ASSERT_TRUE(planned);
    const std::vector<glm::vec2> route = g.route({60, 0}, *planned);
    const std::vector<glm::vec2> expected = {{60, 0}, {80, 0}, {80, 40}, {40, 40}, {40, 60}};
    EXPECT_EQ(route, expected);
}

}  // namespace
}  // namespace curbside
