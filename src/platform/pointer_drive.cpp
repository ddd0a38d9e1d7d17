/*
 * Turns one pointer drag into analog driving. While a drag lasts, update() maps the pointer's
 * offset from the latched centre to `pull` and writes the car's inputs each frame; release() ends
 * it and zeroes them.
 */
#include "platform/pointer_drive.hpp"

#include <algorithm>
#include <cmath>

#include "engine/object.hpp"
#include "engine/reflection.hpp"
#include "engine/runtime.hpp"
#include "engine/ui.hpp"
#include "platform/vehicle_controller.hpp"

namespace engine {

namespace {

VehicleController* player_car() {
    Object* root = player_vehicle_root();
    return root ? root->get_component<VehicleController>() : nullptr;
}

}  // namespace

// The floor of one pixel keeps the division in update() away from zero.
float PointerDrive::reach_pixels() const {
    return std::max(reach * runtime().ui().scale_of(object()), 1.0f);
}

void PointerDrive::update() {
    Input& in = input();
    if (driving_input_blocked()) {
        if (held) release();
        return;
    }
    if (!held) {
        if (!in.pointer_down() || in.pointer_over_widget()) return;
        auto rect = runtime().ui().rect_of(object());
        if (!rect || !rect->contains(in.pointer_press_position())) return;
        held = true;
        centre = in.pointer_press_position();
    }
    if (!in.pointer_held() && !in.pointer_down()) {
        release();
        return;
    }
    // The axes are clamped separately, so a diagonal drag can reach full lock and full throttle
    // together.
    glm::vec2 p =
        glm::clamp((in.pointer_position() - centre) / reach_pixels(), glm::vec2(-1), glm::vec2(1));
    // Past the dead zone the travel counts from zero, so that a small pull is a gentle one.
    auto shaped = [this](float v) {
        // With a dead zone of 0.12, an offset of -0.56 gives (0.56 - 0.12) / 0.88 = 0.5, then
        // copysign restores the minus.
        float a = std::abs(v);
        if (a < dead_zone) return 0.0f;
        return std::copysign((a - dead_zone) / (1 - dead_zone), v);
    };
    pull = {shaped(p.x), shaped(p.y)};
    if (VehicleController* car = player_car()) {
        car->steer = pull.x;
        car->throttle = std::max(pull.y, 0.0f);
        car->brake = std::max(-pull.y, 0.0f);
    }
}

void PointerDrive::release() {
    held = false;
    pull = {0, 0};
    // update() writes nothing once `held` is false, so the last inputs would otherwise stay on the
    // car.
    if (VehicleController* car = player_car()) car->steer = car->throttle = car->brake = 0;
}

void PointerDrive::onDisable() {
    if (held && has_runtime()) release();
}

static const Register<PointerDrive> registration("PointerDrive", [](auto& t) {
    t.field("reach", &PointerDrive::reach);
    t.field("dead_zone", &PointerDrive::dead_zone);
    t.field("held", &PointerDrive::held);
});

}  // namespace engine
