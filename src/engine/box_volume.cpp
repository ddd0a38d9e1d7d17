// Ray against boxes.
// Needs: every enabled BoxVolume on an active object.
// Gives: the nearest entry point along the ray.
// How: the ray is taken into each box's local space (where the box is axis-aligned) and cut
// with the three slabs; the local hit is taken back to world space to measure its distance,
// since a scaled box stretches local distances.

#include "engine/box_volume.hpp"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/reflection.hpp"
#include "engine/runtime.hpp"

namespace engine {

std::optional<float> BoxVolume::intersect(const Ray& ray) const {
    const Transform& t = transform();
    glm::vec3 o = t.inverse_transform_point(ray.origin) - center;
    glm::vec3 through = t.inverse_transform_point(ray.origin + ray.direction) - center;
    glm::vec3 d = through - o;  // local direction; its length is the local size of one unit
    glm::vec3 half = glm::abs(size) * 0.5f;
    float t_min = 0, t_max = std::numeric_limits<float>::infinity();
    for (int axis = 0; axis < 3; ++axis) {
        if (std::fabs(d[axis]) < 1e-12f) {
            if (o[axis] < -half[axis] || o[axis] > half[axis]) return std::nullopt;
            continue;
        }
        float a = (-half[axis] - o[axis]) / d[axis];
        float b = (half[axis] - o[axis]) / d[axis];
        if (a > b) std::swap(a, b);
        t_min = std::max(t_min, a);
        t_max = std::min(t_max, b);
        if (t_min > t_max) return std::nullopt;
    }
    return t_min;  // in units of the world direction, which is unit length
}

std::optional<RayHit> raycast(const Ray& ray, float max_distance) {
    std::optional<RayHit> best;
    runtime().world().for_each_object([&](Object& o) {
        if (!o.active_in_hierarchy() || o.destroy_pending()) return;
        for (auto& c : o.components()) {
            auto* box = dynamic_cast<BoxVolume*>(c.get());
            if (!box || !box->enabled() || box->destroyed()) continue;
            auto d = box->intersect(ray);
            if (!d || *d > max_distance || (best && *d >= best->distance)) continue;
            best = RayHit{&o, box, *d, ray.origin + ray.direction * *d};
        }
    });
    return best;
}

static const Register<BoxVolume> registration("BoxVolume", [](auto& t) {
    t.field("center", &BoxVolume::center);
    t.field("size", &BoxVolume::size);
});

}  // namespace engine
