// A stage seen through its camera: projection, what lies behind the camera, and the order of
// drawing.

#include "app/desktop/stage_view.hpp"

#include <gtest/gtest.h>

#include "engine/runtime.hpp"

namespace app {
namespace {

StageCamera looking_along_z() {
    StageCamera c;
    c.window = {1920, 1080};
    return c;
}

TEST(StageView, PointsOnTheAxisLandInTheMiddleAndTheTopEdgeFollowsTheFieldOfView) {
    StageCamera c = looking_along_z();
    auto middle = c.project({0, 0, 10});
    ASSERT_TRUE(middle);
    EXPECT_FLOAT_EQ(middle->x, 960);
    EXPECT_FLOAT_EQ(middle->y, 540);
    EXPECT_FLOAT_EQ(middle->z, 10);
    auto top = c.project({0, std::tan(glm::radians(30.0f)) * 10, 10});  // 60 degrees vertical
    ASSERT_TRUE(top);
    EXPECT_NEAR(top->y, 0, 1e-3);
    EXPECT_FALSE(c.project({0, 0, -1}));
    EXPECT_FALSE(c.project({0, 0, 0.1f}));  // before the near plane
}

TEST(StageView, ShapesAreDrawnFarFirstAndThoseBehindTheCameraAreLeftOut) {
    engine::Runtime rt{engine::RunConfig{}};
    auto place = [&](const char* name, glm::vec3 at) -> engine::Shape& {
        engine::Object& o = rt.world().create_object(name);
        o.transform().set_position(at);
        return o.add_component<engine::Shape>();
    };
    place("Near", {0, 0, 5});
    place("Behind", {0, 0, -5});
    engine::Shape& far = place("Far", {1, 0, 20});
    far.kind = engine::ShapeKind::Circle;
    auto polygons = stage_polygons(rt.world(), looking_along_z());
    ASSERT_EQ(polygons.size(), 2u);
    EXPECT_EQ(polygons[0].shape->object().name(), "Far");
    EXPECT_EQ(polygons[1].shape->object().name(), "Near");
    // A block seen straight on shows its front and top: a convex outline of 4 to 6 corners.
    EXPECT_GE(polygons[1].hull.size(), 4u);
    EXPECT_LE(polygons[1].hull.size(), 6u);
    for (glm::vec2 p : polygons[0].hull)
        EXPECT_GT(p.x, 960) << "the far one stands right of the axis";
}

}  // namespace
}  // namespace app
