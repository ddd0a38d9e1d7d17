// The city's fail zone (only the vehicle sets it off, at once) and the harbour's fall zone
// (anything sets it off, 0.1 s later), with loose objects moved by code.

#include <gtest/gtest.h>

#include <string>

#include "engine/collider.hpp"
#include "engine/rigidbody.hpp"
#include "level_fixture.hpp"

namespace curbside {
namespace {

class FailZones : public level_test::LevelFixture {
  protected:
    void SetUp() override { frame_seconds = 0.02; }  // one physics step per frame

    // A traffic car: a kinematic body with a solid collider, not tagged "Player".
    engine::Object& traffic_car() {
        engine::Object& car = rt->world().create_object("TrafficCar");
        car.add_component<engine::Rigidbody>().body_type = engine::BodyType::Kinematic;
        car.add_component<engine::BoxCollider>();
        car.transform().set_position({200, 0, 200});
        return car;
    }
    glm::vec3 centre(const char* path) { return at(path)->transform().position(); }
    void move_vehicle_to(glm::vec3 p) {
        at("/Vehicle0")->get_component<engine::Rigidbody>()->move_position(p);
    }
};

TEST_F(FailZones, TheFailZoneFailsAtOnceForTheVehicleOnly) {
    launch(2);
    play();
    traffic_car().transform().set_position(centre("/Environment/Hazards/FailZone"));
    frames(10);
    EXPECT_FALSE(active("/Canvas/LevelFail")) << "traffic does not set it off";

    move_vehicle_to(centre("/Environment/Hazards/FailZone"));
    frames(1);
    EXPECT_TRUE(active("/Canvas/LevelFail"));
    EXPECT_EQ(count_log("Analytics: User_Failed_LevelNo2"), 1);
}

TEST_F(FailZones, TheFallZoneFailsATenthOfASecondAfterAnythingEnters) {
    launch(2);
    play();
    traffic_car().transform().set_position(centre("/Environment/Hazards/FallZone"));
    frames(5);  // entered in the first step, 0.08 s ago
    EXPECT_FALSE(active("/Canvas/LevelFail"));
    frames(1);
    EXPECT_TRUE(active("/Canvas/LevelFail"));
}

TEST_F(FailZones, EveryEntryWaitsOnItsOwnButTheLevelFailsOnce) {
    launch(2);
    play();
    traffic_car().transform().set_position(centre("/Environment/Hazards/FallZone"));
    frames(2);
    move_vehicle_to(centre("/Environment/Hazards/FallZone"));
    seconds(0.3);
    EXPECT_TRUE(active("/Canvas/LevelFail"));
    EXPECT_EQ(count_log("Analytics: User_Failed_LevelNo2"), 1);
    EXPECT_EQ(device().vibration_count(), 1);
}

TEST_F(FailZones, AfterACompletionNeitherZoneChangesAnything) {
    launch(2);
    play();
    controller().level_complete_dailoug();
    move_vehicle_to(centre("/Environment/Hazards/FailZone"));
    frames(2);
    move_vehicle_to(centre("/Environment/Hazards/FallZone"));
    seconds(0.3);
    EXPECT_FALSE(active("/Canvas/LevelFail"));
    EXPECT_TRUE(active("/Canvas/LevelComplete"));
    EXPECT_EQ(rt->clock().time_scale(), 1);
}

}  // namespace
}  // namespace curbside
