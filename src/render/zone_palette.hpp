#pragma once
// The zone colours for players who cannot tell red from green.
// Needs: a zone's own colour (sRGB, as the scene gives it).
// Gives: the colour to draw it in: a green zone (the pick-up) turns blue, a red one (the fail
// zones) magenta; the drop-off's orange and every other colour stay, so that the three zones
// differ in brightness and in the blue-yellow sense as well as by their icons.
// How: by which channel leads: green well above red, or red well above both green and blue.

#include <glm/vec4.hpp>

namespace render {

glm::vec4 safe_zone_colour(glm::vec4 srgb);

}  // namespace render
