/*
 * Maps the pointer's place over on-screen controls to the player car's input fields. Both controls
 * ask finger_on() each frame; a pedal writes its one field when its held state changes, while the
 * joystick writes steer and throttle every frame it is held and zeroes them in release().
 */
#include "platform/touch_controls.hpp"

#include <algorithm>
#include <cmath>

#include "engine/reflection.hpp"
#include "engine/runtime.hpp"
#include "engine/ui.hpp"
#include "engine/widgets.hpp"
#include "platform/vehicle_controller.hpp"

namespace engine {

namespace {

VehicleController* player_car() {
    Object* root = player_vehicle_root();
    return root ? root->get_component<VehicleController>() : nullptr;
}

// The finger is on `o`: held, pressed inside it, and still inside it.
bool finger_on(const Object& o, ScreenRect* out = nullptr) {
    Input& in = input();
    if (!in.pointer_held() && !in.pointer_down()) return false;
    auto rect = runtime().ui().rect_of(o);
    if (!rect || !rect->contains(in.pointer_press_position()) ||
        !rect->contains(in.pointer_position()))
        return false;
    if (out) *out = *rect;
    return true;
}

}  // namespace

// Letting go zeroes only this action's own field, leaving the others as they are.
void PedalButton::apply(VehicleController& car, bool on) const {
    switch (action) {
        case Action::Throttle:
            car.throttle = on ? 1.0f : 0.0f;
            break;
        case Action::Brake:
            car.brake = on ? 1.0f : 0.0f;
            break;
        case Action::SteerLeft:
            car.steer = on ? -1.0f : 0.0f;
            break;
        case Action::SteerRight:
            car.steer = on ? 1.0f : 0.0f;
            break;
    }
}

void PedalButton::update() {
    bool now = !driving_input_blocked() && finger_on(object());
    // Writing only on a change leaves the field to other input sources between press and release.
    if (now == held) return;
    held = now;
    if (VehicleController* car = player_car()) apply(*car, held);
}

void PedalButton::onDisable() {
    if (!held) return;
    held = false;
    // Finding the car goes through the world, so it is skipped when no runtime exists.
    if (has_runtime())
        if (VehicleController* car = player_car()) apply(*car, false);
}

void TouchJoystick::update() {
    ScreenRect rect;
    if (driving_input_blocked() || !finger_on(object(), &rect)) {
        if (held) release();
        return;
    }
    held = true;
    // The centre is the rectangle's, not the press point, so a press off centre pulls at once. In
    // a 200 by 100 rectangle, 50 pixels right and 25 up gives 0.5 on both axes.
    glm::vec2 centre{rect.x + rect.w / 2, rect.y + rect.h / 2};
    glm::vec2 radius{std::max(rect.w / 2, 1.0f), std::max(rect.h / 2, 1.0f)};
    glm::vec2 p = (input().pointer_position() - centre) / radius;
    p = glm::clamp(p, glm::vec2(-1), glm::vec2(1));
    // Past the dead zone the value is not rescaled: at 0.15 the pull steps from 0 straight to
    // 0.15.
    auto dead = [this](float v) { return std::fabs(v) < dead_zone ? 0.0f : v; };
    pull = {dead(p.x), dead(p.y)};
    // The knob follows `p`, not `pull`, so it moves inside the dead zone too; 0.5 + p * 0.5 turns
    // -1..1 into anchors 0..1.
    if (Object* k = knob.get())
        if (auto* r = k->get_component<UiRect>()) r->anchor_min = r->anchor_max = 0.5f + p * 0.5f;
    if (VehicleController* car = player_car()) {
        car->steer = pull.x;
        // A downward pull makes the throttle negative, which VehicleController::fixedUpdate()
        // counts as braking; `brake` itself is left alone here and in release().
        car->throttle = pull.y;
    }
}

void TouchJoystick::release() {
    held = false;
    pull = {0, 0};
    if (Object* k = knob.get())
        if (auto* r = k->get_component<UiRect>()) r->anchor_min = r->anchor_max = glm::vec2(0.5f);
    if (VehicleController* car = player_car()) {
        car->steer = 0;
        car->throttle = 0;
    }
}

void TouchJoystick::onDisable() {
    if (held && has_runtime()) release();
}

static const Register<PedalButton> pedal("PedalButton", [](auto& t) {
    t.enum_field("action", &PedalButton::action, {"Throttle", "Brake", "SteerLeft", "SteerRight"});
    t.field("held", &PedalButton::held);
});

static const Register<TouchJoystick> joystick("TouchJoystick", [](auto& t) {
    t.field("knob", &TouchJoystick::knob);
    t.field("dead_zone", &TouchJoystick::dead_zone);
    t.field("held", &TouchJoystick::held);
    t.field("pull", &TouchJoystick::pull);
});

}  // namespace engine
