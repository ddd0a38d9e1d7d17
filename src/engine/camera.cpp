/*
 * Turns screen pixels into world rays and picks the camera the game looks through. The
 * one-argument screen_point_to_ray passes the running game's screen size to the two-argument one,
 * which does the geometry. find_main scans the world on every call and keeps no result.
 */
#include "engine/camera.hpp"

#include <cmath>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "engine/reflection.hpp"
#include "engine/runtime.hpp"
#include "engine/ui.hpp"

namespace engine {

Ray Camera::screen_point_to_ray(glm::vec2 pixel, glm::vec2 screen) const {
    const Transform& t = transform();
    // The pixel in normalised device coordinates, -1..1 on both axes.
    float nx = screen.x > 0 ? pixel.x / screen.x * 2 - 1 : 0;
    // A screen with no width or height gives the middle of the view instead of a division by zero.
    float ny = screen.y > 0 ? pixel.y / screen.y * 2 - 1 : 0;
    float aspect = screen.y > 0 ? screen.x / screen.y : 1;
    float tan_half = std::tan(glm::radians(field_of_view) / 2);
    glm::vec3 local_dir = glm::normalize(glm::vec3(nx * tan_half * aspect, ny * tan_half, 1));
    glm::quat rot = t.rotation();
    glm::vec3 dir = glm::normalize(rot * local_dir);
    // near_clip is measured along the forward axis, so a slanted ray travels further to reach that
    // plane: at 45 degrees off axis, local_dir.z is 0.707 and 0.3 becomes 0.424.
    glm::vec3 origin = t.position() + dir * (near_clip / local_dir.z);
    return {origin, dir};
}

Ray Camera::screen_point_to_ray(glm::vec2 pixel) const {
    return screen_point_to_ray(pixel, runtime().ui().screen_size());
}

Camera* Camera::find_main() {
    Camera* marked = nullptr;
    Camera* tagged = nullptr;
    runtime().world().for_each_object([&](Object& o) {
        // Once a marked camera is found, the remaining objects are visited but skipped.
        if (marked || !o.active_in_hierarchy() || o.destroy_pending()) return;
        Camera* c = o.get_component<Camera>();
        if (!c || !c->enabled()) return;
        if (c->main)
            marked = c;
        else if (!tagged && o.tag() == "MainCamera")
            tagged = c;
    });
    return marked ? marked : tagged;
}

static const Register<Camera> registration("Camera", [](auto& t) {
    t.field("field_of_view", &Camera::field_of_view);
    t.field("near_clip", &Camera::near_clip);
    t.field("far_clip", &Camera::far_clip);
    t.field("main", &Camera::main);
});

}  // namespace engine
