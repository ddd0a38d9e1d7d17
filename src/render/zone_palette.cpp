/*
 * Swaps colours by strict channel ratios, so greys and black pass unchanged; alpha is kept
 * throughout.
 */
#include "render/zone_palette.hpp"

namespace render {

glm::vec4 safe_zone_colour(glm::vec4 c) {
    if (c.g > c.r * 1.5f && c.g > c.b * 1.2f) return {0.23f, 0.53f, 1.0f, c.a};  // #3A86FF
    if (c.r > c.g * 2.5f && c.r > c.b * 2.5f) return {0.85f, 0.2f, 0.75f, c.a};  // #D933BF
    return c;
}

}  // namespace render
