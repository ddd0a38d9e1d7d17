// Traffic that yields to the player: the shipped pedestrian and traffic car carry what the two
// components rely on, any "Player" exit counts as clear, and the city's traffic keeps out of
// the zones that would end a level.

#include "gameplay/traffic_ai.hpp"

#include <gtest/gtest.h>

#include <string>

#include "engine/assets.hpp"
#include "engine/collider.hpp"
#include "engine/rigidbody.hpp"
#include "engine/scene_loader.hpp"
#include "level_fixture.hpp"
#include "platform/animation_player.hpp"
#include "platform/path_follower.hpp"

namespace curbside {
namespace {

class Traffic : public level_test::LevelFixture {
  protected:
    void SetUp() override { frame_seconds = 0.02; }  // one physics step per frame

    engine::Object& spawn(const std::string& prefab, glm::vec3 at) {
        return engine::instantiate(*rt->assets().prefab(prefab), at, glm::quat(1, 0, 0, 0));
    }
    // A loose body moved by code; tagged "Player" it stands for a part of the vehicle.
    engine::Object& body(const char* name, glm::vec3 at, const char* tag = "") {
        engine::Object& o = rt->world().create_object(name);
        o.set_tag(tag);
        o.add_component<engine::Rigidbody>().body_type = engine::BodyType::Kinematic;
        o.add_component<engine::BoxCollider>().size = {1, 1};
        o.transform().set_position(at);
        return o;
    }
};

struct PrefabCase {
    const char* file;
    bool pedestrian;
};

class TrafficPrefab : public Traffic, public ::testing::WithParamInterface<PrefabCase> {};

TEST_P(TrafficPrefab, CarriesAVolumeAMoverAndForAPedestrianBothClips) {
    launch(1);
    engine::Object& o = spawn(GetParam().file, {500, 0, 500});
    engine::Collider* volume = o.get_component<engine::BoxCollider>();
    if (!volume) volume = o.get_component<engine::CircleCollider>();
    ASSERT_NE(volume, nullptr);
    EXPECT_TRUE(volume->is_trigger);
    EXPECT_NE(o.get_component<engine::PathFollower>(), nullptr);
    if (GetParam().pedestrian) {
        EXPECT_NE(o.get_component<TrafficAI>(), nullptr);
        auto* animation = o.get_component<engine::AnimationPlayer>();
        ASSERT_NE(animation, nullptr);
        EXPECT_TRUE(animation->has_clip("Idle"));
        EXPECT_TRUE(animation->has_clip("FemaleWalking"));
    } else {
        EXPECT_NE(o.get_component<TrafficAIcar>(), nullptr);
    }
}

INSTANTIATE_TEST_SUITE_P(Shipped, TrafficPrefab,
                         ::testing::Values(PrefabCase{"prefabs/traffic_car.json", false},
                                           PrefabCase{"prefabs/pedestrian.json", true}));

TEST_F(Traffic, AnyPlayerExitCountsAsClearEvenWithAnotherPlayerColliderInside) {
    launch(1);
    engine::Object& car = spawn("prefabs/traffic_car.json", {500, 0, 500});
    auto& yielding = *car.get_component<TrafficAIcar>();
    auto& mover = *car.get_component<engine::PathFollower>();
    engine::Object& front = body("Front", {500, 0, 501}, "Player");
    body("Back", {500, 0, 499}, "Player");
    frames(1);
    ASSERT_TRUE(yielding.isInTrigger);
    ASSERT_FALSE(mover.moving);

    front.transform().set_position({600, 0, 600});
    frames(1);
    EXPECT_FALSE(yielding.isInTrigger) << "the back part is still inside";
    seconds(0.6);
    EXPECT_TRUE(mover.moving);
}

TEST_F(Traffic, OtherCollidersInTheVolumeChangeNothing) {
    launch(1);
    engine::Object& car = spawn("prefabs/traffic_car.json", {500, 0, 500});
    body("Crate", {500, 0, 500});
    body("Pedestrian", {500, 0, 501}, "civillian");
    spawn("prefabs/traffic_car.json", {500, 0, 502});
    frames(5);
    EXPECT_FALSE(car.get_component<TrafficAIcar>()->isInTrigger);
    EXPECT_TRUE(car.get_component<engine::PathFollower>()->moving);

    body("Vehicle", {500, 0, 499}, "Player");  // the same volume does see the vehicle
    frames(1);
    EXPECT_FALSE(car.get_component<engine::PathFollower>()->moving);
}

TEST_F(Traffic, TheCityTrafficDrivesEveryLapWithoutEndingTheLevel) {
    frame_seconds = 0.1;
    launch(1);
    play();
    ASSERT_NE(at("/Environment/Traffic/Car2"), nullptr);
    seconds(120);  // more than a lap of the longest route
    EXPECT_FALSE(active("/Canvas/LevelFail")) << "traffic must keep out of the fall zone";
    EXPECT_EQ(count_log("PickUpTriggerEntered;"), 0);
}

}  // namespace
}  // namespace curbside
