/*
 * Keeps the last reported cause with its time in static members, which outlive a scene, and picks
 * the line to show from them and the timer on enabling.
 */
#include "gameplay/fail_reason.hpp"

#include "engine/object.hpp"
#include "engine/reflection.hpp"
#include "engine/runtime.hpp"

namespace curbside {

void FailReason::report(Cause cause) {
    cause_ = cause;
    reported_at_ = engine::game_clock().real_time();
}

void FailReason::onEnable() {
    auto* line = object().get_component<engine::Text>();
    if (!line) return;
    const bool fresh = engine::game_clock().real_time() - reported_at_ <= kFreshSeconds;
    // The timer is asked first, so at zero or below it outranks even a fresh report of a fall.
    if (TimeScript* t = timer.get(); t && t->TimerVal <= 0)
        line->text = kTimeRanOut;
    else if (fresh && cause_ == Cause::Fell)
        line->text = kFell;
    else if (fresh && cause_ == Cause::LeftTheRoad)
        line->text = kLeftTheRoad;
    else
        line->text.clear();  // failed from elsewhere (a script): no reason to give
}

static const engine::Register<FailReason> registration("FailReason", [](auto& t) {
    t.field("timer", &FailReason::timer);
});

}  // namespace curbside
