// The minimap's projection and the guide's label: a wanted place must land where the player
// looks for it, north up or turned with the car.

#include "platform/hud_guide.hpp"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(HudMap, PlacesWorldPointsAroundTheVehicleNorthUpOrTurnedWithIt) {
    struct Case {
        const char* what;
        bool rotates;
        float heading;
        glm::vec2 world;  // with the vehicle at (10, 20), 50 units to the edge
        glm::vec2 map;
    };
    const Case cases[] = {
        {"north up: north is up", false, 90, {10, 45}, {0, 0.5f}},
        {"north up: east is right", false, 200, {35, 20}, {0.5f, 0}},
        {"turned: ahead is up, heading east", true, 90, {35, 20}, {0, 0.5f}},
        {"turned: north is left, heading east", true, 90, {10, 45}, {-0.5f, 0}},
        {"turned: ahead is up, heading south-west", true, 225, {10 - 25, 20 - 25}, {0, 0.7071f}},
        {"beyond the edge", false, 0, {10, 120}, {0, 2}},
    };
    for (const Case& c : cases) {
        HudMap m;
        m.vehicle = {10, 20};
        m.range = 50;
        m.rotates = c.rotates;
        m.heading = c.heading;
        glm::vec2 got = m.to_map(c.world);
        EXPECT_NEAR(got.x, c.map.x, 1e-3f) << c.what;
        EXPECT_NEAR(got.y, c.map.y, 1e-3f) << c.what;
        EXPECT_EQ(m.vehicle_arrow(), c.rotates ? 0 : c.heading) << c.what;
    }
}

TEST(HudMap, PinsAPlaceBeyondTheEdgeToItInItsDirection) {
    EXPECT_EQ(pinned_to_edge({0.5f, -0.25f}), glm::vec2(0.5f, -0.25f));
    EXPECT_EQ(pinned_to_edge({4, 2}), glm::vec2(1, 0.5f));
    EXPECT_EQ(pinned_to_edge({-1, -3}), glm::vec2(-1.0f / 3, -1));
}

TEST(HudGuide, LabelsTheDistanceInWholeMetresAndTheArrowFollowsTheView) {
    HudGuide g;
    g.distance = 119.6f;
    EXPECT_EQ(g.distance_text(), "120 m");
    g.distance = 0.2f;
    EXPECT_EQ(g.distance_text(), "0 m");
    // The arrow follows the way (the roads), not the straight line to the target.
    g.bearing = 300;
    g.way_bearing = 270;
    g.turn = -30;
    EXPECT_EQ(g.arrow_angle(false), 270);
    EXPECT_EQ(g.arrow_angle(true), -30);
}

}  // namespace
}  // namespace engine
