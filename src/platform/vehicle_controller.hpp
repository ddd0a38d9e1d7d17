#pragma once
// The player's vehicle: arcade handling on the Rigidbody of its object (the vehicle root).
// Inputs are fields that the on-screen controls set (throttle and steer in -1..1, brake in
// 0..1); while one of the driving keys is held the keyboard sets them instead (Up/W throttle,
// Down/S brake and, once stopped, reverse, Left/A and Right/D steer) and clears them when the
// keys are let go. The root's hierarchy, which the zones rely on: the root carries the
// Rigidbody and this component; its child "Body" has a child "Collider" tagged "Player" with
// a BoxCollider.

#include "engine/component.hpp"

namespace engine {

class VehicleController : public Component {
  public:
    // Inputs.
    float throttle = 0;    // 1 full ahead, -1 full reverse
    float steer = 0;       // 1 full right, -1 full left
    float brake = 0;       // 0..1
    bool keyboard = true;  // the keys drive it while held

    // Handling, world units and seconds.
    float max_speed = 15;
    float reverse_speed = 5;
    float acceleration = 8;         // per second of full throttle
    float brake_deceleration = 20;  // per second of full brake
    float coast_deceleration = 3;   // with neither throttle nor brake
    float turn_rate = 90;           // degrees per second at full lock and speed
    float grip = 12;                // per second: how fast a sideways slide dies

    // Run-time state: signed speed along the vehicle's forward axis after the last step.
    float speed = 0;

    void fixedUpdate() override;

  private:
    void read_keyboard(float forward_speed);
    bool keyboard_driving_ = false;
};

// The vehicle root: the object of the Rigidbody on or above the active object tagged
// "Player", or nullptr when there is none.
Object* player_vehicle_root();

}  // namespace engine
