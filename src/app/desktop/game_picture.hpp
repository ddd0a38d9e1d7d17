#pragma once
// A picture of the running game without a window, for scenario screenshots.
// Needs: a running game (its world, UI and ads), the picture's size in pixels (the display's
// resolution: the size the headless game lays its widgets out and hit-tests at), the font
// file of TextRenderer; no display and no video driver.
// Gives: the frame the window would show at that size, drawn by the window's own FramePainter
// (no camera shake: that is the window device's), written as a PNG.
// How: SDL's software renderer on an RGBA surface; SDL_ttf is initialised for the picture and
// released after it.

#include <filesystem>
#include <string>
#include <string_view>

#include <glm/vec2.hpp>

namespace engine {
class Runtime;
}

namespace app {

// Answers why the picture could not be made or saved, or empty when the file was written.
std::string save_game_picture(engine::Runtime& rt, glm::ivec2 size,
                              const std::filesystem::path& file);

// Where a screenshot named in a script goes: an absolute path as it is; a relative one inside
// the folder $CURBSIDE_SHOT_DIR, or /tmp when that is not set.
std::filesystem::path screenshot_path(std::string_view name);

}  // namespace app
