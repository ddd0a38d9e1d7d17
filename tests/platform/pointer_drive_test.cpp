// Driving with the pointer alone: a press on the road becomes a stick under the pointer that
// steers and accelerates at once; presses on a button are the button's.

#include "platform/pointer_drive.hpp"

#include "engine/widgets.hpp"
#include "platform/pointer_rig.hpp"
#include "platform/vehicle_controller.hpp"

namespace engine {
namespace {

// A 1920 x 1080 canvas (the headless display's size, so one reference pixel is one screen
// pixel) whose whole area drives, with a button at (100..300, 100..300) and the first vehicle
// at the origin.
class PointerDriving : public PointerRig {
  protected:
    PointerDriving() {
        Object& area = rt->world().create_object("Drive", canvas);
        area.add_component<UiRect>();
        drive = &area.add_component<PointerDrive>();
        Object& button = rt->world().create_object("Button", canvas);
        auto& r = button.add_component<UiRect>();
        r.anchor_min = r.anchor_max = {0, 0};
        r.offset_min = {100, 100};
        r.offset_max = {300, 300};
        button.add_component<Image>();
        button.add_component<Button>();
        car = first_vehicle();
    }

    PointerDrive* drive = nullptr;
    VehicleController* car = nullptr;
};

TEST_F(PointerDriving, OnePointerSteersAndAcceleratesAtOnceAndLettingGoStops) {
    press({1000, 500});
    frames(1);
    EXPECT_TRUE(drive->held);
    EXPECT_EQ(car->throttle, 0) << "the press itself is the centre";
    move({1000 + 160, 500 + 160});  // full travel up and right
    frames(1);
    EXPECT_FLOAT_EQ(car->steer, 1);
    EXPECT_FLOAT_EQ(car->throttle, 1);
    EXPECT_EQ(car->brake, 0);
    move({1000 - 80, 500});  // halfway left, level: steering only
    frames(1);
    EXPECT_LT(car->steer, -0.3f);
    EXPECT_GT(car->steer, -0.6f);
    EXPECT_EQ(car->throttle, 0);
    move({1000, 500 - 400});  // far below: full brake, clamped
    frames(1);
    EXPECT_FLOAT_EQ(car->brake, 1);
    EXPECT_EQ(car->throttle, 0);
    release();
    frames(1);
    EXPECT_FALSE(drive->held);
    EXPECT_EQ(car->steer, 0);
    EXPECT_EQ(car->throttle, 0);
    EXPECT_EQ(car->brake, 0);
}

TEST_F(PointerDriving, APressOnAButtonIsTheButtonsAndSwitchingOffLetsGo) {
    press({200, 200});
    frames(1);
    move({200 + 160, 200 + 160});
    frames(1);
    EXPECT_FALSE(drive->held);
    EXPECT_EQ(car->throttle, 0);
    release();
    frames(1);

    press({1000, 500});
    frames(1);
    move({1000, 500 + 160});
    frames(1);
    EXPECT_FLOAT_EQ(car->throttle, 1);
    drive->object().set_active(false);
    EXPECT_FALSE(drive->held);
    EXPECT_EQ(car->throttle, 0);
}

}  // namespace
}  // namespace engine
