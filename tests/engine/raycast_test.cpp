#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/box_volume.hpp"
#include "engine/camera.hpp"
#include "engine/runtime.hpp"

namespace {

using namespace engine;

// A camera at z = -10 looking along +z at a 1920 x 1080 screen, and boxes placed per case.
class Raycast : public ::testing::Test {
  protected:
    Raycast() : rt(RunConfig{}) {
        Object& eye = rt.world().create_object("Eye");
        eye.transform().set_position({0, 0, -10});
        camera = &eye.add_component<Camera>();
    }
    BoxVolume& box(const char* name, glm::vec3 at, glm::vec3 size = {2, 2, 2}) {
        Object& o = rt.world().create_object(name);
        o.transform().set_position(at);
        auto& b = o.add_component<BoxVolume>();
        b.size = size;
        return b;
    }
    std::optional<RayHit> tap(float x, float y) {
        return raycast(camera->screen_point_to_ray({x, y}, {1920, 1080}));
    }
    Runtime rt;
    Camera* camera = nullptr;
};

TEST_F(Raycast, TheScreenCentreHitsTheBoxInFrontAtItsNearFace) {
    box("Front", {0, 0, 0});
    auto hit = tap(960, 540);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object->name(), "Front");
    EXPECT_NEAR(hit->point.z, -1, 1e-4);
    EXPECT_NEAR(hit->distance, 9 - camera->near_clip, 1e-4);
}

TEST_F(Raycast, TheNearerOfTwoBoxesWinsAndAnInactiveOneIsIgnored) {
    box("Far", {0, 0, 5});
    box("Near", {0, 0, 0}).object().set_active(false);
    box("Middle", {0, 0, 2});
    auto hit = tap(960, 540);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object->name(), "Middle");
}

TEST_F(Raycast, PixelsOffTheBoxMissAndTheEdgeOfTheViewFollowsTheFieldOfView) {
    box("Front", {0, 0, 0});
    EXPECT_FALSE(tap(0, 0));
    EXPECT_FALSE(tap(1900, 540));
    // At 60 degrees vertical, the top edge of the screen is tan(30) x 10 above the axis at
    // the box's centre plane: a box there is hit by the top row of pixels.
    box("High", {0, std::tan(glm::radians(30.0f)) * 10, 0}, {2, 0.5f, 0.01f});
    auto hit = tap(960, 1080);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object->name(), "High");
}

TEST_F(Raycast, TurnedAndScaledBoxesAreTestedInTheirOwnSpace) {
    BoxVolume& thin = box("Thin", {3, 0, 0}, {0.2f, 2, 0.2f});
    thin.object().transform().set_local_scale({40, 1, 1});  // 8 wide: from x = -1 to 7
    auto hit = tap(960, 540);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object->name(), "Thin");
    thin.object().transform().set_rotation(quat_from_euler_degrees({0, 90, 0}));  // now deep
    EXPECT_FALSE(tap(960, 540));
}

TEST_F(Raycast, MainCameraIsTheMarkedOneElseTheTaggedOne) {
    EXPECT_EQ(Camera::find_main(), nullptr);
    camera->object().set_tag("MainCamera");
    EXPECT_EQ(Camera::find_main(), camera);
    Object& other = rt.world().create_object("Other");
    auto& marked = other.add_component<Camera>();
    marked.main = true;
    EXPECT_EQ(Camera::find_main(), &marked);
}

}  // namespace
