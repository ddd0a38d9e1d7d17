// Pick-up and drop-off zones.
// Needs: the gameplay controller through Gameplay_Script_Handler::gsh (parking indicator,
// buttons, objective dialog, customer numbers, the level result), GameConstants::pick_count
// and the stored level number.
// Gives: the stand-still count in physics steps, the reaction of a reached point, and the
// per-level reveals of the mission.
// How: the stay handler runs once per physics step per "Player" collider inside, so the count
// is in step lengths (two such colliders count twice as fast). The reactions are routines on
// the zone's own object; the pick-up's ends by destroying it.

#include "gameplay/pick_drop_trigger.hpp"

#include <string>

#include "core/activation.hpp"
#include "core/game_constants.hpp"
#include "engine/collider.hpp"
#include "engine/log.hpp"
#include "engine/object.hpp"
#include "engine/reflection.hpp"
#include "engine/rigidbody.hpp"
#include "engine/runtime.hpp"
#include "engine/store.hpp"
#include "engine/widgets.hpp"
#include "gameplay/gameplay_script_handler.hpp"

namespace curbside {

namespace {

constexpr float kStandStillSeconds = 5;
constexpr float kStillBelowSpeed = 0.01f;  // world units per second, strictly below
constexpr double kPickUpBoardSeconds = 0.8;
constexpr double kPickUpSceneSeconds = 3;
constexpr double kDropArriveSeconds = 1.5;
constexpr double kDropSceneSeconds = 3;

bool is_player(const engine::Collider& c) {
    return c.object().tag() == "Player";
}

int32_t stored_level() {
    return engine::store().get_int(GameConstants::selectedPref, 0);
}

Gameplay_Script_Handler* controller() {
    return Gameplay_Script_Handler::gsh.get();
}

engine::ObjectRef active_civillian() {
    engine::Object* group = engine::world().find_with_tag("civillian");
    return group ? group->ref() : engine::ObjectRef();
}

void set_child_active(const engine::ObjectRef& parent, size_t index, bool active) {
    if (engine::Object* p = parent.get())
        if (engine::Object* c = p->child(index)) c->set_active(active);
}

void update_parking(bool in_zone, float amount) {
    if (Gameplay_Script_Handler* gsh = controller()) gsh->UpdateParking(in_zone, amount);
}

void hide_buttons() {
    if (Gameplay_Script_Handler* gsh = controller()) gsh->hide_all_game_play_buttons();
}

void show_buttons() {
    if (Gameplay_Script_Handler* gsh = controller()) gsh->show_all_game_play_buttons();
}

}  // namespace

// --- standing still in the zone --------------------------------------------------------------

void PickDropTrigger::onTriggerStay(engine::Collider& other) {
    if (!is_player(other) || enter) return;
    engine::Object* body = other.object().parent();
    engine::Object* root = body ? body->parent() : nullptr;
    engine::Rigidbody* vehicle = root ? root->get_component<engine::Rigidbody>() : nullptr;
    if (!vehicle) return;  // not a vehicle the zone can time

    if (vehicle->speed() < kStillBelowSpeed) {
        StayTime -= static_cast<float>(engine::game_clock().fixed_delta_time());
        update_parking(true, 1 - StayTime / kStandStillSeconds);
        if (StayTime <= 0) Reached();
    } else {
        StayTime = kStandStillSeconds;
        update_parking(true, 0);
    }
}

void PickDropTrigger::onTriggerExit(engine::Collider& other) {
    if (!is_player(other)) return;
    StayTime = kStandStillSeconds;  // also after the point was reached
    update_parking(false, 0);
}

void PickDropTrigger::Reached() {
    update_parking(false, 0);
    enter = true;
    if (type == Type::Drop)
        start_routine(DropTriggerReached());
    else
        start_routine(pickUpTriggerReached());
}

// --- a pick-up -------------------------------------------------------------------------------

engine::Routine PickDropTrigger::pickUpTriggerReached() {
    engine::log("PickUpTriggerEntered;");
    GameConstants::pick_count += 1;
    if (Gameplay_Script_Handler* gsh = controller()) gsh->show_customer_count(customer_count.get());
    Civillian = active_civillian();

    hide_buttons();
    set_active(Cutscene, true);
    set_active(VehicleCamera, false);
    co_await engine::wait_seconds(kPickUpBoardSeconds);
    co_await engine::wait_seconds(kPickUpSceneSeconds);
    set_active(VehicleCamera, true);
    set_active(Cutscene, false);
    show_buttons();

    switch (stored_level()) {
        case 1:
        case 5:
        case 4:
        case 8:  // the drop-off only
            set_active(DropTarget, true);
            break;
        case 2:
        case 6:
            set_active(DropTarget, true);
            if (GameConstants::pick_count == 1) {
                set_active(Civillian, true);
                set_child_active(Civillian, 3, true);
            }
            break;
        case 3:
        case 7:
            set_active(DropTarget, true);
            set_active(Civillian, true);
            set_child_active(Civillian, 0, true);
            break;
        default:
            break;  // levels 9 and 10 reveal nothing here
    }

    if (Gameplay_Script_Handler* gsh = controller()) gsh->showSecondaryObjective(NextInstruction);
    engine::world().destroy(&object());
}

// --- a drop-off ------------------------------------------------------------------------------

engine::Routine PickDropTrigger::DropTriggerReached() {
    engine::log("DropTriggerEntered;");
    engine::log(std::to_string(GameConstants::pick_count));
    Civillian = active_civillian();

    // Course A (levels 3, 6) and B (4, 8) deliver twice; C (every other level) once.
    const int32_t level = stored_level();
    const bool two_stage = level == 3 || level == 6 || level == 4 || level == 8;
    const bool course_a = level == 3 || level == 6;
    co_await engine::wait_seconds(kDropArriveSeconds);

    hide_buttons();
    if (two_stage)
        set_child_active(Civillian, GameConstants::pick_count == 1 ? 3 : 0, false);
    else
        set_child_active(Civillian, 0, false);
    set_active(Cutscene, true);
    set_active(VehicleCamera, false);
    co_await engine::wait_seconds(kDropSceneSeconds);
    set_active(VehicleCamera, true);
    set_active(Cutscene, false);

    if (two_stage) {
        if (GameConstants::pick_count == 1) {
            // The first of two deliveries: the level goes on, this point stays spent.
            set_active(second_pickup, true);
            show_buttons();
            if (course_a) set_active(joystick_controls, false);
            set_active(first_pickup, false);
            co_return;
        }
        GameConstants::pick_count = 0;
    }
    show_buttons();
    if (Gameplay_Script_Handler* gsh = controller()) gsh->level_complete_dailoug();
    engine::world().destroy(&object());
}

static const engine::Register<PickDropTrigger> registration("PickDropTrigger", [](auto& t) {
    using P = PickDropTrigger;
    t.enum_field("type", &P::type, {"PickUp", "Drop"});
    t.field("Cutscene", &P::Cutscene);
    t.field("VehicleCamera", &P::VehicleCamera);
    t.field("NextInstruction", &P::NextInstruction);
    t.field("DropTarget", &P::DropTarget);
    t.field("first_pickup", &P::first_pickup);
    t.field("second_pickup", &P::second_pickup);
    t.field("joystick_controls", &P::joystick_controls);
    t.field("customer_count", &P::customer_count);
    t.field("Civillian", &P::Civillian);
    t.field("StayTime", &P::StayTime);
    t.field("enter", &P::enter);
    t.op("Reached", &P::Reached);
});

}  // namespace curbside
