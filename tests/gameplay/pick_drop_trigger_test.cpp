// Pick-up and drop-off zones of the shipped scene with the level's own vehicle: the stand-
// still rule, what a zone ignores, and the two-stage drop-offs.

#include "gameplay/pick_drop_trigger.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/game_constants.hpp"
#include "engine/collider.hpp"
#include "engine/rigidbody.hpp"
#include "level_fixture.hpp"

namespace curbside {
namespace {

// The tests reach a zone in two ways. Some place the vehicle's body in it with park() and let
// frames run, so that the zone counts StayTime down from 5 and fills the indicator; others call
// Reached() directly to see only what follows. Both need launch() first, and play() to get past
// the loading screen and the objective. Objects are looked up afresh on each call, since a launch
// replaces the scene.
class Zones : public level_test::LevelFixture {
  protected:
    // Waits are rounded up to whole frames. At the fixture's 0.25 s a wait of 4.9 s would become
    // 20 frames, a full 5 s, and overshoot the limit that the tests approach from below.
    void SetUp() override { frame_seconds = 0.1; }

    engine::Object& vehicle() { return *at("/Vehicle0"); }
    engine::Rigidbody& body() { return *vehicle().get_component<engine::Rigidbody>(); }
    // The path must exist, since the result is dereferenced unchecked. An inactive zone is found
    // as well.
    PickDropTrigger& zone(const std::string& path) {
        return *at(path)->get_component<PickDropTrigger>();
    }
    // The vehicle at the zone's centre, held at that velocity.
    void park(const std::string& path, glm::vec3 velocity = {0, 0, 0}) {
        body().move_position(at(path)->transform().position());
        body().hold_velocity(velocity);
    }
    void leave() { body().move_position({0, 0, -40}); }
    engine::Image& indicator() {
        return *at("/Canvas/Hud/ParkingIndicator")->get_component<engine::Image>();
    }
};

constexpr const char* kPickUp = "/Levels/Level1/PickUp";

// The limit itself is excluded: 0.0099 still counts as standing, 0.01 does not.
TEST_F(Zones, StandingStillMeansBelowOneHundredthOfAUnitPerSecond) {
    struct Case {
        float speed;
        bool reached;
    };
    for (const Case& c :
         std::vector<Case>{{0, true}, {0.0099f, true}, {0.01f, false}, {0.02f, false}}) {
        launch();
        play();
        park(kPickUp, {0, 0, c.speed});
        // Half a second more than the five needed, so a zone not reached by now has not been
        // counting.
        seconds(5.5);
        EXPECT_EQ(count_log("PickUpTriggerEntered;"), c.reached ? 1 : 0) << c.speed;
        if (!c.reached) {
            // A moving vehicle inside the zone still shows the indicator; only the counting waits,
            // so the fill stays at 0 and StayTime at 5.
            EXPECT_TRUE(active("/Canvas/Hud/ParkingIndicator")) << c.speed;
            EXPECT_EQ(indicator().fill_amount, 0) << c.speed;
            EXPECT_EQ(zone(kPickUp).StayTime, 5) << c.speed;
        }
    }
}

TEST_F(Zones, FiveSecondsWithoutABreak) {
    launch();
    play();
    park(kPickUp);
    seconds(2.5);
    // Half of the five seconds has passed: StayTime is 5 - 2.5 = 2.5 and the fill is 2.5 / 5 =
    // 0.5.
    EXPECT_NEAR(indicator().fill_amount, 0.5f, 0.01f);
    EXPECT_NEAR(zone(kPickUp).StayTime, 2.5f, 0.03f);
    seconds(2.3);
    body().hold_velocity({0, 0, 1});  // a little move at 4.8 s
    // A single frame of movement throws the whole 4.8 s away; the count is not merely paused.
    frames(1);
    EXPECT_EQ(indicator().fill_amount, 0);
    EXPECT_EQ(zone(kPickUp).StayTime, 5);
    body().hold_velocity({0, 0, 0});
    // Had any earlier time been kept, 4.9 s more would have reached the point. The next 0.2 s
    // brings the new stay to 5.1 s.
    seconds(4.9);
    EXPECT_FALSE(zone(kPickUp).enter);
    seconds(0.2);
    EXPECT_TRUE(zone(kPickUp).enter);
    EXPECT_FALSE(active("/Canvas/Hud/ParkingIndicator"));
}

TEST_F(Zones, LeavingHidesTheIndicatorAndStartsAgain) {
    launch();
    play();
    park(kPickUp);
    seconds(3);
    leave();
    // The zone notices the exit in the frame after the body is moved.
    frames(1);
    EXPECT_FALSE(active("/Canvas/Hud/ParkingIndicator"));
    EXPECT_EQ(indicator().fill_amount, 0);
    EXPECT_EQ(zone(kPickUp).StayTime, 5);
    park(kPickUp);
    // The three seconds of the first visit are not credited, so the second needs a full five
    // again.
    seconds(4.9);
    EXPECT_FALSE(zone(kPickUp).enter);
    seconds(0.2);
    EXPECT_TRUE(zone(kPickUp).enter);
}

// Each collider tagged "Player" counts on its own, so two of them use up the five seconds in 2.5:
// not yet at 2.4 s, reached by 2.6 s.
TEST_F(Zones, TwoPlayerCollidersCountTwiceAsFast) {
    launch();
    play();
    // Created below the vehicle, because a tagged collider without a vehicle root above it is
    // ignored.
    engine::Object& second = rt->world().create_object("Bumper", vehicle().child(0));
    second.set_tag("Player");
    second.add_component<engine::BoxCollider>();
    frames(1);
    park(kPickUp);
    seconds(2.4);
    EXPECT_FALSE(zone(kPickUp).enter);
    seconds(0.2);
    EXPECT_TRUE(zone(kPickUp).enter);
}

TEST_F(Zones, AReachedPointIgnoresTheVehicleButLeavingStillHidesTheIndicator) {
    launch();
    play();
    PickDropTrigger& pick = zone(kPickUp);
    park(kPickUp);
    seconds(5.1);
    ASSERT_TRUE(pick.enter);
    // Kept as it stands after the point is reached, to show that a further second in the zone does
    // not change it.
    const float stay = pick.StayTime;
    // Reaching the point has already hidden the indicator, so it is shown again by hand; otherwise
    // the check after leaving would pass without the zone doing anything.
    controller().UpdateParking(true, 0.3f);
    seconds(1);
    EXPECT_EQ(pick.StayTime, stay) << "no more counting";
    EXPECT_EQ(count_log("PickUpTriggerEntered;"), 1);
    leave();
    frames(1);
    EXPECT_FALSE(active("/Canvas/Hud/ParkingIndicator"));
    EXPECT_EQ(pick.StayTime, 5);
}

// The tag alone and a body in the zone alone are both not enough: the crate has no tag, and the
// tagged stray has no vehicle above it. Six seconds would have been plenty for either to reach the
// point.
TEST_F(Zones, OnlyTheVehicleTaggedPlayerCounts) {
    launch();
    play();
    // A loose object moved by code, and a "Player" collider with no vehicle root above it.
    engine::Object& crate = rt->world().create_object("Crate");
    crate.add_component<engine::BoxCollider>();
    crate.transform().set_position(at(kPickUp)->transform().position());
    engine::Object& stray = rt->world().create_object("Stray");
    stray.set_tag("Player");
    stray.add_component<engine::BoxCollider>();
    stray.transform().set_position(at(kPickUp)->transform().position());
    seconds(6);
    EXPECT_EQ(zone(kPickUp).StayTime, 5);
    EXPECT_FALSE(zone(kPickUp).enter);
    EXPECT_FALSE(active("/Canvas/Hud/ParkingIndicator"));
}

TEST_F(Zones, FirstOfTwoDeliveriesRevealsTheSecondPickUp) {
    struct Case {
        int level;
        bool joystick_after;  // levels 3 and 6 hide it
    };
    for (const Case& c : std::vector<Case>{{3, false}, {6, false}, {4, true}, {8, true}}) {
        const std::string root = "/Levels/Level" + std::to_string(c.level);
        launch(c.level);
        play();
        // The pick-ups are skipped here, so the count they would have left is set by hand: 1 makes
        // this the first delivery, and the 2 set further down makes the next one the last.
        GameConstants::pick_count = 1;
        at(root + "/DropOff1")->set_active(true);
        // Switched on beforehand so that a joystick found off afterwards was hidden by the
        // drop-off.
        at("/Canvas/Joystick")->set_active(true);
        zone(root + "/DropOff1").Reached();
        seconds(4.5);
        EXPECT_EQ(active("/Canvas/Joystick"), c.joystick_after) << c.level;
        EXPECT_TRUE(active(root + "/PickUp2")) << c.level;
        EXPECT_FALSE(active(root + "/PickUp1")) << c.level;
        EXPECT_TRUE(active(root + "/DropOff1")) << c.level << ": spent, not removed";
        EXPECT_FALSE(active(root + "/Passengers/SecondCustomer")) << c.level;
        EXPECT_FALSE(active("/Canvas/LevelComplete")) << c.level;
        // The first delivery leaves the count alone; the last one, below, sets it back to 0.
        EXPECT_EQ(GameConstants::pick_count, 1) << c.level;

        GameConstants::pick_count = 2;
        at(root + "/DropOff2")->set_active(true);
        zone(root + "/DropOff2").Reached();
        seconds(4.5);
        EXPECT_TRUE(active("/Canvas/LevelComplete")) << c.level;
        EXPECT_EQ(GameConstants::pick_count, 0) << c.level;
        EXPECT_FALSE(active(root + "/Passengers/Customer")) << c.level;
    }
}

// The checks close in on the moment of completion: 1.5 + 2.9 = 4.4 s is too early and one more
// frame of 0.1 s makes 4.5. In between the cut-scene replaces the camera rig, which is back at the
// end. A drop-off that ends the level is removed a frame later, unlike the first of two.
TEST_F(Zones, DropOffCompletesFourAndAHalfSecondsAfterItIsReached) {
    launch(9);
    play();
    zone("/Levels/Level9/DropOff").Reached();
    seconds(1.5);
    EXPECT_TRUE(active("/Levels/Level9/DropOff/Cutscene"));
    EXPECT_FALSE(active("/CameraRig"));
    seconds(2.9);
    EXPECT_FALSE(active("/Canvas/LevelComplete"));
    seconds(0.1);
    EXPECT_TRUE(active("/Canvas/LevelComplete"));
    EXPECT_TRUE(active("/CameraRig"));
    frames(1);
    EXPECT_EQ(at("/Levels/Level9/DropOff"), nullptr);
}

TEST_F(Zones, WithoutPassengersThePassengerStepsAreSkipped) {
    launch(3);
    play();
    // Removing the whole group leaves the pick-up nobody to move. It must still reveal the
    // drop-off and show the next objective within 3.8 s.
    rt->world().destroy(at("/Levels/Level3/Passengers"));
    frames(1);
    zone("/Levels/Level3/PickUp1").Reached();
    seconds(3.8);
    EXPECT_TRUE(active("/Levels/Level3/DropOff1"));
    EXPECT_TRUE(active("/Canvas/ObjectiveDialog"));
}

}  // namespace
}  // namespace curbside
