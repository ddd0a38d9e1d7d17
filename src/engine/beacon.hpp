#pragma once
// A place the level may send the player to: a zone, a mission's trigger, a walker's
// destination. The renderer draws it on the ground with the object's Shape (its pad and a ring
// round it) and, while it is lit, with a light column above the roofs and its icon on top, so
// that only the place wanted now stands out; an unlit one is drawn dimmed, without either.
// While the player's vehicle stands inside, the column fades (the car stays in sight) and the
// ring shows how much of the parking time has passed, with the seconds left above the zone.
// The scene sets the look; the level's gameplay sets the run-time state every frame. Pure data,
// present in headless runs too.

#include <string>

#include "engine/color.hpp"
#include "engine/component.hpp"

namespace engine {

class Beacon : public Component {
  public:
    // Set in the scene.
    Color color;       // sRGB: the column, the ring and the icon's badge
    std::string icon;  // a symbol on the badge ("P", "D"), or empty for none

    // Run-time state, set every frame by the level.
    bool lit = false;        // wanted now: the column and the icon stand
    bool occupied = false;   // the player's vehicle is inside: the column fades
    float fill = 0;          // 0..1: the share of the parking time that has passed
    float seconds_left = 0;  // of the parking time, shown while occupied and filling
};

}  // namespace engine
