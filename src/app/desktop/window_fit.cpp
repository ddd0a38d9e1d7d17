/*
 * Fits a wanted window to a list of display rectangles by plain arithmetic; SDL is asked only for
 * that list.
 */
#include "app/desktop/window_fit.hpp"

#include <SDL.h>

#include <algorithm>

namespace app {

namespace {

// The right and bottom edges are outside: with 1920 wide displays at 0 and 1920, x = 1920 falls on
// the second alone.
bool holds(const ScreenArea& area, long long x, long long y) {
    return x >= area.x && x < area.x + area.width && y >= area.y && y < area.y + area.height;
}

}  // namespace

WindowPlacement fit_window(const WindowPlacement& wanted, const std::vector<ScreenArea>& displays) {
    std::vector<ScreenArea> areas;
    // Empty areas must go: std::clamp below needs an upper bound of at least 1.
    for (const ScreenArea& d : displays)
        if (d.width > 0 && d.height > 0) areas.push_back(d);
    if (areas.empty()) return wanted;

    const ScreenArea* on = nullptr;
    if (wanted.x && wanted.y) {
        // In long long: a place and size near the ints' limits must not wrap round.
        const long long mid_x = *wanted.x + static_cast<long long>(wanted.width) / 2;
        const long long mid_y = *wanted.y + static_cast<long long>(wanted.height) / 2;
        for (const ScreenArea& d : areas)
            if (holds(d, mid_x, mid_y)) {
                on = &d;
                break;
            }
    }
    WindowPlacement fitted;
    const ScreenArea& display = on ? *on : areas.front();
    fitted.width = std::clamp(wanted.width, 1, display.width);
    fitted.height = std::clamp(wanted.height, 1, display.height);
    if (on) {
        // The size, already cut, keeps the upper bound from falling below display.x. On a display
        // from 0 to 1920, a 1000 wide window at 1200 moves to 920.
        fitted.x = std::clamp(*wanted.x, display.x, display.x + display.width - fitted.width);
        fitted.y = std::clamp(*wanted.y, display.y, display.y + display.height - fitted.height);
    }
    return fitted;
}

std::vector<ScreenArea> usable_displays() {
    std::vector<ScreenArea> areas;
    for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
        SDL_Rect r;
        // The full bounds stand in when the usable ones fail; a display failing both is left out.
        if (SDL_GetDisplayUsableBounds(i, &r) == 0 || SDL_GetDisplayBounds(i, &r) == 0)
            areas.push_back({r.x, r.y, r.w, r.h});
    }
    return areas;
}

}  // namespace app
