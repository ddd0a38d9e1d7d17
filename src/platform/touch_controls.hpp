#pragma once
// The on-screen driving controls: pedal and steering buttons that act while a finger (the
// pointer) is held on them, and a joystick that steers and drives by how far its knob is
// pulled from the centre. Both drive the player's VehicleController through its input fields,
// the same fields the keyboard sets while a driving key is held.
// A press counts for a control when it began inside the control's rectangle; the control lets
// go when the pointer is released or leaves it, or when a modal dialog comes up.

#include <glm/vec2.hpp>

#include "engine/component.hpp"

namespace engine {

class VehicleController;

class PedalButton : public Component {
  public:
    enum class Action { Throttle, Brake, SteerLeft, SteerRight };
    Action action = Action::Throttle;
    bool held = false;  // run-time: the finger is on it

    void update() override;
    void onDisable() override;

  private:
    void apply(VehicleController& car, bool on) const;
};

class TouchJoystick : public Component {
  public:
    ObjectRef knob;           // moved with the finger, within the joystick's rectangle
    float dead_zone = 0.15f;  // fraction of the radius that does nothing
    bool held = false;
    glm::vec2 pull{0, 0};  // run-time: -1..1 on both axes

    void update() override;
    void onDisable() override;

  private:
    void release();
};

}  // namespace engine
