// Hints on the loading screen, cut-scene props and the vehicle placed at the spawn point.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "core/game_constants.hpp"
#include "engine/widgets.hpp"
#include "gameplay/cutscene_anim.hpp"
#include "gameplay/hint_populate_data.hpp"
#include "gameplay/level_handler.hpp"
#include "level_fixture.hpp"

namespace curbside {
namespace {

// The hint and prop tests build their own objects in the running scene, while the vehicle tests
// use what the level itself places. None of them calls play(): a launch and some frames are
// enough, and the first frame is when new components show their first effect. The enableHints and
// carNumber settings are static and outlive a launch, so each test that depends on one sets it
// itself.
class SceneProps : public level_test::LevelFixture {
  protected:
    // A label with the hint component and these hints, made live in the running scene.
    Hint_Populate_Data& hint_label(std::vector<std::string> hints) {
        engine::Object& o = rt->world().create_object("HintLabel");
        // The starting text shows whether the component has written anything: it is still there
        // when the cycle stays idle.
        o.add_component<engine::Text>().text = "scene text";
        auto& h = o.add_component<Hint_Populate_Data>();
        h.hint_data = std::move(hints);
        return h;
    }
    std::string label_of(Hint_Populate_Data& h) {
        return h.object().get_component<engine::Text>()->text;
    }
};

// The last entry is never picked, so four hints give only A, B and C.
TEST_F(SceneProps, HintsNeverRepeatAndNeverShowTheLastEntry) {
    launch(std::nullopt);
    Hint_Populate_Data::enableHints = true;
    Hint_Populate_Data& hints = hint_label({"A", "B", "C", "D"});
    frames(1);
    EXPECT_EQ(hints.previousHint, hints.display_hintNumber);
    std::vector<std::string> shown{label_of(hints)};
    // At 0.25 s a frame, 400 frames are 100 s, and a change every 2 s makes about 50 hints.
    for (int i = 0; i < 400; ++i) {  // 100 s: 50 hints
        frames(1);
        if (label_of(hints) != shown.back()) shown.push_back(label_of(hints));
    }
    // A repeated hint would leave the label unchanged and add nothing to the list, so repeats
    // would show up here as too few entries.
    EXPECT_GE(shown.size(), 45u) << "a new hint every 2 s";
    std::set<std::string> seen(shown.begin(), shown.end());
    EXPECT_EQ(seen, (std::set<std::string>{"Hint: A", "Hint: B", "Hint: C"}));
    for (size_t i = 1; i < shown.size(); ++i) EXPECT_NE(shown[i], shown[i - 1]);
}

// The first frame shows a hint. Seven more make 1.75 s, still the same one, and the eighth
// completes the two seconds.
TEST_F(SceneProps, EachHintStaysTwoSecondsOfGameTime) {
    launch(std::nullopt);
    Hint_Populate_Data::enableHints = true;
    Hint_Populate_Data& hints = hint_label({"A", "B", "C"});
    frames(1);
    const std::string first = label_of(hints);
    frames(7);
    EXPECT_EQ(label_of(hints), first);
    frames(1);
    EXPECT_NE(label_of(hints), first) << "three hints alternate between the first two";

    rt->clock().set_time_scale(0.0001f);  // paused: the hint stays
    const std::string paused = label_of(hints);
    // Ten seconds of frames at this scale are only 0.001 s of game time, far from the next change.
    frames(40);
    EXPECT_EQ(label_of(hints), paused);
}

// Two hints leave just one that can be shown, so it appears once and stays. The 20 frames are 5 s,
// enough for two changes if the cycle were running.
TEST_F(SceneProps, HintsOffOrTooFewLeaveTheCycleIdle) {
    struct Case {
        bool enabled;
        std::vector<std::string> hints;
        const char* label;
    };
    const std::vector<Case> cases = {
        {false, {"A", "B", "C"}, "scene text"},
        {true, {}, "scene text"},
        {true, {"A", "B"}, "Hint: A"},
    };
    for (const Case& c : cases) {
        launch(std::nullopt);
        Hint_Populate_Data::enableHints = c.enabled;
        Hint_Populate_Data& hints = hint_label(c.hints);
        frames(20);
        EXPECT_EQ(label_of(hints), c.label) << c.hints.size();
    }
}

// The turn of 90 degrees makes forward point along x, so movement along the world's z axis would
// fail. At speed 2 one frame of 1/30 s covers 0.067 units, and 30 frames cover 2.
TEST_F(SceneProps, ThePropMovesAlongItsOwnForwardAxisAtItsSpeedPerSecond) {
    launch(std::nullopt);
    frame_seconds = 1.0 / 30;
    engine::Object& prop = rt->world().create_object("Prop");
    prop.transform().set_euler_angles({0, 90, 0});  // facing +x
    auto& anim = prop.add_component<CutsceneAnim>();
    // The distances below are worked out from this default speed.
    EXPECT_EQ(anim.AnimSpeed, 2);
    frames(1);
    EXPECT_NEAR(prop.transform().position().x, 2.0f / 30, 1e-5f);
    frames(29);
    EXPECT_NEAR(prop.transform().position().x, 2, 1e-4f);
    EXPECT_NEAR(prop.transform().position().z, 0, 1e-4f);

    rt->clock().set_time_scale(0.0001f);
    frames(30);
    // One second of frames at this scale moves the prop by 2 * 0.0001 = 0.0002 units, inside the
    // tolerance.
    EXPECT_NEAR(prop.transform().position().x, 2, 1e-3f) << "paused, it practically stands";
}

// The spawn point gives position and heading, and the number chosen decides which vehicle stands
// there.
TEST_F(SceneProps, TheChosenVehicleStandsAtTheSpawnPoint) {
    struct Case {
        int car;
        const char* root;
    };
    for (const Case& c : std::vector<Case>{{0, "/Vehicle0"}, {2, "/Vehicle2"}, {3, "/Vehicle3"}}) {
        launch(6);
        // Set between the launch and the first frame, because the vehicle is placed in that frame.
        GameConstants::carNumber = c.car;
        frames(1);
        engine::Object* vehicle = at(c.root);
        ASSERT_NE(vehicle, nullptr) << c.car;
        const engine::Transform& spawn = at("/Levels/Level6/Spawn")->transform();
        EXPECT_EQ(vehicle->transform().position(), spawn.position()) << c.car;
        EXPECT_NEAR(vehicle->transform().euler_angles().y, 180, 1e-3f) << c.car;
        EXPECT_EQ(at("/Levels/Level6")->get_component<LevelHandler>()->CarNumber, c.car);
    }
}

// An unknown number is logged once and leaves the level without any object tagged "Player"; no
// other vehicle takes its place.
TEST_F(SceneProps, AVehicleNumberWithoutATemplatePlacesNothing) {
    launch(1);
    GameConstants::carNumber = 9;
    frames(1);
    EXPECT_EQ(rt->world().find_with_tag("Player"), nullptr);
    EXPECT_EQ(count_log("LevelHandler: no vehicle 9"), 1);
}

}  // namespace
}  // namespace curbside
