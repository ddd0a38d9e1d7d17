// Arcade handling.
// Needs: a Rigidbody on the same object; the inputs; the fixed step length.
// Gives: a velocity and a turn rate on the body every fixed step, so that a player can drive,
// brake to a standstill and park: top speed max_speed ahead and reverse_speed back, no
// sideways slide to speak of, and an exact stop (speed 0) when left alone.
// How: split the body's velocity into a forward and a sideways part; throttle, brake and
// coasting change the forward part by at most their rate times the step, the sideways part
// decays by `grip`; steering turns at turn_rate scaled by the forward speed (up to 3 units/s),
// so a standing vehicle does not turn and reversing turns the other way.

#include "platform/vehicle_controller.hpp"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/input.hpp"
#include "engine/object.hpp"
#include "engine/reflection.hpp"
#include "engine/rigidbody.hpp"
#include "engine/runtime.hpp"

namespace engine {

namespace {

constexpr float kFullTurnSpeed = 3;  // units per second from which steering turns fully
constexpr float kStill = 0.05f;      // units per second under which a coasting vehicle stops

float toward_zero(float v, float by) {
    return v > 0 ? std::max(0.0f, v - by) : std::min(0.0f, v + by);
}

}  // namespace

Object* player_vehicle_root() {
    Object* tagged = world().find_with_tag("Player");
    Rigidbody* rb = tagged ? tagged->get_component_in_parent<Rigidbody>() : nullptr;
    return rb ? &rb->object() : nullptr;
}

void VehicleController::read_keyboard(float forward_speed) {
    Input& in = input();
    bool up = in.key_held(Key::Up) || in.key_held(Key::W);
    bool down = in.key_held(Key::Down) || in.key_held(Key::S);
    bool left = in.key_held(Key::Left) || in.key_held(Key::A);
    bool right = in.key_held(Key::Right) || in.key_held(Key::D);
    if (!(up || down || left || right)) {
        if (keyboard_driving_) throttle = steer = brake = 0;
        keyboard_driving_ = false;
        return;
    }
    keyboard_driving_ = true;
    throttle = up ? 1.0f : 0.0f;
    brake = 0;
    if (down) {
        if (forward_speed > kStill || up)
            brake = 1;  // first brake
        else
            throttle = -1;  // then reverse
    }
    steer = (right ? 1.0f : 0.0f) - (left ? 1.0f : 0.0f);
}

void VehicleController::fixedUpdate() {
    auto* rb = object().get_component<Rigidbody>();
    if (!rb || rb->velocity_held()) return;  // held by code: the controls yield
    const float dt = static_cast<float>(game_clock().fixed_delta_time());

    glm::vec3 f = transform().forward();
    glm::vec3 forward = glm::length(glm::vec2(f.x, f.z)) > 1e-4f
                            ? glm::normalize(glm::vec3(f.x, 0, f.z))
                            : glm::vec3(0, 0, 1);
    glm::vec3 v = rb->velocity();
    float ahead = glm::dot(v, forward);
    glm::vec3 sideways = v - forward * ahead;
    if (keyboard) read_keyboard(ahead);

    float t = std::clamp(throttle, -1.0f, 1.0f);
    float b = std::clamp(brake, 0.0f, 1.0f);
    float s = std::clamp(steer, -1.0f, 1.0f);
    if (t != 0) {
        // Throttle against the motion brakes first, as a driver expects.
        bool against = (t > 0 && ahead < 0) || (t < 0 && ahead > 0);
        ahead = against ? toward_zero(ahead, brake_deceleration * std::abs(t) * dt)
                        : ahead + acceleration * t * dt;
    } else if (b == 0) {
        ahead = toward_zero(ahead, coast_deceleration * dt);
        if (std::abs(ahead) < kStill) ahead = 0;
    }
    ahead = toward_zero(ahead, brake_deceleration * b * dt);
    ahead = std::clamp(ahead, -reverse_speed, max_speed);
    sideways *= std::max(0.0f, 1 - grip * dt);
    if (glm::length(sideways) < kStill) sideways = {0, 0, 0};

    float turn = glm::radians(turn_rate) * s * std::clamp(ahead / kFullTurnSpeed, -1.0f, 1.0f);
    rb->set_velocity(forward * ahead + sideways);
    rb->set_angular_velocity({0, turn, 0});
    speed = ahead;
}

static const Register<VehicleController> registration("VehicleController", [](auto& t) {
    t.field("throttle", &VehicleController::throttle);
    t.field("steer", &VehicleController::steer);
    t.field("brake", &VehicleController::brake);
    t.field("keyboard", &VehicleController::keyboard);
    t.field("max_speed", &VehicleController::max_speed);
    t.field("reverse_speed", &VehicleController::reverse_speed);
    t.field("acceleration", &VehicleController::acceleration);
    t.field("brake_deceleration", &VehicleController::brake_deceleration);
    t.field("coast_deceleration", &VehicleController::coast_deceleration);
    t.field("turn_rate", &VehicleController::turn_rate);
    t.field("grip", &VehicleController::grip);
    t.field("speed", &VehicleController::speed);
});

}  // namespace engine
