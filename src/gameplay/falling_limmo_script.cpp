/*
 * Fails the level a moment after a trigger entry, using one routine per entry.
 */
#include "gameplay/falling_limmo_script.hpp"

#include "engine/reflection.hpp"
#include "gameplay/fail_reason.hpp"
#include "gameplay/gameplay_script_handler.hpp"

namespace curbside {

namespace {
constexpr double kFallDelaySeconds = 0.1;  // scaled game time
}

void FallingLimmoScript::onTriggerEnter(engine::Collider&) {
    start_routine(collide());
}

engine::Routine FallingLimmoScript::collide() {
    co_await engine::wait_seconds(kFallDelaySeconds);
    // Looked up after the wait, as the controller may have gone meanwhile.
    if (Gameplay_Script_Handler* controller = Gameplay_Script_Handler::_instance.get()) {
        // Stored first, because FailReason reads the cause when its object is enabled.
        FailReason::report(FailReason::Cause::Fell);
        controller->level_fail_dailoug();
    }
}

static const engine::Register<FallingLimmoScript> registration("FallingLimmoScript", [](auto&) {});

}  // namespace curbside
