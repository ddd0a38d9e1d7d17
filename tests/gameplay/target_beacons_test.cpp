// The level's beacons in the shipped scene: the one lit is always the way-finder's target, in
// the frame the target changes, through the stages of levels 1 and 2; a zone the car stands
// in is occupied and shows its own stand-still count, and nothing once it is left or spent.

#include "gameplay/target_beacons.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/beacon.hpp"
#include "engine/rigidbody.hpp"
#include "gameplay/pick_drop_trigger.hpp"
#include "gameplay/way_finder.hpp"
#include "level_fixture.hpp"

namespace curbside::level_test {
namespace {

class Beacons : public LevelFixture {
  protected:
    void SetUp() override { frame_seconds = 0.1; }

    WayFinder& finder() { return *at("/Canvas/Hud/Guide")->get_component<WayFinder>(); }
    engine::Beacon& beacon(const std::string& path) {
        return *at(path)->get_component<engine::Beacon>();
    }
    engine::Rigidbody& body() { return *at("/Vehicle0")->get_component<engine::Rigidbody>(); }
    void park(const std::string& path, glm::vec3 velocity = {0, 0, 0}) {
        body().move_position(at(path)->transform().position());
        body().hold_velocity(velocity);
    }
    // The paths of the lit beacons of active objects.
    std::vector<std::string> lit() {
        std::vector<std::string> out;
        rt->world().for_each_object([&](engine::Object& o) {
            if (auto* b = o.get_component<engine::Beacon>();
                b && b->lit && o.active_in_hierarchy() && !o.destroy_pending())
                out.push_back(o.path());
        });
        return out;
    }
};

struct Stage {
    const char* name;
    int level;
    std::function<void()> reach;  // from the start of the level to the stage, frame by frame
    const char* target;           // the one beacon lit
};

TEST_F(Beacons, OnlyTheTargetIsLitFromTheFrameItBecomesTheTarget) {
    const Stage stages[] = {
        {"level 1, the pick-up", 1, [this] { play(); }, "/Levels/Level1/PickUp"},
        {"level 1, its drop-off shown", 1,
         [this] {
             play();
             at("/Levels/Level1/PickUp")->set_active(false);
             at("/Levels/Level1/DropOff")->set_active(true);
         },
         "/Levels/Level1/DropOff"},
        {"level 2, the walk to the mission trigger", 2, [this] { frames(1); },
         "/Levels/Level2/MallMission/Start"},
        {"level 2, the mall's second destination", 2,
         [this] {
             frames(1);
             at("/Levels/Level2/MallMission/Mall")->set_active(true);
         },
         "/Levels/Level2/MallMission/SecondDestination"},
        {"level 2, the pick-up", 2, [this] { play(); }, "/Levels/Level2/PickUp"},
        {"level 9, its drop-off out from the start too", 9, [this] { play(); },
         "/Levels/Level9/PickUp"},
    };
    for (const Stage& s : stages) {
        SCOPED_TRACE(s.name);
        launch(s.level);
        s.reach();
        frames(1);
        ASSERT_NE(finder().target.get(), nullptr);
        EXPECT_EQ(finder().target.get()->path(), s.target);
        EXPECT_EQ(lit(), std::vector<std::string>{s.target});
    }
}

TEST_F(Beacons, AnOccupiedZoneShowsItsOwnCountUntilLeftOrSpent) {
    const std::string pick_up = "/Levels/Level1/PickUp";
    launch(1);
    play();
    engine::Beacon& b = beacon(pick_up);
    const PickDropTrigger& zone = *at(pick_up)->get_component<PickDropTrigger>();
    EXPECT_FALSE(b.occupied);
    EXPECT_EQ(b.fill, 0);

    park(pick_up, {0, 0, 0.5f});  // rolling inside: occupied, the count not running
    seconds(1);
    EXPECT_TRUE(b.occupied);
    EXPECT_EQ(b.fill, 0);
    EXPECT_EQ(b.seconds_left, 5);

    park(pick_up);
    seconds(2);
    EXPECT_TRUE(b.occupied);
    EXPECT_GT(b.fill, 0.3f);
    EXPECT_FLOAT_EQ(b.fill, 1 - zone.StayTime / 5);
    EXPECT_FLOAT_EQ(b.seconds_left, zone.StayTime);

    body().move_position({0, 0, -40});
    frames(1);
    EXPECT_FALSE(b.occupied);
    EXPECT_EQ(b.fill, 0);
    EXPECT_EQ(b.seconds_left, 0);

    park(pick_up);
    seconds(5.2);
    ASSERT_TRUE(zone.enter);
    EXPECT_FALSE(b.occupied) << "a reached zone is spent";
    EXPECT_EQ(b.fill, 0);
    EXPECT_FALSE(b.lit);
}

}  // namespace
}  // namespace curbside::level_test
