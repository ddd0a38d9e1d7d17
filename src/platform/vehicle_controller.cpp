// Arcade handling.
// Needs: a Rigidbody on the same object; the inputs; the fixed step length.
// Gives: a velocity and a turn rate on the body every fixed step, so that a player can drive,
// brake to a standstill and park: the car pulls at once from a standstill, tops out at
// max_speed ahead and reverse_speed back, coasts to an exact stop (speed 0) within a few
// lengths when left alone, and slides sideways only after a knock.
// How: split the body's velocity into a forward and a sideways part. Of the pedals, one pulls
// in the gear's direction (throttle in drive, brake in reverse) and the other brakes; pulling
// changes the forward part by the acceleration, falling off towards top speed; braking and
// coasting take away at most their rate times the step and stop exactly at zero. The gear
// changes only at a standstill: to reverse after the brake has been held there a moment, back
// to drive as soon as the throttle is pressed. The sideways part decays by `grip`. The turn
// rate comes from the steering model at the forward speed. Contacts from the physics bridge
// change the velocity the next step starts from (a wall takes away the part of the motion
// into it), but not its turn: the controller sets the angular velocity every step, so a knock
// does not spin the car. While the pull drives the car into a contact (the bridge's contacts
// of the body), the sideways part is kept rather than decayed (the wall turned the drive
// into it: the car slides along the wall, at most at top speed), and the steering turns the
// car as if rolling at scrub_speed, pivoting on the axle away from the wall (the end against
// it swings along it), so that Up and a steer away get it off any wall or corner. Without
// that, the grip undid each step the slide the wall made and the turn fell to nothing with
// the speed the wall took: a car nosed into a wall stuck there until it reversed out.

#include "platform/vehicle_controller.hpp"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/device.hpp"
#include "engine/input.hpp"
#include "engine/object.hpp"
#include "engine/reflection.hpp"
#include "engine/rigidbody.hpp"
#include "engine/runtime.hpp"
#include "engine/ui.hpp"

namespace engine {

namespace {

constexpr float kStill = 0.05f;  // units per second under which a coasting vehicle stops
constexpr float kTwoPi = 6.2831853f;
constexpr float kPadDeadZone = 0.08f;  // of a pad axis's travel
// The cosine of the angle between the drive and a contact's normal past which the car pushes
// into it (about 84 degrees: a wall the car runs along does not count).
constexpr float kAgainst = 0.1f;

float toward_zero(float v, float by) {
    return v > 0 ? std::max(0.0f, v - by) : std::min(0.0f, v + by);
}

}  // namespace

Object* player_vehicle_root() {
    // Asked many times a frame (HUD, camera, sounds, the driver): the body is found by its
    // registered type, a comparison per component, rather than by a cast.
    static const TypeInfo* const body = registered_type(typeid(Rigidbody));
    for (Object* o = world().find_with_tag("Player"); o; o = o->parent())
        for (const auto& c : o->components())
            if (c->type() == body && !c->destroyed()) return o;
    return nullptr;
}

bool driving_input_blocked() {
    return runtime().ui().shown_dialog() != nullptr;
}

void VehicleController::read_keyboard() {
    if (driving_input_blocked()) {
        if (keyboard_driving_) throttle = steer = brake = 0;
        keyboard_driving_ = false;
        return;
    }
    Input& in = input();
    bool up = in.key_held(Key::Up) || in.key_held(Key::W);
    bool down = in.key_held(Key::Down) || in.key_held(Key::S);
    bool left = in.key_held(Key::Left) || in.key_held(Key::A);
    bool right = in.key_held(Key::Right) || in.key_held(Key::D);
    // A pad's stick and triggers, under a small dead zone against a worn stick's drift.
    auto pad = [&in](PadAxis a) {
        float v = in.pad_axis(a);
        return std::abs(v) < kPadDeadZone ? 0.0f : v;
    };
    float pad_steer = pad(PadAxis::Steer), pad_go = pad(PadAxis::Throttle),
          pad_stop = pad(PadAxis::Brake);
    bool analog = pad_steer != 0 || pad_go != 0 || pad_stop != 0;
    if (!(up || down || left || right || analog)) {
        if (keyboard_driving_) throttle = steer = brake = 0;
        keyboard_driving_ = false;
        return;
    }
    keyboard_driving_ = true;
    throttle = std::max(up ? 1.0f : 0.0f, std::clamp(pad_go, 0.0f, 1.0f));
    brake = std::max(down ? 1.0f : 0.0f, std::clamp(pad_stop, 0.0f, 1.0f));
    // The stick also holds the arrow keys far out (for the menus); its own travel wins.
    steer = pad_steer != 0 ? std::clamp(pad_steer, -1.0f, 1.0f)
                           : (right ? 1.0f : 0.0f) - (left ? 1.0f : 0.0f);
}

void VehicleController::feel_knock(const Rigidbody& rb, glm::vec3 v) {
    // The contacts of the last step took this much from the velocity it set: pushing on against
    // a wall loses only a step's pull, a knock its speed into the wall.
    const float lost = rb.contacts().empty() ? 0 : glm::length(set_velocity_ - v);
    if (lost <= kKnockFloor) return;
    knock = lost;
    const float strength = std::min(1.0f, lost / kHardestKnock);
    device().rumble(strength, 0.15 + 0.25 * strength);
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
    feel_knock(*rb, v);
    float ahead = glm::dot(v, forward);
    glm::vec3 sideways = v - forward * ahead;
    if (keyboard) read_keyboard();

    float go = std::clamp(throttle, 0.0f, 1.0f);
    float stop = std::max(std::clamp(brake, 0.0f, 1.0f), std::clamp(-throttle, 0.0f, 1.0f));
    bool standing = std::abs(ahead) < kStill;

    // The gear changes only at a standstill.
    if (standing && stop > 0 && go == 0 && !reversing) {
        standing_brake_ += dt;
        if (standing_brake_ >= reverse_delay) reversing = true;
    } else if (!(standing && stop > 0)) {
        standing_brake_ = 0;
    }
    if (reversing && standing && go > 0) reversing = false;

    float pull = reversing ? stop : go;  // towards the gear's direction
    float hold = reversing ? go : stop;  // against the motion
    float top = reversing ? reverse_speed : max_speed;
    float dir = reversing ? -1.0f : 1.0f;
    float along = ahead * dir;  // speed in the gear's direction
    if (along < -kStill) {
        // Rolling against the gear (pushed back, or just changed): the pull brakes first.
        along = toward_zero(along, brake_deceleration * pull * dt);
    } else if (pull > 0) {
        float fall = 1 - 0.5f * std::pow(std::clamp(along / top, 0.0f, 1.0f), 2.0f);
        along = std::min(top, along + acceleration * pull * fall * dt);
    }
    along = std::min(along, std::max(top, 0.0f));
    if (hold > 0) along = toward_zero(along, brake_deceleration * hold * dt);
    if (pull == 0 && hold == 0) {
        along = toward_zero(along, coast_deceleration * dt);
        if (std::abs(along) < kStill) along = 0;
    }
    ahead = along * dir;
    braking = hold > 0 || (stop > 0 && !reversing);
    engine_load = along < top ? pull : 0.3f * pull;

    // Driven against something solid (a contact's normal stands against the way the gear
    // drives), the tyres scrub. The sideways slide the contact turned the drive into is kept,
    // so that the car runs along a wall rather than stopping dead on it; the steering turns the
    // car as if it rolled at scrub_speed, on the axle away from the wall (the end against the
    // wall swings along it), so that a car nosed into a wall turns off it.
    bool pushing = false;
    if (pull > 0)
        for (const BodyContact& contact : rb->contacts())
            if (glm::dot(contact.normal, forward) * dir < -kAgainst) pushing = true;
    pressed = pushing;

    float s = std::clamp(steer, -1.0f, 1.0f);
    SteeringModel model = steering();
    float turning = pushing ? dir * std::max(std::abs(ahead), scrub_speed) : ahead;
    float yaw_rate = model.full_lock_yaw_rate(turning) * s;
    if (pushing) {
        glm::vec3 swing = glm::cross(glm::vec3(0, yaw_rate, 0), forward * (dir * wheelbase / 2));
        float need = glm::length(swing);
        if (need > 1e-4f) {
            glm::vec3 way = swing / need;
            float has = glm::dot(sideways, way);
            if (has < need) sideways += way * (need - has);
        }
        // The slide along a wall is the drive turned aside: never faster than top speed.
        float room = std::sqrt(std::max(0.0f, top * top - ahead * ahead));
        float sliding = glm::length(sideways);
        if (sliding > room) sideways *= room / sliding;
    } else {
        sideways *= std::max(0.0f, 1 - grip * dt);
    }
    if (glm::length(sideways) < kStill) sideways = {0, 0, 0};
    slide = glm::length(sideways);

    set_velocity_ = forward * ahead + sideways;
    rb->set_velocity(set_velocity_);
    rb->set_angular_velocity({0, yaw_rate, 0});
    speed = ahead;
    steer_angle = model.full_lock_angle(ahead) * s;
    if (wheel_radius > 0)
        wheel_spin = std::fmod(wheel_spin + ahead * dt / wheel_radius + kTwoPi, kTwoPi);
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
    t.field("grip", &VehicleController::grip);
    t.field("wheelbase", &VehicleController::wheelbase);
    t.field("max_steer", &VehicleController::max_steer);
    t.field("corner_grip", &VehicleController::corner_grip);
    t.field("reverse_delay", &VehicleController::reverse_delay);
    t.field("scrub_speed", &VehicleController::scrub_speed);
    t.field("speed", &VehicleController::speed);
    t.field("reversing", &VehicleController::reversing);
    t.field("braking", &VehicleController::braking);
    t.field("steer_angle", &VehicleController::steer_angle);
    t.field("slide", &VehicleController::slide);
    t.field("pressed", &VehicleController::pressed);
});

}  // namespace engine
