/*
 * Each frame the time left on the countdown and the game clock become one uniform scale for the
 * timer's label; without a timer or label the frame is skipped.
 */
#include "gameplay/countdown_pulse.hpp"

#include <cmath>

#include "engine/object.hpp"
#include "engine/reflection.hpp"
#include "engine/runtime.hpp"
#include "gameplay/time_script.hpp"

namespace curbside {

float beat(double t) {
    const double phase = t - std::floor(t);
    const double fall = 1.0 / 3.0;
    if (phase >= fall) return 0;
    // At phase 1/6, k is 0.5 and the beat 0.25, so the default swell gives a scale of 1.0625.
    const double k = 1 - phase / fall;
    return static_cast<float>(k * k);
}

void CountdownPulse::update() {
    const TimeScript* timer = object().get_component<TimeScript>();
    engine::Text* label = timer ? timer->TimerText.get() : nullptr;
    if (!label) return;
    const bool beating = timer->TimerVal > 0 && timer->TimerVal < below;
    // Scale 1 is written outside the beating range too, so a beat cut short leaves no enlarged
    // label.
    const float s = beating ? 1 + swell * beat(engine::runtime().clock().time()) : 1.0f;
    label->object().transform().set_local_scale({s, s, 1});
}

static const engine::Register<CountdownPulse> registration("CountdownPulse", [](auto& t) {
    t.field("below", &CountdownPulse::below);
    t.field("swell", &CountdownPulse::swell);
});

}  // namespace curbside
