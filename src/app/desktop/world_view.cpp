/*
 * Works out what a view from above needs: the scale and centre of the camera, the corners of a
 * shape, and which shapes to draw in what order. The functions share no state and read the world
 * anew on each call. Outlines stay in world units until the camera's to_window turns them into
 * pixels.
 */
#include "app/desktop/world_view.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/object.hpp"

namespace app {

TopDownCamera follow_player(const engine::World& world, glm::vec2 window) {
    TopDownCamera camera;
    camera.window = window;
    // Height alone sets the scale, so a wider window shows more at the sides: 720 pixels over 40
    // units give 18 per unit.
    camera.pixels_per_unit = window.y / kViewHeightUnits;
    if (const engine::Object* player = world.find_with_tag("Player")) {
        glm::vec3 p = player->transform().position();
        camera.centre = {p.x, p.z};
    }
    return camera;
}

std::vector<glm::vec3> shape_outline(const engine::Shape& shape) {
    const engine::Transform& t = shape.transform();
    // Shapes lie flat, so size.y is the extent along local z.
    const float hx = shape.size.x / 2, hz = shape.size.y / 2;
    std::vector<glm::vec3> points;
    if (shape.kind == engine::ShapeKind::Box) {
        for (glm::vec2 c : {glm::vec2{-1, -1}, {1, -1}, {1, 1}, {-1, 1}})
            points.push_back(t.transform_point({c.x * hx, 0, c.y * hz}));
        return points;
    }
    constexpr int kSegments = 32;
    for (int i = 0; i < kSegments; ++i) {
        float a = 2 * std::numbers::pi_v<float> * static_cast<float>(i) / kSegments;
        points.push_back(t.transform_point({std::cos(a) * hx, 0, std::sin(a) * hz}));
    }
    return points;
}

std::vector<const engine::Shape*> visible_shapes(const engine::World& world) {
    std::vector<const engine::Shape*> shapes;
    world.for_each_object([&](engine::Object& o) {
        if (!o.active_in_hierarchy() || o.destroy_pending()) return;
        for (auto& c : o.components())
            if (auto* s = dynamic_cast<const engine::Shape*>(c.get());
                s && s->enabled() && !s->destroyed())
                shapes.push_back(s);
    });
    // Stable, because shapes of one layer must keep the hierarchy order they were gathered in.
    std::stable_sort(shapes.begin(), shapes.end(),
                     [](auto* a, auto* b) { return a->layer < b->layer; });
    return shapes;
}

}  // namespace app
