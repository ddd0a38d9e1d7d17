#pragma once

namespace engine {

// Linear RGBA, each 0..1, as widgets and materials hold it.
struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    bool operator==(const Color&) const = default;
};

}  // namespace engine
