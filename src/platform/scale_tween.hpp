#pragma once
// The tween: an endless back-and-forth scale on an object, the pulse of an offered button.
// Needs: frames; the object's local scale is the tween's to write while it plays.
// Gives: ScaleTween, a component that moves the local scale from `from` to `to` in `period`
// seconds, back to `from` in the next `period`, and so on until stopped (yoyo, endless); in
// scaled game time unless `unscaled`, so a paused game pauses the pulse. While the player asks
// for reduced motion (the stored int kReducedMotionKey at 1) it rests at `from`.
// How: the elapsed time folds into a triangle wave of phase 0..1..0 with a smooth in-out ease;
// the scale is the blend of the two ends at that phase, written once per frame.

#include <glm/vec3.hpp>

#include "engine/component.hpp"

namespace engine {

class Object;

// The player's reduced motion, in the store beside the game's other settings: 1 for no pulsing
// (and, in the window, no camera sway).
inline constexpr const char* kReducedMotionKey = "Reduced_Motion";

class ScaleTween : public Component {
  public:
    glm::vec3 from{1, 1, 1};
    glm::vec3 to{1, 1, 1};
    float period = 1;       // seconds from one end to the other; at or below 0 it rests at `to`
    bool unscaled = false;  // count real seconds instead of scaled game time
    bool playing = false;
    float elapsed = 0;  // seconds since the tween started, in its own time

    // Starts from the object's current scale towards `target`, one way in `seconds`. Starting
    // an already playing tween again keeps its `from`, so a restarted pulse does not drift.
    void start_pulse(glm::vec3 target, float seconds);
    // Stops where it is; with `rewind`, the object goes back to `from`.
    void stop(bool rewind);

    // The scale at `elapsed` seconds.
    glm::vec3 scale_at(float seconds) const;

    void update() override;

    // The object's tween, added when it has none, pulsing towards `target`.
    static ScaleTween& pulse(Object& object, glm::vec3 target, float seconds);
};

// 0 at whole even periods, 1 at odd ones, eased in between: the yoyo's phase.
float yoyo_phase(float elapsed, float period);

}  // namespace engine
