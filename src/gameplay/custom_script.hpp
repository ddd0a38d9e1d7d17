#pragma once
// The script of a level that begins on foot under the on-screen joystick and turns into the
// mall mission. At its first frame: when `mall_mission` is already active by its own flag,
// `third_person` is destroyed and nothing else happens; otherwise, except on level 2, the
// objective dialog shows "Go to Your Destination...", and the joystick with its two images is
// shown. Each physics step with a collider tagged "Player" inside its trigger volume starts a
// `mission` routine: 1.5 s of scaled game time later it hides the joystick, brings back the
// gameplay buttons and activates the mall mission, and on level 2 also the golf cart (the
// controller's `golf_cart`). The trigger is never disarmed; later routines repeat the same
// activations.
//
// Hierarchy relied on: the joystick's child 1 carries an Image, and so does child 0 of that
// child; the objective dialog's label is the Text on child 1 of its child 0.

#include "engine/component.hpp"
#include "engine/handle.hpp"

namespace curbside {

class custom_script : public engine::Component {
  public:
    // Set in the scene.
    engine::ObjectRef third_person;
    engine::ObjectRef mall_mission;
    engine::ObjectRef joystick_controls;
    engine::ObjectRef objective_dailoug;

    void start() override;
    void onTriggerStay(engine::Collider& other) override;

    engine::Routine mission();
};

}  // namespace curbside
