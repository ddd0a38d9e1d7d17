#pragma once
// An animator: a set of named states, one current, changed by a cross-fade over a number of
// seconds of scaled game time. It records the state last cross-faded to (current from the
// call on) and how far the blend from the previous state has come, which is what the game and
// its tests read; the window may draw it. A state the animator does not hold logs a line and
// changes nothing.

#include <string>
#include <vector>

#include "engine/component.hpp"

namespace engine {

class Animator : public Component {
  public:
    // Set in the scene.
    std::vector<std::string> states;
    std::string default_state;  // current from the first enable; empty: none
    float state_length = 1;     // seconds of one pass of a state, for normalized fades

    // Run-time state.
    std::string state;       // the state last cross-faded to (or the default)
    std::string previous;    // the state being faded out; empty once the fade is over
    float fade_seconds = 0;  // length of the last cross-fade
    float blend = 1;         // 0 at the start of a cross-fade, 1 when `state` is all there is

    bool has_state(const std::string& name) const;
    bool cross_fade(const std::string& name, float seconds);
    // A cross-fade whose length is a fraction of the state's length.
    bool cross_fade_normalized(const std::string& name, float fraction) {
        return cross_fade(name, fraction * state_length);
    }

    void awake() override;
    void update() override;
};

}  // namespace engine
