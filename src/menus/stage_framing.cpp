/*
 * Each frame the turntable is turned, the model on show is measured, and the camera is placed
 * afresh from that size and the window's shape, so no distance carries over between frames.
 */
#include "menus/stage_framing.hpp"

#include <algorithm>
#include <cmath>

#include "engine/reflection.hpp"
#include "engine/runtime.hpp"
#include "engine/shape.hpp"
#include "engine/ui.hpp"

namespace curbside {

float StageFraming::shown_radius() const {
    engine::Object* table = turntable.get();
    if (!table) return 0;
    for (const auto& child : table->children()) {
        if (!child->active_self()) continue;
        // Half the footprint's diagonal: a 1.2 by 1.6 shape gives 1.0.
        if (auto* shape = child->get_component<engine::Shape>())
            return 0.5f * std::hypot(shape->size.x, shape->size.y);
    }
    return 0;
}

void StageFraming::update() {
    engine::Object* table = turntable.get();
    if (!table) return;
    engine::Transform& t = table->transform();
    const float turn = degrees_per_second * static_cast<float>(engine::game_clock().delta_time());
    // Multiplying on the left turns about the parent's vertical axis, so a tilted table keeps its
    // tilt.
    t.set_local_rotation(glm::angleAxis(glm::radians(turn), glm::vec3(0, 1, 0)) *
                         t.local_rotation());
    const float radius = shown_radius();
    // A radius of 3.2 doubles 9.2 to 18.4; smaller vehicles, or none, stay at the base distance.
    float distance = base_distance * std::max(1.0f, radius / base_radius);
    // The field of view is vertical: a window narrower than 16:9 sees less across, so the
    // camera backs off, most of the way to the vehicle taking the same share of the width.
    if (engine::has_runtime()) {
        const glm::vec2 screen = engine::runtime().ui().screen_size();
        // At 4:3 the ratio is 1.33 and the factor about 1.19; wider windows clamp to 1.
        if (screen.x > 0 && screen.y > 0)
            distance *= std::pow(std::max(1.0f, (16.0f / 9.0f) / (screen.x / screen.y)), 0.6f);
    }
    engine::Transform& eye = object().transform();
    // Only the position changes, so the scene's camera angle stands.
    eye.set_position(t.position() - eye.forward() * distance);
}

static const engine::Register<StageFraming> registration("StageFraming", [](auto& t) {
    t.field("turntable", &StageFraming::turntable);
    t.field("degrees_per_second", &StageFraming::degrees_per_second);
    t.field("base_distance", &StageFraming::base_distance);
    t.field("base_radius", &StageFraming::base_radius);
});

}  // namespace curbside
