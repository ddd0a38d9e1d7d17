#pragma once
// A one-shot trigger: when the player's vehicle (a collider tagged "Player") drives into it,
// the gameplay controller's second drop-off objective (SecDropObjective) is shown 1.2 s of
// scaled game time later, also when the player drives on. The entry switches off the
// object's BoxCollider, so it fires once per level.
// Log lines: "InSecObj" at the entry, "InSecObj1" as the wait begins, "InSecObj2" once shown.

#include "engine/component.hpp"

namespace curbside {

class SecondDestinationOBjective : public engine::Component {
  public:
    void onTriggerEnter(engine::Collider& other) override;

    engine::Routine DelayedObjOn();
};

}  // namespace curbside
