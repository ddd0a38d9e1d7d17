#pragma once
// A fail zone: the level fails the moment the player's vehicle (a collider tagged "Player")
// enters its trigger volume. Anything else entering it is ignored.

#include "engine/component.hpp"
#include "gameplay/gameplay_script_handler.hpp"

namespace curbside {

class levelfailed : public engine::Component {
  public:
    // The gameplay controller, set in the scene (the field bears the class's name).
    engine::ComponentRef<curbside::Gameplay_Script_Handler> Gameplay_Script_Handler;

    void onTriggerEnter(engine::Collider& other) override;
};

}  // namespace curbside
