#pragma once
// Driving with the pointer alone, anywhere off the buttons: a press on the road (one that no
// widget takes, inside this object's rectangle) puts a stick's centre under the pointer, and
// from then until the release the pointer's offset from that centre steers (across) and drives
// (up the screen: throttle; down: brake, then reverse from a standstill) in proportion, full at
// `reach` reference pixels. So one mouse steers and accelerates at once. The release gives the
// inputs back to zero; so does switching the object off. It drives the player's
// VehicleController through its input fields, as the on-screen pedals do.

#include <glm/vec2.hpp>

#include "engine/component.hpp"

namespace engine {

class PointerDrive : public Component {
  public:
    // Set in the scene.
    float reach = 160;        // reference pixels of pointer travel for full lock or throttle
    float dead_zone = 0.12f;  // fraction of `reach` that does nothing

    // Run-time state.
    bool held = false;
    glm::vec2 centre{0, 0};  // screen pixels (y up) where the press began
    glm::vec2 pull{0, 0};    // -1..1: x steers, y throttles (below 0 brakes)

    // Screen pixels of full travel, for drawing the stick.
    float reach_pixels() const;

    void update() override;
    void onDisable() override;

  private:
    void release();
};

}  // namespace engine
