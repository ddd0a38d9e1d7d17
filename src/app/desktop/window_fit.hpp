#pragma once
// The window's size and place from the settings, made to fit the displays there are now: a
// size far beyond every screen (16000 x 16000 would take gigabytes of drawing buffers) and a
// place off every screen (a display since unplugged) are not used as they are, nor saved again.
// Needs: the window's wanted size and place (screen pixels) and each display's usable bounds
// (without panels and docks).
// Gives: the size at most the usable bounds of the display it opens on, and the place moved
// so that the window lies inside it; no place (centred) when no display holds the window's
// middle.
// How: the display is the one holding the middle of the window as wanted, else the first
// (the primary); the size is cut to it first, then the place is clamped into it.

#include <optional>
#include <vector>

namespace app {

struct ScreenArea {
    int x = 0, y = 0, width = 0, height = 0;  // screen pixels
};

struct WindowPlacement {
    int width = 1280, height = 720;
    std::optional<int> x, y;  // none: centred by the system
    bool operator==(const WindowPlacement&) const = default;
};

// No displays (or none with an area): the placement as it is.
WindowPlacement fit_window(const WindowPlacement& wanted, const std::vector<ScreenArea>& displays);

// The usable bounds of SDL's displays (the video subsystem must be running).
std::vector<ScreenArea> usable_displays();

}  // namespace app
