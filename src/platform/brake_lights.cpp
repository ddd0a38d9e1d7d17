/*
 * Copies the vehicle controller's braking and reversing flags to the screen every frame. One
 * component reads the controller on its own object, the other finds it through the player's
 * vehicle root.
 */
#include "platform/brake_lights.hpp"

#include "engine/object.hpp"
#include "engine/reflection.hpp"
#include "engine/widgets.hpp"
#include "platform/vehicle_controller.hpp"

namespace engine {

void BrakeLights::update() {
    auto* vc = object().get_component<VehicleController>();
    Object* l = lights.get();
    if (!vc || !l) return;
    // Calls set_active only when the braking flag and the object's state differ.
    if (l->active_self() != vc->braking) l->set_active(vc->braking);
}

void GearIndicator::update() {
    auto* text = object().get_component<Text>();
    if (!text) return;
    Object* root = player_vehicle_root();
    auto* vc = root ? root->get_component<VehicleController>() : nullptr;
    // Without a vehicle or controller the label is emptied, so no old "R" stays behind.
    text->text = vc && vc->reversing ? "R" : "";
}

static const Register<BrakeLights> brake_lights("BrakeLights", [](auto& t) {
    t.field("lights", &BrakeLights::lights);
});
static const Register<GearIndicator> gear("GearIndicator", [](auto&) {});

}  // namespace engine
