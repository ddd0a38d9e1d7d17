#pragma once
// How the showroom sees a driver's look in this runtime: its renderer is the Shape of its
// first child that has one, else its own; the renderer's bounds are centred on the shape's
// object (a Shape is drawn centred on its transform). Used by the items, the carousel and the
// turntable.

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/object.hpp"
#include "engine/shape.hpp"

namespace curbside {

inline engine::Shape* renderer_of(const engine::Object& o) {
    for (const auto& child : o.children())
        if (engine::Shape* shape = child->get_component<engine::Shape>()) return shape;
    return o.get_component<engine::Shape>();
}

// World position of the centre of the renderer's bounds.
inline glm::vec3 bounds_centre(const engine::Shape& shape) {
    return shape.object().transform().position();
}

// Turns `o` by `degrees` about the world axis through `centre`.
inline void spin_about(engine::Object& o, glm::vec3 centre, glm::vec3 axis, float degrees) {
    if (glm::length(axis) == 0) return;
    const glm::quat turn = glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
    engine::Transform& t = o.transform();
    t.set_position(centre + turn * (t.position() - centre));
    t.set_rotation(turn * t.rotation());
}

}  // namespace curbside
