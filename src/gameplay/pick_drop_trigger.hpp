#pragma once
// A pick-up or drop-off zone, the mission mechanic of every level. Once the player's vehicle
// has stood still (speed below 0.01) inside the zone's trigger volume for 5 s of game time,
// the point is reached and ignores the vehicle from then on; the parking indicator fills
// while it waits and empties whenever the vehicle moves, and hides when the vehicle leaves.
//
// A reached pick-up counts a customer, plays its cut-scene (0.8 s + 3 s), reveals what the
// level's rule says (its drop-off zone, passengers), shows NextInstruction in the objective
// dialog and removes itself. A reached drop-off plays its cut-scene (1.5 s + 3 s) and either
// completes the level or, at the first of two deliveries in levels 3, 4, 6 and 8, reveals the
// second pick-up and stays in place, spent. The level number is the stored "Selected_level"
// (absent 0), read afresh at each test.
//
// The vehicle's collider tagged "Player" sits two levels below the vehicle root, whose
// Rigidbody gives the speed. The passenger group is the active object tagged "civillian";
// its children 0 and 3 are the figures shown and hidden.

#include <cstdint>
#include <string>

#include "engine/component.hpp"
#include "engine/handle.hpp"

namespace curbside {

class PickDropTrigger : public engine::Component {
  public:
    enum class Type : int32_t { PickUp = 0, Drop = 1 };

    // Set in the scene.
    Type type = Type::PickUp;
    engine::ObjectRef Cutscene;           // shown while passengers board or leave
    engine::ObjectRef VehicleCamera;      // the camera rig, hidden during the cut-scene
    std::string NextInstruction;          // pick-up: the objective text shown after it
    engine::ObjectRef DropTarget;         // pick-up: the drop-off zone it reveals
    engine::ObjectRef first_pickup;       // drop-off of a two-stage level: hidden
    engine::ObjectRef second_pickup;      // drop-off of a two-stage level: revealed
    engine::ObjectRef joystick_controls;  // hidden at the first drop-off of levels 3 and 6
    engine::ObjectRef customer_count;     // the customer counter label (a Text)
    engine::ObjectRef Civillian;  // replaced by the active "civillian" when a routine starts

    // Run-time state.
    float StayTime = 5;  // seconds of standing still the vehicle still owes
    bool enter = false;  // reached: the zone ignores the vehicle from now on

    void onTriggerStay(engine::Collider& other) override;
    void onTriggerExit(engine::Collider& other) override;

    void Reached();
    engine::Routine pickUpTriggerReached();
    engine::Routine DropTriggerReached();
};

}  // namespace curbside
