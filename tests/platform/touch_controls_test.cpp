// The on-screen driving controls: pedals and steering buttons act while the finger stays on
// them, the joystick steers and drives by how far it is pulled, and letting go stops them.

#include "platform/touch_controls.hpp"
#include "engine/widgets.hpp"
#include "platform/pointer_rig.hpp"
#include "platform/vehicle_controller.hpp"

namespace engine {
namespace {

// A 1920 x 1080 canvas with a pedal at (100..300, 100..300) and a joystick at
// (1500..1800, 100..400), and the first vehicle at the origin.
class TouchControls : public PointerRig {
  protected:
    TouchControls() {
        pedal = &place(*canvas, "Pedal", {100, 100}, {300, 300}).add_component<PedalButton>();
        Object& stick = place(*canvas, "Stick", {1500, 100}, {1800, 400});
        Object& knob = place(stick, "Knob", {-50, -50}, {50, 50});
        auto& r = *knob.get_component<UiRect>();
        r.anchor_min = r.anchor_max = {0.5f, 0.5f};
        joystick = &stick.add_component<TouchJoystick>();
        joystick->knob = knob.ref();
        car = first_vehicle();
    }
    static Object& place(Object& parent, const char* name, glm::vec2 lo, glm::vec2 hi) {
        Object& o = parent.world().create_object(name, &parent);
        auto& r = o.add_component<UiRect>();
        r.anchor_min = r.anchor_max = {0, 0};
        r.offset_min = lo;
        r.offset_max = hi;
        o.add_component<Image>();
        return o;
    }

    PedalButton* pedal = nullptr;
    TouchJoystick* joystick = nullptr;
    VehicleController* car = nullptr;
};

TEST_F(TouchControls, APedalHeldDrivesTheCarAndLettingGoStopsIt) {
    ASSERT_TRUE(car);
    press({200, 200});
    frames(60);
    EXPECT_TRUE(pedal->held);
    EXPECT_EQ(car->throttle, 1);
    EXPECT_GT(car->speed, 1);
    release();
    frames(1);
    EXPECT_FALSE(pedal->held);
    EXPECT_EQ(car->throttle, 0);
}

TEST_F(TouchControls, EachPedalSetsItsOwnInput) {
    struct Case {
        PedalButton::Action action;
        float throttle, brake, steer;
    };
    for (Case c :
         {Case{PedalButton::Action::Brake, 0, 1, 0}, Case{PedalButton::Action::SteerLeft, 0, 0, -1},
          Case{PedalButton::Action::SteerRight, 0, 0, 1}}) {
        pedal->action = c.action;
        press({200, 200});
        frames(1);
        EXPECT_EQ(car->throttle, c.throttle);
        EXPECT_EQ(car->brake, c.brake);
        EXPECT_EQ(car->steer, c.steer);
        release();
        frames(1);
        EXPECT_EQ(car->brake, 0);
        EXPECT_EQ(car->steer, 0);
    }
}

TEST_F(TouchControls, AFingerThatSlidesOffOrStartedElsewhereDoesNotHold) {
    press({200, 200});
    frames(1);
    move({600, 600});
    frames(1);
    EXPECT_FALSE(pedal->held);
    EXPECT_EQ(car->throttle, 0);
    release();
    frames(1);
    press({600, 600});  // begun outside, then moved onto it
    frames(1);
    move({200, 200});
    frames(1);
    EXPECT_FALSE(pedal->held);
}

TEST_F(TouchControls, TheJoystickSteersAndDrivesByItsPullAndCentresOnRelease) {
    press({1650, 250});  // the centre: inside the dead zone
    frames(1);
    EXPECT_TRUE(joystick->held);
    EXPECT_EQ(car->throttle, 0);
    move({1800, 400});  // top right corner: full right, full ahead
    frames(1);
    EXPECT_FLOAT_EQ(car->steer, 1);
    EXPECT_FLOAT_EQ(car->throttle, 1);
    EXPECT_EQ(joystick->knob->get_component<UiRect>()->anchor_min, glm::vec2(1, 1));
    release();
    frames(1);
    EXPECT_FALSE(joystick->held);
    EXPECT_EQ(car->steer, 0);
    EXPECT_EQ(car->throttle, 0);
    EXPECT_EQ(joystick->knob->get_component<UiRect>()->anchor_min, glm::vec2(0.5f, 0.5f));
}

}  // namespace
}  // namespace engine
