/*
 * Decides whether a kept picture still serves, running from cheap comparisons to dearer ones.
 * Differences are measured against the stamp passed as kept, so with the stamp of the last real
 * drawing, slow movement adds up until it passes a limit.
 */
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

bool nearly_same(const DrawListValues& a, const DrawListValues& b) {
    // Equal sizes are also what lets the loop index both lists with one counter.
    if (a.batches != b.batches || a.instances.size() != b.instances.size()) return false;
    for (size_t i = 0; i < a.instances.size(); ++i) {
        // 12, 13, 14: the matrix's last column, where the instance stands.
        const size_t k = i % DrawListValues::kPerInstance;
        // The flat index is folded to a place within one instance: 37 is 12 in the second, a
        // position, so it may differ by kNearlyMetres.
        const float limit = k >= 12 && k <= 14 ? kNearlyMetres : 1e-3f;
        if (std::abs(a.instances[i] - b.instances[i]) > limit) return false;
    }
    return true;
}

BackdropChoice choose_backdrop(const BackdropStamp& kept, const BackdropStamp& now, float age,
                               bool drift) {
    if (!kept.valid || !now.valid) return BackdropChoice::Redraw;
    if (kept.size != now.size || kept.samples != now.samples ||
        kept.shadow_size != now.shadow_size || kept.draw_distance != now.draw_distance)
        return BackdropChoice::Redraw;
    if (!nearly_same(kept.list, now.list)) return BackdropChoice::Redraw;
    const float moved = glm::distance(kept.view.eye, now.view.eye);
    if (moved <= 1e-3f &&
        largest_difference(kept.view.view_projection(), now.view.view_projection()) <= 1e-4f)
        return BackdropChoice::Keep;
    // Reached only with an unchanged draw list: 0.2 m at an age of 0.05 s goes on to the turn
    // test, while at 0.12 s it is drawn again.
    if (!drift || age >= kDriftSeconds || moved >= kDriftMetres) return BackdropChoice::Redraw;
    const float turn =
        glm::dot(glm::normalize(kept.view.forward), glm::normalize(now.view.forward));
    // Rounding can push the dot product just past 1, where acos gives NaN, hence the clamp.
    return std::acos(std::clamp(turn, -1.0f, 1.0f)) < glm::radians(kDriftDegrees)
               ? BackdropChoice::Keep
               : BackdropChoice::Redraw;
}

}  // namespace render
