// The player's vehicle as a player drives it: the shipped prefabs and their hierarchy, throttle,
// brake, steering, the keyboard, and standing still enough to park.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/assets.hpp"
#include "engine/collider.hpp"
#include "engine/rigidbody.hpp"
#include "engine/runtime.hpp"
#include "engine/scene_loader.hpp"
#include "platform/camera_rig.hpp"
#include "platform/vehicle_controller.hpp"

namespace engine {
namespace {

// Each test gets a fresh runtime and world, so no vehicle or held key carries over from another
// test.
class Vehicle : public ::testing::Test {
  protected:
    Vehicle() {
        RunConfig config;
        config.content_dir = CURBSIDE_CONTENT_DIR;
        rt = std::make_unique<Runtime>(std::move(config));
    }

    Object& spawn(const std::string& prefab = "prefabs/vehicle0.json") {
        return instantiate(*rt->assets().prefab(prefab), {0, 0, 0}, glm::quat(1, 0, 0, 0));
    }
    // Frames of one fixed step (0.02 s) for `seconds`.
    void drive(double seconds) {
        // Rounded, not truncated: a quotient a hair below a whole number would lose a frame.
        // drive(0.7) runs 35 frames.
        for (int i = 0; i < static_cast<int>(std::lround(seconds / 0.02)); ++i) rt->run_frame(0.02);
    }
    static float yaw_degrees(Object& o) {
        // The arguments are x first, then z, so the angle is measured from +z: forward (0, 0, 1)
        // gives 0 and (1, 0, 0) gives 90. The result wraps at 180 degrees.
        glm::vec3 f = o.transform().forward();
        return glm::degrees(std::atan2(f.x, f.z));  // positive: turned right (towards +x)
    }

    std::unique_ptr<Runtime> rt;
};

struct PrefabCase {
    const char* file;
    float length;  // of its collider, along z
    float max_speed;
};

class VehiclePrefab : public Vehicle, public ::testing::WithParamInterface<PrefabCase> {};

TEST_P(VehiclePrefab, CarriesTheHierarchyTheZonesRelyOn) {
    Object& root = spawn(GetParam().file);
    auto* rb = root.get_component<Rigidbody>();
    ASSERT_NE(rb, nullptr);
    EXPECT_EQ(rb->body_type, BodyType::Dynamic);
    auto* controller = root.get_component<VehicleController>();
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(controller->max_speed, GetParam().max_speed);
    // The child order matters here as well as the names: the body must be the root's first child,
    // and the tagged collider the body's first.
    Object* body = root.child(0);
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->name(), "Body");
    Object* collider = body->child(0);
    ASSERT_NE(collider, nullptr);
    EXPECT_EQ(collider->tag(), "Player");
    auto* box = collider->get_component<BoxCollider>();
    ASSERT_NE(box, nullptr);
    EXPECT_FALSE(box->is_trigger);
    // The length along the car is the box's own y size, not its z.
    EXPECT_EQ(box->size.y, GetParam().length);
    // The zones find the root as the grandparent of the tagged collider.
    EXPECT_EQ(rt->world().find_with_tag("Player")->parent()->parent(), &root);
    EXPECT_EQ(player_vehicle_root(), &root);
}

INSTANTIATE_TEST_SUITE_P(Shipped, VehiclePrefab,
                         ::testing::Values(PrefabCase{"prefabs/vehicle0.json", 3.6f, 11},
                                           PrefabCase{"prefabs/vehicle1.json", 4.2f, 13},
                                           PrefabCase{"prefabs/vehicle2.json", 4.8f, 15},
                                           PrefabCase{"prefabs/vehicle3.json", 4.0f, 17}));

TEST_F(Vehicle, ThrottleAcceleratesAlongItsForwardAxisUpToTopSpeed) {
    Object& car = spawn();
    // Turned away from the default +z, so that driving along a fixed world axis would fail the
    // position checks below.
    car.transform().set_euler_angles({0, 90, 0});  // facing +x
    auto& c = *car.get_component<VehicleController>();
    c.throttle = 1;
    drive(1);
    // One second at full throttle would give at most `acceleration` units per second; the lower
    // bound leaves room for losses on the way.
    EXPECT_GT(c.speed, c.acceleration * 0.6f);
    EXPECT_LE(c.speed, c.acceleration * 1);
    EXPECT_GT(car.transform().position().x, 3);
    EXPECT_NEAR(car.transform().position().z, 0, 1e-3);
    drive(5);
    EXPECT_FLOAT_EQ(c.speed, c.max_speed);
    EXPECT_NEAR(car.get_component<Rigidbody>()->speed(), c.max_speed, 1e-3);
}

TEST_F(Vehicle, BrakeStopsAndItStaysParkedBelowTheZoneThreshold) {
    Object& car = spawn();
    auto& c = *car.get_component<VehicleController>();
    auto& rb = *car.get_component<Rigidbody>();
    c.throttle = 1;
    drive(2);
    c.throttle = 0;
    c.brake = 1;
    // Stopping from 11 takes 11 / 20 = 0.55 s, which leaves about 0.15 s of braking at a
    // standstill. A longer drive here could engage reverse and fail the checks below.
    drive(0.7);  // 11 units/s at 20 units/s^2, then less than a moment standing
    EXPECT_EQ(rb.speed(), 0);
    EXPECT_TRUE(c.braking);
    EXPECT_FALSE(c.reversing);  // let go before reverse engages
    c.brake = 0;
    // A copy of the position, compared exactly at the end: even a slow creep below the speed limit
    // would show.
    glm::vec3 parked = car.transform().position();
    for (int i = 0; i < 250; ++i) {  // five seconds, as a zone counts them
        rt->run_frame(0.02);
        // ASSERT ends the test at the first step that moves, so the message names that step
        // instead of repeating for the rest.
        ASSERT_LT(rb.speed(), 0.01f) << "after " << i << " steps";
    }
    EXPECT_FALSE(c.braking);
    EXPECT_EQ(car.transform().position(), parked);
}

TEST_F(Vehicle, LeftAloneItCoastsToAnExactStop) {
    Object& car = spawn();
    auto& c = *car.get_component<VehicleController>();
    c.throttle = 1;
    drive(1);
    c.throttle = 0;
    // Neither throttle nor brake is set, so the stop comes from the controller's own slowing, and
    // it must reach zero itself, not just come close.
    drive(4);
    EXPECT_EQ(car.get_component<Rigidbody>()->speed(), 0);
}

struct SteerCase {
    const char* name;
    float throttle, steer;
    // 1 is a turn to the right, -1 to the left. In reverse the sign is opposite to the steering,
    // since the tail goes the way the wheel is turned.
    float turn_sign;  // of the heading change
};

class Steering : public Vehicle, public ::testing::WithParamInterface<SteerCase> {};

TEST_P(Steering, TurnsTheWayADriverExpects) {
    Object& car = spawn();
    auto& c = *car.get_component<VehicleController>();
    c.throttle = GetParam().throttle;
    drive(1.2);  // under way first (reverse engages after a moment at a standstill)
    c.steer = GetParam().steer;
    drive(1);
    float yaw = yaw_degrees(car);
    // The sign folds both directions into one check: a yaw of -30 with turn_sign -1 gives 30,
    // which passes. A turn beyond 180 degrees would wrap and fail, so the steering time must stay
    // short.
    EXPECT_GT(yaw * GetParam().turn_sign, 20) << yaw;
    // No sideways slide to speak of: the velocity points along the car's axis.
    glm::vec3 v = car.get_component<Rigidbody>()->velocity();
    glm::vec3 f = car.transform().forward();
    // In reverse the velocity points against the forward axis and the dot product is near -1,
    // hence the absolute value. A tolerance of 0.02 allows a slip of about 11 degrees.
    EXPECT_NEAR(std::abs(glm::dot(glm::normalize(v), f)), 1, 0.02);
}

INSTANTIATE_TEST_SUITE_P(Cases, Steering,
                         ::testing::Values(SteerCase{"AheadRight", 1, 1, 1},
                                           SteerCase{"AheadLeft", 1, -1, -1},
                                           SteerCase{"ReverseRight", -1, 1, -1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Vehicle, StandingStillItDoesNotTurn) {
    Object& car = spawn();
    // Full lock without throttle: heading may change only while the car moves.
    car.get_component<VehicleController>()->steer = 1;
    drive(1);
    EXPECT_NEAR(yaw_degrees(car), 0, 1e-4);
}

TEST_F(Vehicle, DownKeyBrakesThenReversesAndLettingGoClearsTheInputs) {
    Object& car = spawn();
    auto& c = *car.get_component<VehicleController>();
    rt->input().queue_key(Key::Up, true);
    drive(1);
    EXPECT_GT(c.speed, 5);
    rt->input().queue_key(Key::Up, false);
    rt->input().queue_key(Key::Down, true);
    // Five frames of braking take about 2 units per second off a speed above 5, so the car is
    // still rolling forward when checked.
    drive(0.1);
    EXPECT_EQ(c.brake, 1);
    EXPECT_GT(c.speed, 0);
    EXPECT_TRUE(c.braking);
    EXPECT_FALSE(c.reversing);
    // Long enough to finish stopping, wait out the moment at a standstill and pick up speed
    // backwards.
    drive(1.5);
    EXPECT_TRUE(c.reversing);
    EXPECT_FALSE(c.braking);
    EXPECT_LT(c.speed, 0);
    rt->input().queue_key(Key::Down, false);
    // A single frame must be enough to clear the inputs.
    drive(0.02);
    EXPECT_EQ(c.throttle, 0);
    EXPECT_EQ(c.brake, 0);
}

// A pad's stick and triggers drive in proportion to their travel; the stick's own travel wins
// over the arrow key it also holds far out, and a stick inside its dead zone does nothing.
TEST_F(Vehicle, PadTriggersAndStickDriveInProportion) {
    Object& car = spawn();
    auto& c = *car.get_component<VehicleController>();
    Input& in = rt->input();
    in.queue_pad_axis(PadAxis::Throttle, 0.4f);
    in.queue_pad_axis(PadAxis::Steer, 0.05f);
    drive(0.1);
    EXPECT_FLOAT_EQ(c.throttle, 0.4f);
    EXPECT_EQ(c.steer, 0) << "drift inside the dead zone";
    in.queue_pad_axis(PadAxis::Steer, -0.9f);
    in.queue_key(Key::Left, true, InputDevice::Pad);
    drive(0.1);
    EXPECT_FLOAT_EQ(c.steer, -0.9f);
    // Axis values stand until replaced, so the throttle is brought back to zero before the brake
    // is tried alone.
    in.queue_pad_axis(PadAxis::Throttle, 0);
    in.queue_pad_axis(PadAxis::Brake, 0.5f);
    drive(0.1);
    EXPECT_EQ(c.throttle, 0);
    EXPECT_FLOAT_EQ(c.brake, 0.5f);
    in.queue_pad_axis(PadAxis::Brake, 0);
    in.queue_pad_axis(PadAxis::Steer, 0);
    // The key has to be released along with the axis, or it would go on steering left once the
    // stick is centred.
    in.queue_key(Key::Left, false, InputDevice::Pad);
    drive(0.1);
    EXPECT_EQ(c.throttle, 0);
    EXPECT_EQ(c.brake, 0);
    EXPECT_EQ(c.steer, 0);
}

TEST_F(Vehicle, OnScreenInputsStandWhenNoKeyIsHeld) {
    Object& car = spawn();
    auto& c = *car.get_component<VehicleController>();
    c.throttle = 0.5f;  // as a pedal button sets it
    drive(1);
    // Fifty frames without a key must not overwrite a value set from outside.
    EXPECT_EQ(c.throttle, 0.5f);
    // Half throttle halves the acceleration, so after one second the speed lies between 0.3 and
    // 0.5 of it.
    EXPECT_GT(c.speed, c.acceleration * 0.5f * 0.6f);
    EXPECT_LE(c.speed, c.acceleration * 0.5f);
}

TEST_F(Vehicle, HeldVelocityOverridesTheControlsUntilReleased) {
    Object& car = spawn();
    auto& c = *car.get_component<VehicleController>();
    auto& rb = *car.get_component<Rigidbody>();
    // Full brake would hold the car still, so any movement below can come only from the held
    // velocity.
    c.brake = 1;
    rb.hold_velocity({0.02f, 0, 0});
    drive(1);
    EXPECT_FLOAT_EQ(rb.speed(), 0.02f);
    EXPECT_NEAR(car.transform().position().x, 0.02, 1e-4);
    rb.release_velocity();
    // The brake is still on from before, and two frames of it are plenty to stop 0.02 units per
    // second.
    drive(0.04);
    EXPECT_EQ(rb.speed(), 0);
}

TEST_F(Vehicle, CameraRigFollowsFromBehind) {
    Object& car = spawn();
    car.transform().set_position({5, 0, 5});
    Object& rig = instantiate(*rt->assets().prefab("prefabs/camera_rig.json"), {0, 0, 0},
                              glm::quat(1, 0, 0, 0));
    auto& cam = *rig.get_component<CameraRig>();
    drive(0.02);  // start snaps to the target
    glm::vec3 expected = glm::vec3(5, 0, 5) + cam.offset;
    EXPECT_NEAR(glm::distance(rig.transform().position(), expected), 0, 1e-3);
    // It looks past the car at a point look_ahead in front of it, the car low in the middle.
    glm::vec3 look = rig.transform().forward();
    const glm::vec3 ahead = glm::vec3(5, 1, 5) + car.transform().forward() * cam.look_ahead;
    EXPECT_GT(glm::dot(look, glm::normalize(ahead - expected)), 0.999f);
    EXPECT_GT(glm::dot(look, glm::normalize(glm::vec3(5, 0.5f, 5) - expected)),
              std::cos(glm::radians(25.0f)));
}

}  // namespace
}  // namespace engine
