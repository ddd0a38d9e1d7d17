#pragma once
// A cut-scene prop that moves straight ahead along its own forward axis at AnimSpeed units
// per second of game time, every frame, without end. While the game is paused (time scale
// 0.0001) it practically stands still.

#include "engine/component.hpp"

namespace curbside {

class CutsceneAnim : public engine::Component {
  public:
    float AnimSpeed = 2;  // world units per second of scaled game time

    void update() override;
};

}  // namespace curbside
