/*
 * Checks how a world's shapes are prepared for a view from above: their outlines on the ground,
 * the camera that follows the player, and which shapes are drawn in what order. The fixture builds
 * objects and shapes in a Runtime's world, and the tests pass these to the view's functions and
 * compare the numbers that come back. The ground is the x-z plane and y is height. Nothing is
 * drawn, so no window or GL context is needed.
 */
#include "app/desktop/world_view.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/runtime.hpp"

namespace {

// The extent on the ground; y is left out, so a comparison of bounds says nothing about height.
struct Bounds {
    float x0, x1, z0, z1;
};

Bounds bounds_of(const std::vector<glm::vec3>& points) {
    // Starts inside out, so the first point sets all four sides. An empty outline stays inside out
    // and fails the comparisons.
    Bounds b{1e9f, -1e9f, 1e9f, -1e9f};
    for (glm::vec3 p : points) {
        b.x0 = std::min(b.x0, p.x);
        b.x1 = std::max(b.x1, p.x);
        b.z0 = std::min(b.z0, p.z);
        b.z1 = std::max(b.z1, p.z);
    }
    return b;
}

class WorldView : public ::testing::Test {
  protected:
    engine::Object& object(const std::string& name, glm::vec3 position = {},
                           engine::Object* parent = nullptr) {
        auto& o = rt.world().create_object(name, parent);
        o.transform().set_local_position(position);
        return o;
    }
    // size.x runs along the object's own x and size.y along its z, not upwards.
    engine::Shape& shape(engine::Object& o, glm::vec2 size, int layer = 0,
                         engine::ShapeKind kind = engine::ShapeKind::Box) {
        auto& s = o.add_component<engine::Shape>();
        s.size = size;
        s.layer = layer;
        s.kind = kind;
        return s;
    }
    engine::Runtime rt{engine::RunConfig{}};
};

TEST_F(WorldView, ABoxTakesItsObjectsPositionTurnAndScale) {
    struct Case {
        const char* what;
        glm::vec3 euler, scale;
        Bounds expected;  // around the object at (3, 0, 4), size 2 x 4
    };
    for (const Case& c : {
             // Upright, the box spans 3 ± 1 by 4 ± 2. The quarter turn swaps the halves to 3 ± 2
             // by 4 ± 1. Scaling by 3 and 0.5 makes them 3 ± 3 by 4 ± 1.
             Case{"upright", {0, 0, 0}, {1, 1, 1}, {2, 4, 2, 6}},
             Case{"a quarter turn lays it along x", {0, 90, 0}, {1, 1, 1}, {1, 5, 3, 5}},
             Case{"scaled", {0, 0, 0}, {3, 1, 0.5f}, {0, 6, 3, 5}},
         }) {
        auto& o = object(c.what, {3, 0, 4});
        o.transform().set_local_euler_angles(c.euler);
        o.transform().set_local_scale(c.scale);
        Bounds b = bounds_of(app::shape_outline(shape(o, {2, 4})));
        EXPECT_NEAR(b.x0, c.expected.x0, 1e-4) << c.what;
        EXPECT_NEAR(b.x1, c.expected.x1, 1e-4) << c.what;
        EXPECT_NEAR(b.z0, c.expected.z0, 1e-4) << c.what;
        EXPECT_NEAR(b.z1, c.expected.z1, 1e-4) << c.what;
    }
}

TEST_F(WorldView, AChildsShapeIsPlacedThroughItsParent) {
    auto& parent = object("Car", {10, 0, 0});
    parent.transform().set_local_euler_angles({0, 90, 0});
    // The parent's turn carries the child's +z onto the world's +x, so the roof's centre is at x
    // 10 + 5 = 15. Its length of 4 gives 13 to 17, and its width of 2 gives z -1 to 1.
    auto& roof = object("Roof", {0, 0, 5}, &parent);  // 5 ahead of a car facing +x
    Bounds b = bounds_of(app::shape_outline(shape(roof, {2, 4})));
    EXPECT_NEAR(b.x0, 13, 1e-4);
    EXPECT_NEAR(b.x1, 17, 1e-4);
    EXPECT_NEAR(b.z0, -1, 1e-4);
    EXPECT_NEAR(b.z1, 1, 1e-4);
}

TEST_F(WorldView, ACircleIsRoundAndItsSizeIsItsDiameters) {
    auto& o = object("Ball", {1, 0, 2});
    auto& s = shape(o, {4, 4}, 0, engine::ShapeKind::Circle);
    auto points = app::shape_outline(s);
    ASSERT_GE(points.size(), 16u);
    for (glm::vec3 p : points) EXPECT_NEAR(glm::length(p - glm::vec3(1, 0, 2)), 2, 1e-4);
    s.size = {4, 2};
    Bounds b = bounds_of(app::shape_outline(s));
    // So tight a tolerance needs outline points right on both axes; a polygon that missed them
    // would come out narrower than its diameters.
    EXPECT_NEAR(b.x1 - b.x0, 4, 1e-4);
    EXPECT_NEAR(b.z1 - b.z0, 2, 1e-4);
}

TEST_F(WorldView, CameraCentresTheActivePlayerWithZUpTheWindow) {
    auto& player = object("Player", {10, 0, 5});
    player.set_tag("Player");
    app::TopDownCamera camera = app::follow_player(rt.world(), {640, 360});
    EXPECT_FLOAT_EQ(camera.pixels_per_unit, 360 / app::kViewHeightUnits);
    // One unit is 9 pixels at this height. A step of 1 in x moves the point from 320 to 329, and a
    // step of 1 in z from 180 up to 171, since the window's y grows downwards.
    EXPECT_EQ(camera.to_window({10, 0, 5}), glm::vec2(320, 180));
    EXPECT_EQ(camera.to_window({11, 7, 5}), glm::vec2(329, 180));  // height does not show
    EXPECT_EQ(camera.to_window({10, 0, 6}), glm::vec2(320, 171));

    player.set_active(false);
    camera = app::follow_player(rt.world(), {640, 360});
    // Without an active player the camera centres on the world's origin.
    EXPECT_EQ(camera.to_window({0, 0, 0}), glm::vec2(320, 180));
}

TEST_F(WorldView, ShapesAreDrawnByLayerThenHierarchyAndOnlyWhenLive) {
    auto& car = object("Car");
    auto& car_shape = shape(car, {1, 1}, 1);
    auto& road = object("Road");
    auto& road_shape = shape(road, {1, 1}, 0);
    auto& zone = object("Zone");
    auto& zone_shape = shape(zone, {1, 1}, 1);
    auto& hidden = object("Hidden");
    shape(hidden, {1, 1});
    hidden.set_active(false);
    auto& off = object("Off");
    shape(off, {1, 1}).set_enabled(false);
    auto& gone = object("Gone");
    shape(gone, {1, 1});
    // No frame runs after this, so a destroyed object's shape has to drop out of the list at once.
    rt.world().destroy(&gone);

    // The road comes first for its layer 0, although it was created after the car. Car and zone
    // share layer 1 and keep the order of their creation.
    std::vector<const engine::Shape*> expected = {&road_shape, &car_shape, &zone_shape};
    EXPECT_EQ(app::visible_shapes(rt.world()), expected);
}

}  // namespace
