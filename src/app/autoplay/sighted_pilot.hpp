#pragma once
// A driver who sees only what the player sees: the HUD's arrow, as drawn in the chase view (the
// turn from the car's nose to where it points), the distance under it in whole metres, the
// parking indicator, and what the driver feels of the car - its speed and its gear. It has no
// route, no map and no idea where the zones are beyond what the arrow says. Like the Autopilot
// it knows nothing of the engine: the caller reads the HUD each frame and puts the answer on
// the VehicleController.

#include "app/autoplay/autopilot.hpp"

namespace app {

// One frame of the HUD as the player reads it, and the car as the player feels it.
struct SightedView {
    bool arrow_shown = false;  // the arrow and its distance are on screen
    float arrow_turn = 0;      // degrees from the car's nose, -180..180, positive to the right
    int distance_m = 0;        // the figure under the arrow
    bool parking = false;      // the parking indicator is up: the car stands in a zone
    float speed = 0;           // signed along the nose, units per second (the speedometer)
    bool reversing = false;    // the gear shows R
};

struct SightedStyle {
    float cruise_speed = 11;           // units per second with the arrow straight ahead
    float turning_speed = 3.5f;        // with the arrow 60 degrees off the nose or more
    float comfort_brake = 4;           // units/s² planned for the stop from the distance shown
    float arrive_within = 1;           // metres shown at which the car stops and waits
    float back_up_within = 12;         // metres: a target behind nearer than this is reversed to
    float stuck_after = 1.2f;          // seconds of pedal at a crawl before backing out
    float stuck_backing_after = 0.4f;  // reversing: seconds at a crawl before going ahead
    float back_up_for = 1.2f;          // seconds of reversing out of a wedge
};

class SightedPilot {
  public:
    explicit SightedPilot(SightedStyle style = {}) : style_(style) {}

    // The inputs for the next `dt` seconds.
    Controls drive(const SightedView& view, const Handling& handling, float dt);

    // A fresh start (a new level): no wedge remembered.
    void reset() { *this = SightedPilot(style_); }
    // The last drive() was backing out of a wedge.
    bool backing_out() const { return backing_ > 0; }
    // Times the car was backed out of a wedge since the start.
    int back_outs() const { return back_outs_; }

  private:
    Controls stop(const SightedView& view) const;
    Controls ahead(const SightedView& view, const Handling& handling) const;
    Controls reverse_to(const SightedView& view) const;
    Controls back_out(const SightedView& view, const Handling& handling, float dt);

    SightedStyle style_;
    int pedal_ = 0;          // of the last drive(): 1 pulling ahead, -1 pulling back, 0 neither
    float crawling_ = 0;     // seconds with the pedal down and the car under 0.5 units/s
    float backing_ = 0;      // seconds of backing out still to go
    float back_steer_ = 0;   // steering held while backing out
    float forward_for_ = 0;  // seconds of driving ahead whatever the arrow, after a wedge back
    bool turning_round_ = false;  // reversing on full lock, the first moves of a turn round
    float round_side_ = 1;        // the arrow's side when the turn round began: 1 right
    int back_outs_ = 0;
};

}  // namespace app
