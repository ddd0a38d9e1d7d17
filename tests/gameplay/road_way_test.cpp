// The way the HUD leads: along the roads where a straight line would cross a block, straight
// where there are no roads to follow.

#include "gameplay/road_way.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gameplay/road_graph.hpp"

namespace curbside {
namespace {

// A street shaped like a U round a block, open at the bottom: a west leg up x = 0, a top
// along z = 40, an east leg down x = 40. Across the open bottom the two legs' lower ends are
// 40 units apart in a straight line and 110 along the roads.
//
//   B(0,40) ---- C(40,40)
//     |             |
//   A(0,0)       D(40,0)
RoadGraph u_street() {
    return RoadGraph::parse(R"({"nodes": [{"id": "A", "at": [0, 0]}, {"id": "B", "at": [0, 40]},
                                          {"id": "C", "at": [40, 40]}, {"id": "D", "at": [40, 0]}],
                                "edges": [["A", "B"], ["B", "C"], ["C", "D"]]})");
}

TEST(RoadWay, FollowsTheRoadsWhereTheStraightLineCrossesTheBlock) {
    const RoadGraph roads = u_street();
    struct Case {
        const char* what;
        glm::vec2 from, to;
        bool routed;
        float length;
        float bearing;  // the leg the arrow shows
    };
    const Case cases[] = {
        // Straight east across the open bottom, but the road leads north first.
        {"across the block: up the west leg", {0, 5}, {40, 5}, true, 110, 0},
        {"in the right-hand lane, 3 off the centre line", {3, 5}, {40, 5}, true, 113, 0},
        // Within reach of the corner the arrow already shows the turn there.
        {"before the corner: the leg along the top", {0, 35}, {40, 5}, true, 80, 90},
        {"past the last corner: at the goal", {40, 30}, {40, 5}, true, 25, 180},
        {"on the goal's own leg, behind it", {40, 20}, {38, 5}, true, 17, 187.6},
        {"a goal in the block, off the roads: straight", {0, 5}, {20, 20}, false, 25, 53.13},
        {"a vehicle in the block, off the roads: straight", {20, 20}, {40, 5}, false, 25, 126.87},
        {"a walker's way: straight", {0, 5}, {40, 5}, false, 40, 90},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        bool walker = std::string(c.what).find("walker") != std::string::npos;
        RoadWay w = road_way(&roads, c.from, c.to, walker, 0);
        EXPECT_EQ(w.routed, c.routed);
        EXPECT_NEAR(w.length, c.length, 0.1f);
        EXPECT_NEAR(w.bearing, c.bearing, 0.1f);
        ASSERT_GE(w.points.size(), 2u);
        EXPECT_EQ(w.points.front(), c.from);
        EXPECT_EQ(w.points.back(), c.to);
    }
}

TEST(RoadWay, RunsThroughTheCornersItTurnsAt) {
    const RoadGraph roads = u_street();
    RoadWay w = road_way(&roads, {3, 5}, {40, 5}, false, 0);
    // The vehicle, its road point, both corners, the goal (on the road: its own road point).
    const std::vector<glm::vec2> expected = {{3, 5}, {0, 5}, {0, 40}, {40, 40}, {40, 5}};
    EXPECT_EQ(w.points, expected);
}

TEST(RoadWay, IsStraightWithoutAConnectedRoad) {
    RoadGraph apart = RoadGraph::parse(R"({"nodes": [{"id": "A", "at": [0, 0]},
                                                      {"id": "B", "at": [0, 40]},
                                                      {"id": "C", "at": [20, 0]},
                                                      {"id": "D", "at": [20, 40]}],
                                           "edges": [["A", "B"], ["C", "D"]]})");
    struct Case {
        const char* what;
        const RoadGraph* roads;
    };
    const Case cases[] = {{"two roads that never meet", &apart}, {"no road map", nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RoadWay w = road_way(c.roads, {0, 10}, {20, 10}, false, 0);
        EXPECT_FALSE(w.routed);
        EXPECT_NEAR(w.length, 20, 1e-3f);
        EXPECT_NEAR(w.bearing, 90, 1e-3f);
    }
    // At the goal itself the arrow keeps the heading it is given.
    EXPECT_EQ(road_way(nullptr, {5, 5}, {5, 5}, false, 42).bearing, 42);
}

}  // namespace
}  // namespace curbside
