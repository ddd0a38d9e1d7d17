/*
 * Registers Shape and its six fields by name during static initialisation, so that scene and
 * prefab files can set them.
 */
#include "engine/shape.hpp"

#include "engine/reflection.hpp"

namespace engine {

static const Register<Shape> registration("Shape", [](auto& t) {
    t.enum_field("kind", &Shape::kind, {"Box", "Circle"});
    t.field("size", &Shape::size);
    t.field("height", &Shape::height);
    t.field("color", &Shape::color);
    t.field("sprite", &Shape::sprite);
    t.field("layer", &Shape::layer);
});

}  // namespace engine
