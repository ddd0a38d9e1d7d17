#pragma once
// Traffic that yields to the player: a pedestrian (TrafficAI) or a traffic car (TrafficAIcar)
// moved along its waypoint path by a PathFollower on the same object, with a trigger volume
// on that object too. When a collider tagged "Player" enters the volume the mover stops where
// it is, indefinitely; it moves on once the flag `isInTrigger` has been clear (any "Player"
// exit clears it) for 0.5 s of scaled game time and is still clear. Nothing else entering or
// leaving the volume matters, so traffic never stops for traffic.
//
// Every "Player" entry starts one more WaitForTraffic routine and none is ever stopped, so
// several may be alive at once; each resumes the mover when it gets to its end. A pedestrian
// also plays the clip "Idle" on its AnimationPlayer when it stops and "FemaleWalking" at the
// end of each routine.

#include "engine/component.hpp"

namespace curbside {

class TrafficYielding : public engine::Component {
  public:
    // True from a "Player" entry into the volume until a "Player" exit from it.
    bool isInTrigger = false;

    void onTriggerEnter(engine::Collider& other) override;
    void onTriggerExit(engine::Collider& other) override;

    engine::Routine WaitForTraffic();

  protected:
    virtual void stopped() {}    // after the mover paused on an entry
    virtual void moving_on() {}  // after the mover resumed at the end of a routine
};

class TrafficAI : public TrafficYielding {
  protected:
    void stopped() override;
    void moving_on() override;
};

class TrafficAIcar : public TrafficYielding {};

}  // namespace curbside
