/*
 * Switches between named states and tracks the blend from the old one. cross_fade makes the new
 * state current at once and resets the blend; update then moves it towards 1 and forgets the old
 * state when it gets there.
 */
#include "platform/animator.hpp"

#include <algorithm>

#include "engine/log.hpp"
#include "engine/object.hpp"
#include "engine/reflection.hpp"
#include "engine/runtime.hpp"

namespace engine {

bool Animator::has_state(const std::string& name) const {
    return std::find(states.begin(), states.end(), name) != states.end();
}

bool Animator::cross_fade(const std::string& name, float seconds) {
    if (!has_state(name)) {
        log("Animator: " + object().path() + " has no state \"" + name + "\"");
        return false;
    }
    // Must come before state is overwritten. During an unfinished fade, the state that was fading
    // in becomes the one fading out.
    previous = state;
    state = name;
    fade_seconds = std::max(seconds, 0.0f);
    // A fade needs a positive length and a state to fade from; otherwise the switch is immediate.
    // Thus a blend below 1 set here implies a non-zero divisor in update.
    blend = fade_seconds > 0 && !previous.empty() ? 0 : 1;
    if (blend >= 1) previous.clear();
    return true;
}

void Animator::awake() {
    // A state set beforehand wins over the default.
    if (state.empty() && has_state(default_state)) state = default_state;
}

void Animator::update() {
    if (blend >= 1) return;
    // With fade_seconds 0.5, a 0.1 s frame adds 0.2, so the fade takes about five frames.
    blend += static_cast<float>(game_clock().delta_time()) / fade_seconds;
    if (blend >= 1) {
        blend = 1;
        previous.clear();
    }
}

static const Register<Animator> registration("Animator", [](auto& t) {
    t.field("states", &Animator::states);
    t.field("default_state", &Animator::default_state);
    t.field("state_length", &Animator::state_length);
    t.field("state", &Animator::state);
    t.field("previous", &Animator::previous);
    t.field("fade_seconds", &Animator::fade_seconds);
    t.field("blend", &Animator::blend);
    t.op("cross_fade", &Animator::cross_fade);
    t.op("cross_fade_normalized", &Animator::cross_fade_normalized);
});

}  // namespace engine
