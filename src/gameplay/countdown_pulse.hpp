#pragma once
// The countdown label beats once a second while fewer than `below` seconds are left, so that
// running out of time is seen at a glance: its scale swells to 1 + `swell` and settles back,
// on the beat of the game clock (it stops while the game is paused). Above `below`, at zero
// and after it the label stays at scale 1.
// Needs: the level's TimeScript on the same object, whose `TimerText` is the label. Reads the
// remaining time only; the scale is drawn about the label's centre and hits nothing.

#include "engine/component.hpp"

namespace curbside {

class CountdownPulse : public engine::Component {
  public:
    float below = 10;     // seconds of game time left
    float swell = 0.25f;  // of the label's size, at the top of a beat
    void update() override;
};

// The beat at `t` seconds: 1 at each whole second, falling to 0 a third of a second later.
float beat(double t);

}  // namespace curbside
