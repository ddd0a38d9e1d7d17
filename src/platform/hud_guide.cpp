/*
 * Turns world positions into label text, bearings and minimap coordinates, changing no state.
 */
#include "platform/hud_guide.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/trigonometric.hpp>

namespace engine {

std::string HudGuide::distance_text() const {
    return std::to_string(static_cast<long>(std::lround(std::max(distance, 0.0f)))) + " m";
}

HudGuide::Way HudGuide::way_to(glm::vec2 place) const {
    glm::vec2 d = place - vehicle;
    float length = std::sqrt(d.x * d.x + d.y * d.y);
    // A place on top of the vehicle has no direction, so the heading stands in.
    float b = length > 1e-4f ? glm::degrees(std::atan2(d.x, d.y)) : heading;
    return {{vehicle, place}, b < 0 ? b + 360 : b, length};
}

glm::vec2 HudMap::to_map(glm::vec2 world) const {
    glm::vec2 d = (world - vehicle) / std::max(range, 1e-3f);
    if (!rotates) return d;
    // Turn the map by the heading, anticlockwise on screen, so that the heading points up.
    float a = glm::radians(heading);
    // At heading 90, d = (1, 0) becomes (0, 1), straight up.
    float c = std::cos(a), s = std::sin(a);
    return {c * d.x - s * d.y, s * d.x + c * d.y};
}

glm::vec2 pinned_to_edge(glm::vec2 p) {
    // Dividing by the larger coordinate keeps the direction: (2, 1) becomes (1, 0.5).
    float m = std::max(std::abs(p.x), std::abs(p.y));
    return m > 1 ? p / m : p;
}

}  // namespace engine
