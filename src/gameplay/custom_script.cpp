/*
 * A level on foot is set up once in start() and handed over to driving by the mission() routine,
 * which onTriggerStay() starts while the player is inside the trigger. The two halves keep no
 * state between them: they work through the scene's references, the stored level number and the
 * gameplay controller. A reference that yields no object is skipped and the remaining steps still
 * run.
 */
#include "gameplay/custom_script.hpp"

#include "core/game_constants.hpp"
#include "engine/collider.hpp"
#include "engine/object.hpp"
#include "engine/reflection.hpp"
#include "engine/runtime.hpp"
#include "engine/store.hpp"
#include "engine/widgets.hpp"
#include "engine/world.hpp"
#include "gameplay/gameplay_script_handler.hpp"

namespace curbside {

namespace {

constexpr double kMissionDelaySeconds = 1.5;  // scaled game time
constexpr int32_t kCartLevel = 2;             // the level that starts without the dialog

// With nothing stored this gives 0, which is not the cart level, so the walking objective is
// shown.
int32_t selected_level() {
    return engine::store().get_int(GameConstants::selectedPref, 0);
}

void set_active(const engine::ObjectRef& ref, bool active) {
    if (engine::Object* o = ref.get()) o->set_active(active);
}

void enable_image(engine::Object* o) {
    if (!o) return;
    if (auto* image = o->get_component<engine::Image>()) image->set_enabled(true);
}

void show_game_play_buttons() {
    if (Gameplay_Script_Handler* controller = Gameplay_Script_Handler::gsh.get())
        controller->show_all_game_play_buttons();
}

}  // namespace

void custom_script::start() {
    // 1. The mall mission is already on: the walk to it is skipped.
    if (engine::Object* mall = mall_mission.get(); mall && mall->active_self()) {
        if (engine::Object* walker = third_person.get()) engine::world().destroy(walker);
        return;
    }
    // 2. The walking objective, except on the cart level.
    if (selected_level() != kCartLevel) {
        if (engine::Object* dialog = objective_dailoug.get()) {
            // Each step down the hierarchy is tested; without a panel or label the dialog still
            // opens, with the text it already had.
            engine::Object* panel = dialog->child(0);
            engine::Object* label = panel ? panel->child(1) : nullptr;
            if (auto* text = label ? label->get_component<engine::Text>() : nullptr)
                text->text = "Go to Your Destination...";
            dialog->set_active(true);
        }
    }
    // 3. The joystick and its two images.
    if (engine::Object* joystick = joystick_controls.get()) {
        engine::Object* ring = joystick->child(1);
        enable_image(ring);
        enable_image(ring ? ring->child(0) : nullptr);
        joystick->set_active(true);
    }
}

void custom_script::onTriggerStay(engine::Collider& other) {
    // Routines started on successive steps overlap; mission() tolerates this because each of its
    // steps sets a fixed state instead of toggling one.
    if (other.object().tag() == "Player") start_routine(mission());
}

engine::Routine custom_script::mission() {
    co_await engine::wait_seconds(kMissionDelaySeconds);
    set_active(joystick_controls, false);
    show_game_play_buttons();
    set_active(mall_mission, true);
    // The level is read from the store again after the wait, not remembered from start().
    if (selected_level() == kCartLevel) {
        set_active(joystick_controls, false);
        // The controller's golf_cart is refilled by Ok_dailoug_pressed() with the object tagged
        // "Player" at that moment, so what is activated here depends on the last confirmed
        // objective.
        if (Gameplay_Script_Handler* controller = Gameplay_Script_Handler::gsh.get())
            set_active(controller->golf_cart, true);
        show_game_play_buttons();
    }
}

static const engine::Register<custom_script> registration("custom_script", [](auto& t) {
    t.field("third_person", &custom_script::third_person);
    t.field("mall_mission", &custom_script::mall_mission);
    t.field("joystick_controls", &custom_script::joystick_controls);
    t.field("objective_dailoug", &custom_script::objective_dailoug);
});

}  // namespace curbside
