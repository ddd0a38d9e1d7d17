/*
 * Keeps one angle as its state, advances it by game time and derives the camera's position and
 * rotation afresh from it.
 */
#include "menus/menu_flyby.hpp"

#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/object.hpp"
#include "engine/reflection.hpp"
#include "engine/runtime.hpp"

namespace curbside {

void MenuFlyby::start() {
    degrees_ = start_degrees;
    place();
}

void MenuFlyby::update() {
    // Wrapped so that the float stays small and keeps its precision however long the menu is open:
    // 359 + 3 gives 2.
    degrees_ = std::fmod(
        degrees_ + degrees_per_second * static_cast<float>(engine::game_clock().delta_time()),
        360.0f);
    place();
}

void MenuFlyby::place() {
    const float a = glm::radians(degrees_);
    // At 0 degrees the eye is on the +z side, at 90 on +x. The radius must not be 0, or the line
    // of sight would run along world up.
    const glm::vec3 eye = centre + glm::vec3(radius * std::sin(a), height, radius * std::cos(a));
    engine::Transform& t = object().transform();
    t.set_position(eye);
    // Forward (+z of the object) along the line of sight; up stays world up.
    t.set_rotation(glm::quatLookAtLH(glm::normalize(centre - eye), glm::vec3(0, 1, 0)));
}

static const engine::Register<MenuFlyby> registration("MenuFlyby", [](auto& t) {
    t.field("centre", &MenuFlyby::centre);
    t.field("radius", &MenuFlyby::radius);
    t.field("height", &MenuFlyby::height);
    t.field("degrees_per_second", &MenuFlyby::degrees_per_second);
    t.field("start_degrees", &MenuFlyby::start_degrees);
});

}  // namespace curbside
