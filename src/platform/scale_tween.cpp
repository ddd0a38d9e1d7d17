/*
 * Swings an object's local scale between two ends. start_pulse() sets the ends and restarts the
 * time, update() advances it and writes the blend from scale_at(), and yoyo_phase() supplies the
 * eased phase.
 */
#include "platform/scale_tween.hpp"

#include <algorithm>
#include <cmath>

#include "engine/object.hpp"
#include "engine/reflection.hpp"
#include "engine/runtime.hpp"
#include "engine/store.hpp"
#include "engine/transform.hpp"

namespace engine {

// With a period of 2, 2.5 seconds is 1.25 legs, which folds back to t = 0.75 and eases to about
// 0.84.
float yoyo_phase(float elapsed, float period) {
    if (!(period > 0)) return 1;
    const float legs = std::fmod(std::max(elapsed, 0.0f) / period, 2.0f);  // 0..2
    const float t = legs <= 1 ? legs : 2 - legs;                           // 0..1..0
    return t * t * (3 - 2 * t);  // eased in and out, so the turn at each end is soft
}

glm::vec3 ScaleTween::scale_at(float seconds) const {
    const float p = yoyo_phase(seconds, period);
    return from + (to - from) * p;
}

void ScaleTween::start_pulse(glm::vec3 target, float seconds) {
    if (!playing) from = transform().local_scale();
    to = target;
    period = seconds;
    elapsed = 0;
    playing = true;
    // A restart in mid-swing jumps back to `from`, matching the zeroed time.
    transform().set_local_scale(from);
}

// Without `rewind`, the scale left here becomes `from` at the next start_pulse().
void ScaleTween::stop(bool rewind) {
    playing = false;
    if (rewind) transform().set_local_scale(from);
}

void ScaleTween::update() {
    if (!playing) return;
    // Read every frame, so a change of the setting acts in mid-pulse; `elapsed` stands still
    // meanwhile and the swing later continues from there.
    if (store().get_int(kReducedMotionKey, 0) == 1) {
        transform().set_local_scale(from);
        return;
    }
    const GameClock& clock = game_clock();
    elapsed += static_cast<float>(unscaled ? clock.unscaled_delta_time() : clock.delta_time());
    transform().set_local_scale(scale_at(elapsed));
}

// Reusing the component keeps repeated calls from adding a second tween that writes the same
// scale.
ScaleTween& ScaleTween::pulse(Object& object, glm::vec3 target, float seconds) {
    ScaleTween* tween = object.get_component<ScaleTween>();
    if (!tween) tween = &object.add_component<ScaleTween>();
    tween->start_pulse(target, seconds);
    return *tween;
}

static const Register<ScaleTween> registration("ScaleTween", [](auto& t) {
    t.field("from", &ScaleTween::from);
    t.field("to", &ScaleTween::to);
    t.field("period", &ScaleTween::period);
    t.field("unscaled", &ScaleTween::unscaled);
    t.field("playing", &ScaleTween::playing);
    t.field("elapsed", &ScaleTween::elapsed);
    t.op("stop", &ScaleTween::stop);
});

}  // namespace engine
