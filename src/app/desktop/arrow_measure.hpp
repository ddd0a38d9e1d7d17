#pragma once
// The HUD arrow as a player sees it: its direction and shape measured on a picture's pixels,
// so that a test reads what the screen shows and not the numbers it was drawn from.
// Needs: RGBA pixels (rows top first), the round badge the arrow is drawn in and the arrow's
// fill colour.
// Gives: the arrow's axis towards its tip in compass degrees on the picture (0 up, 90 right),
// how much longer than wide it is, and how much narrower its tip end is than its tail end.
// How: the pixels inside the badge within a few levels of the fill colour are the arrow; their
// principal axis (the eigenvector of the larger eigenvalue of their covariance) is its axis;
// lengths are the spans of the pixels along and across it; the tip is the end whose last few
// pixels of the length (a sixteenth of it, at least a pixel and a half) hold fewer of them: a
// point, where a shaft or a head's base ends in a flat row.

#include <cstdint>
#include <span>

#include <glm/vec2.hpp>

#include "engine/color.hpp"

namespace app {

struct ArrowMeasure {
    bool found = false;      // enough pixels of the colour in the badge to measure
    float axis = 0;          // compass degrees on the picture towards the tip, 0..360
    float length_ratio = 0;  // span along the axis over the span across it
    float ends_ratio = 0;    // pixels in the tip's end slice over those in the tail's, <= 1
    // A shape no one reads the wrong way round: clearly longer than wide, with a clear tip.
    bool reads_one_way() const { return found && length_ratio >= 1.6f && ends_ratio <= 0.7f; }
};

ArrowMeasure measure_arrow(std::span<const uint8_t> rgba, int width, int height, glm::vec2 centre,
                           float radius, engine::Color fill);

}  // namespace app
