#pragma once
// The player's vehicle: arcade handling on the Rigidbody of its object (the vehicle root).
// Inputs are fields that the on-screen controls and a gamepad set (throttle and steer in -1..1,
// brake in 0..1; a negative throttle counts as brake); while one of the driving keys is held or
// a pad's stick or trigger is out, those set them instead (Up/W throttle, Down/S brake, Left/A
// and Right/D steer; the pad's right and left triggers and its stick in proportion to their
// travel) and clear
// them when let go. The brake stops the car; held on at a standstill it engages
// reverse, and the brake then drives backwards until the throttle brakes and engages drive
// again. While a modal dialog is shown the keys drive nothing. The root's hierarchy, which the
// zones rely on: the root carries the Rigidbody and this component; its child "Body" has a child
// "Collider" tagged "Player" with a BoxCollider.

#include <glm/vec3.hpp>

#include "engine/component.hpp"
#include "platform/steering.hpp"

namespace engine {

class Rigidbody;

class VehicleController : public Component {
  public:
    // Inputs.
    float throttle = 0;    // 1 full ahead; below 0 it brakes (and reverses) like `brake`
    float steer = 0;       // 1 full right, -1 full left
    float brake = 0;       // 0..1
    bool keyboard = true;  // the keys drive it while held

    // Handling, world units and seconds.
    float max_speed = 15;
    float reverse_speed = 5;
    float acceleration = 8;         // units/s² of full throttle from a standstill
    float brake_deceleration = 20;  // units/s² of full brake
    float coast_deceleration = 5;   // units/s² with neither throttle nor brake
    float grip = 12;                // per second: how fast a sideways slide dies
    float wheelbase = 2.6f;         // units between the axles
    float max_steer = 48;           // degrees of the front wheels at full lock, at a crawl
    float corner_grip = 7;          // units/s² of sideways acceleration the tyres hold
    float reverse_delay = 0.3f;     // seconds of brake at a standstill before reverse engages
    // Units/s: driven into a wall (or anything solid), the car turns at least as fast as when
    // rolling at this speed, though the wall holds it still.
    float scrub_speed = 4;
    float wheel_radius = 0.33f;  // units, for the wheels' spin

    // Run-time state after the last fixed step, for the HUD, the lights, the wheels and the
    // engine sound.
    float speed = 0;         // signed, along the vehicle's forward axis
    bool reversing = false;  // in reverse gear (the HUD shows R)
    bool braking = false;    // the brake slows the car or holds it (the brake lights)
    float steer_angle = 0;   // degrees of the front wheels, positive right
    float wheel_spin = 0;    // radians the wheels have turned, wrapped to one turn
    float slide = 0;         // units/s of sideways slip (the tyres squeal above about 2)
    bool pressed = false;    // the pull drives the car into something solid
    float engine_load = 0;   // 0..1: the throttle that is pulling the car
    // Units/s of speed the last knock took away (a contact that changed the velocity set the
    // step before by more than kKnockFloor); the device rumbles in proportion.
    float knock = 0;
    static constexpr float kKnockFloor = 1.5f;
    static constexpr float kHardestKnock = 12;  // units/s: a full rumble

    SteeringModel steering() const { return {wheelbase, max_steer, corner_grip}; }
    void fixedUpdate() override;

  private:
    void read_keyboard();
    void feel_knock(const Rigidbody& rb, glm::vec3 velocity);
    bool keyboard_driving_ = false;
    float standing_brake_ = 0;         // seconds the brake has been held at a standstill
    glm::vec3 set_velocity_{0, 0, 0};  // what the last step set
};

// The vehicle root: the object of the Rigidbody on or above the active object tagged
// "Player", or nullptr when there is none.
Object* player_vehicle_root();

// While a modal dialog is shown the keys and the pointer are its: the driving keys, the pedals,
// the joystick and the pointer stick do nothing, and let go of what they held.
bool driving_input_blocked();

}  // namespace engine
