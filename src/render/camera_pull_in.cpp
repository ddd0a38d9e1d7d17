/*
 * Clips the segment focus + d * t, with t in 0..1, against each box and keeps the smallest entry
 * t, from which the new eye is placed.
 */
#include "render/camera_pull_in.hpp"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/vector_relational.hpp>

namespace render {

glm::vec3 pull_in(glm::vec3 focus, glm::vec3 eye, std::span<const SolidBox> solids) {
    const glm::vec3 d = eye - focus;
    float nearest = 1;
    for (const auto& [lo, hi] : solids) {
        if (glm::all(glm::greaterThanEqual(focus, lo)) && glm::all(glm::lessThanEqual(focus, hi)))
            continue;
        float t0 = 0, t1 = 1;
        bool hit = true;
        for (int a = 0; a < 3 && hit; ++a) {
            // Parallel to this pair of planes: dividing by d would blow up, and a hit needs the
            // focus to lie between them.
            if (std::abs(d[a]) < 1e-6f) {
                hit = focus[a] >= lo[a] && focus[a] <= hi[a];
                continue;
            }
            float ta = (lo[a] - focus[a]) / d[a], tb = (hi[a] - focus[a]) / d[a];
            if (ta > tb) std::swap(ta, tb);
            t0 = std::max(t0, ta);
            t1 = std::min(t1, tb);
            hit = t0 <= t1;
        }
        if (hit) nearest = std::min(nearest, t0);
    }
    if (nearest >= 1) return eye;
    const float len = glm::length(d);
    // With the eye 10 m away and a wall at 0.5, t is 0.5 - 0.04 = 0.46, or 4.6 m.
    const float t = std::max(0.1f, nearest - (len > 0 ? 0.4f / len : 0));
    return focus + d * t;
}

}  // namespace render
