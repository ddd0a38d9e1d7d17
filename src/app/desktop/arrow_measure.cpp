#include "app/desktop/arrow_measure.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

namespace app {

namespace {

constexpr int kColourLevels = 24;  // of 255, per channel: the fill, not a blend over the ground
constexpr size_t kFewestPixels = 12;
// The slices at the ends: a point holds a few pixels there, a flat end a whole row of them.
constexpr float kEndSlice = 0.06f;      // of the length
constexpr float kEndSliceLeast = 1.5f;  // pixels

int level(float c) {
    return static_cast<int>(std::lround(std::clamp(c, 0.0f, 1.0f) * 255));
}

}  // namespace

ArrowMeasure measure_arrow(std::span<const uint8_t> rgba, int width, int height, glm::vec2 centre,
                           float radius, engine::Color fill) {
    ArrowMeasure m;
    const int want[3] = {level(fill.r), level(fill.g), level(fill.b)};
    std::vector<glm::vec2> points;
    const int x0 = std::max(0, static_cast<int>(centre.x - radius));
    const int x1 = std::min(width - 1, static_cast<int>(centre.x + radius));
    const int y0 = std::max(0, static_cast<int>(centre.y - radius));
    const int y1 = std::min(height - 1, static_cast<int>(centre.y + radius));
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            const glm::vec2 p(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
            if (glm::distance(p, centre) > radius) continue;
            const size_t i =
                (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
            if (i + 3 >= rgba.size()) continue;
            bool near = true;
            for (int k = 0; k < 3; ++k)
                near = near &&
                       std::abs(int{rgba[i + static_cast<size_t>(k)]} - want[k]) <= kColourLevels;
            if (near) points.push_back(p);
        }
    if (points.size() < kFewestPixels) return m;

    glm::vec2 mean(0);
    for (glm::vec2 p : points) mean += p;
    mean /= static_cast<float>(points.size());
    float sxx = 0, sxy = 0, syy = 0;
    for (glm::vec2 p : points) {
        const glm::vec2 d = p - mean;
        sxx += d.x * d.x;
        sxy += d.x * d.y;
        syy += d.y * d.y;
    }
    // The principal axis of the 2x2 covariance, in picture coordinates (y down).
    const float angle = 0.5f * std::atan2(2 * sxy, sxx - syy);
    glm::vec2 along(std::cos(angle), std::sin(angle));
    const glm::vec2 across(-along.y, along.x);
    float lo = 1e9f, hi = -1e9f, left = 1e9f, right = -1e9f;
    for (glm::vec2 p : points) {
        const float t = glm::dot(p - mean, along), s = glm::dot(p - mean, across);
        lo = std::min(lo, t), hi = std::max(hi, t);
        left = std::min(left, s), right = std::max(right, s);
    }
    // Spans in pixels, each pixel counted whole.
    const float length = hi - lo + 1, breadth = right - left + 1;
    const float slice = std::max(kEndSliceLeast, kEndSlice * length);
    size_t at_hi = 0, at_lo = 0;
    for (glm::vec2 p : points) {
        const float t = glm::dot(p - mean, along);
        if (t >= hi - slice) ++at_hi;
        if (t <= lo + slice) ++at_lo;
    }
    if (at_lo < at_hi) along = -along;  // the tip is at the low end
    m.ends_ratio = static_cast<float>(std::min(at_hi, at_lo)) /
                   static_cast<float>(std::max<size_t>(1, std::max(at_hi, at_lo)));
    m.found = true;
    m.length_ratio = length / breadth;
    // Compass on the picture: 0 up (-y), 90 right (+x).
    float deg = glm::degrees(std::atan2(along.x, -along.y));
    m.axis = deg < 0 ? deg + 360 : deg;
    return m;
}

}  // namespace app
