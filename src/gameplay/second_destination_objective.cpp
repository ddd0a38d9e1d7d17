/*
 * Turns one player entry into a delayed reveal: the trigger callback starts a routine and disables
 * its own box, and the routine later activates the objective held by the gameplay controller.
 */
#include "gameplay/second_destination_objective.hpp"

#include "engine/collider.hpp"
#include "engine/log.hpp"
#include "engine/object.hpp"
#include "engine/reflection.hpp"
#include "gameplay/gameplay_script_handler.hpp"

namespace curbside {

namespace {
constexpr double kObjectiveDelaySeconds = 1.2;  // scaled game time
}

void SecondDestinationOBjective::onTriggerEnter(engine::Collider& other) {
    if (other.object().tag() != "Player") return;
    engine::log("InSecObj");
    start_routine(DelayedObjOn());
    // Only the collider goes off, not the object, because deactivating the object would end the
    // routine that is still waiting.
    if (auto* box = object().get_component<engine::BoxCollider>()) box->set_enabled(false);
}

engine::Routine SecondDestinationOBjective::DelayedObjOn() {
    engine::log("InSecObj1");
    co_await engine::wait_seconds(kObjectiveDelaySeconds);
    // Looked up after the wait; with a null controller or objective nothing is shown.
    if (Gameplay_Script_Handler* controller = Gameplay_Script_Handler::gsh.get())
        if (engine::Object* objective = controller->SecDropObjective.get())
            objective->set_active(true);
    engine::log("InSecObj2");
}

static const engine::Register<SecondDestinationOBjective> registration("SecondDestinationOBjective",
                                                                       [](auto&) {});

}  // namespace curbside
