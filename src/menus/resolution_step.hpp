#pragma once
// A render resolution shrunk by a fraction, as the low-memory watcher and the frame-rate
// adjuster set it: floor(width x f) by floor(height x f). The product is taken in 32-bit
// floats, so 1920 x 0.9 gives 1728 (in doubles it would be 1727.99995, floored to 1727).

#include <cmath>

#include "engine/device.hpp"

namespace curbside {

inline engine::Resolution scaled_resolution(float width, float height, float fraction) {
    const float w = width * fraction;
    const float h = height * fraction;
    return {static_cast<int>(std::floor(w)), static_cast<int>(std::floor(h))};
}

}  // namespace curbside
