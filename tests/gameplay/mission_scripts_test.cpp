// The mission scripts of the shipped levels at their start: the joystick the walk begins with
// and its two images, and a level whose mall mission is already on.

#include "gameplay/custom_script.hpp"

#include <gtest/gtest.h>

#include "engine/widgets.hpp"
#include "level_fixture.hpp"

namespace curbside {
namespace {

class MissionStart : public level_test::LevelFixture {
  protected:
    custom_script& script(int level) {
        const std::string path = "/Levels/Level" + std::to_string(level) + "/MallMission/Start";
        return *at(path)->get_component<custom_script>();
    }
    // A joystick root, inactive, with a base image (child 0) and a ring image (child 1) whose
    // child 0 is the thumb; ring and thumb images start disabled.
    engine::Object& joystick() {
        engine::Object& root = rt->world().create_object("Stick");
        root.add_component<engine::Image>();
        engine::Object& base = rt->world().create_object("Base", &root);
        base.add_component<engine::Image>().set_enabled(false);
        engine::Object& ring = rt->world().create_object("Ring", &root);
        ring.add_component<engine::Image>().set_enabled(false);
        rt->world().create_object("Thumb", &ring).add_component<engine::Image>().set_enabled(false);
        root.set_active(false);
        return root;
    }
    static bool image_on(engine::Object* o) { return o->get_component<engine::Image>()->enabled(); }
};

TEST_F(MissionStart, TheWalkShowsTheJoystickWithItsRingAndThumb) {
    for (int level : {2, 7}) {
        SCOPED_TRACE(level);
        launch(level);
        engine::Object& stick = joystick();
        script(level).joystick_controls = stick.ref();
        frames(1);
        EXPECT_TRUE(stick.active_self());
        EXPECT_TRUE(image_on(stick.child(1)));
        EXPECT_TRUE(image_on(stick.child(1)->child(0)));
        EXPECT_FALSE(image_on(stick.child(0))) << "only the ring and its thumb";
    }
}

TEST_F(MissionStart, AMallMissionAlreadyOnSkipsTheWalk) {
    launch(7);
    at("/Levels/Level7/MallMission/Mall")->set_active(true);
    at("/Canvas/Joystick")->set_active(false);
    frames(1);
    EXPECT_EQ(at("/Levels/Level7/MallMission/ThirdPerson"), nullptr);
    EXPECT_FALSE(active("/Canvas/Joystick"));
    EXPECT_FALSE(active("/Canvas/ObjectiveDialog"));
    EXPECT_NE(text("/Canvas/ObjectiveDialog/Panel/Label"), "Go to Your Destination...");
}

}  // namespace
}  // namespace curbside
