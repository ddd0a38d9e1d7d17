#pragma once
// A fall zone: anything that enters its trigger volume (the player's vehicle, a traffic car, a
// loose object; there is no tag test) fails the level 0.1 s of game time later, through the
// controller's Gameplay_Script_Handler::_instance. Every entry starts its own wait; only the
// first fail that reaches the controller counts.

#include "engine/component.hpp"

namespace curbside {

class FallingLimmoScript : public engine::Component {
  public:
    void onTriggerEnter(engine::Collider& other) override;

    engine::Routine collide();
};

}  // namespace curbside
