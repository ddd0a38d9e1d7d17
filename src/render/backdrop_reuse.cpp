#include "render/backdrop_reuse.hpp"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

namespace render {

namespace {

float largest_difference(const glm::mat4& a, const glm::mat4& b) {
    float most = 0;
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) most = std::max(most, std::abs(a[c][r] - b[c][r]));
    return most;
}

}  // namespace

BackdropChoice choose_backdrop(const BackdropStamp& kept, const BackdropStamp& now, float age,
                               bool drift) {
    if (!kept.valid || !now.valid) return BackdropChoice::Redraw;
    if (kept.digest != now.digest || kept.size != now.size || kept.samples != now.samples ||
        kept.shadow_size != now.shadow_size || kept.draw_distance != now.draw_distance)
        return BackdropChoice::Redraw;
    const float moved = glm::distance(kept.view.eye, now.view.eye);
    if (moved <= 1e-3f &&
        largest_difference(kept.view.view_projection(), now.view.view_projection()) <= 1e-4f)
        return BackdropChoice::Keep;
    if (!drift || age >= kDriftSeconds || moved >= kDriftMetres) return BackdropChoice::Redraw;
    const float turn =
        glm::dot(glm::normalize(kept.view.forward), glm::normalize(now.view.forward));
    return std::acos(std::clamp(turn, -1.0f, 1.0f)) < glm::radians(kDriftDegrees)
               ? BackdropChoice::Keep
               : BackdropChoice::Redraw;
}

}  // namespace render
