#pragma once
// The vehicle's brake lights and the HUD's gear letter follow the VehicleController of the
// vehicle root: `BrakeLights` (on the root) shows its `lights` object while the car brakes
// or is held by the brake, and `GearIndicator` (on a HUD label) shows "R" while the player's
// vehicle is in reverse and nothing otherwise, so a player sees why Down now drives backwards.

#include "engine/component.hpp"
#include "engine/handle.hpp"

namespace engine {

class BrakeLights : public Component {
  public:
    ObjectRef lights;  // shown while braking

    void update() override;
};

class GearIndicator : public Component {
  public:
    void update() override;  // sets the Text on this object
};

}  // namespace engine
