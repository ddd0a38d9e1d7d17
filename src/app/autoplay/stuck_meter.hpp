#pragma once
// Seconds a car spent stuck: under half a unit per second with the pedal that pulls in its gear
// held down (the throttle in drive, the brake in reverse), counted in spells of a second or
// more; a shorter spell (pulling away, the gear changing) is not stuck.

namespace app {

class StuckMeter {
  public:
    // The frame just driven: `pulling` whether the pedal that pulls was held through it,
    // `speed` units per second after it, `dt` its seconds.
    void add(bool pulling, float speed, float dt);

    // Seconds in spells of at least a second, the one going on included.
    double seconds() const;

    static constexpr float kCrawl = 0.5f;       // units per second
    static constexpr double kLeastSpell = 1.0;  // seconds

  private:
    double done_ = 0;   // in spells that are over
    double spell_ = 0;  // of the one going on
};

}  // namespace app
