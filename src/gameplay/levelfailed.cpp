/*
 * Reports the cause, then fails the level through the scene-set controller, when a "Player"
 * collider enters.
 */
#include "gameplay/levelfailed.hpp"

#include "engine/collider.hpp"
#include "engine/object.hpp"
#include "engine/reflection.hpp"
#include "gameplay/fail_reason.hpp"

namespace curbside {

void levelfailed::onTriggerEnter(engine::Collider& other) {
    if (other.object().tag() != "Player") return;
    // The field hides the class of the same name here, so the type needs its namespace.
    if (curbside::Gameplay_Script_Handler* controller = Gameplay_Script_Handler.get()) {
        FailReason::report(FailReason::Cause::LeftTheRoad);
        // After the first level result, the controller's latch makes this call return at once.
        controller->level_fail_dailoug();
    }
}

static const engine::Register<levelfailed> registration("levelfailed", [](auto& t) {
    t.field("Gameplay_Script_Handler", &levelfailed::Gameplay_Script_Handler);
});

}  // namespace curbside
