/*
 * Works out the scale and free area of a screen canvas by rectangle arithmetic, with no stored
 * state. safe_area cuts the screen by one obstacle after another, testing each against what the
 * earlier ones left, and ranks the remaining parts with canvas_scale.
 */
#include "engine/ui_layout.hpp"

#include <algorithm>

namespace engine {

float canvas_scale(glm::vec2 area, glm::vec2 reference) {
    // Avoids dividing by zero; canvas pixels then equal screen pixels.
    if (reference.x <= 0 || reference.y <= 0) return 1;
    return std::max(0.0f, std::min(area.x / reference.x, area.y / reference.y));
}

bool overlap(const ScreenRect& a, const ScreenRect& b) {
    if (a.w <= 0 || a.h <= 0 || b.w <= 0 || b.h <= 0) return false;
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

bool within(const ScreenRect& inner, const ScreenRect& outer, float slack) {
    return inner.x >= outer.x - slack && inner.y >= outer.y - slack &&
           inner.x + inner.w <= outer.x + outer.w + slack &&
           inner.y + inner.h <= outer.y + outer.h + slack;
}

ScreenRect safe_area(const ScreenRect& screen, std::span<const ScreenRect> obstacles,
                     glm::vec2 reference) {
    ScreenRect free = screen;
    for (const ScreenRect& ob : obstacles) {
        if (!overlap(free, ob)) continue;
        const float x1 = free.x + free.w, y1 = free.y + free.h;
        // With a 1920x1080 screen and reference, a 320x100 banner at the origin leaves 1600x1080
        // on the right (scale 0.83) and 1920x980 above (scale 0.91), so the upper band is kept.
        const ScreenRect parts[] = {
            {free.x, free.y, ob.x - free.x, free.h},            // left of it
            {ob.x + ob.w, free.y, x1 - (ob.x + ob.w), free.h},  // right of it
            {free.x, free.y, free.w, ob.y - free.y},            // below it
            {free.x, ob.y + ob.h, free.w, y1 - (ob.y + ob.h)},  // above it
        };
        // Stays empty when the obstacle covers the whole free area; overlap then rejects it for
        // later obstacles.
        ScreenRect best{free.x, free.y, 0, 0};
        float best_scale = -1, best_area = -1;
        for (const ScreenRect& p : parts) {
            if (p.w <= 0 || p.h <= 0) continue;
            float s = canvas_scale({p.w, p.h}, reference);
            float area = p.w * p.h;
            if (s > best_scale || (s == best_scale && area > best_area)) {
                best = p;
                best_scale = s;
                best_area = area;
            }
        }
        free = best;
    }
    return free;
}

}  // namespace engine
