#pragma once
// The level countdown on the gameplay controller's `timer` object. Activating the object the
// first time starts the countdown; the controller sets the remaining time on every
// confirmation of the objective dialog. The ticking, its display and the failure at zero
// come with the level timer.

#include "engine/component.hpp"

namespace curbside {

class TimeScript : public engine::Component {
public:
    float TimerVal = 300;  // remaining seconds of game time
};

}  // namespace curbside
