#pragma once
// The game in a window: the same runtime, scenes and store as the headless game, drawn with
// SDL2's 2D renderer (the world from above, then the UI), played with the keyboard, the mouse
// (as touch) or a game controller, with SDL_mixer sound.

#include <filesystem>
#include <optional>

#include "app/desktop/desktop_settings.hpp"
#include "app/headless/headless_game.hpp"

namespace app {

struct WindowOptions {
    int width = 1280;  // pixels, landscape
    int height = 720;
    std::optional<int> x, y;  // screen pixels; none: centred
    // The player's choice (F11 switches it in play); the game's requests do not change it.
    bool fullscreen = false;
    bool vsync = true;
    std::optional<int> quality_level, antialiasing;  // the player's, from the settings
    ControlBindings controls = ControlBindings::defaults();
    bool rumble = true;  // a pad shakes on collisions
    int frame_cap = 60;  // frames a second without vertical sync; 0: none
    bool camera_overhead_at_start = false;
    bool camera_motion = true;
    // The player's controller mappings (gamecontrollerdb.txt in the config folder); none: SDL's.
    std::optional<std::filesystem::path> pad_mappings;
    // Where the window's size, position and full screen, vsync and the quality are kept at
    // the end of the run; none: nowhere (autoplay, screenshots).
    std::optional<std::filesystem::path> settings_file;
    // Saves a PNG of the window after `screenshot_after` seconds of play, then quits.
    std::optional<std::filesystem::path> screenshot;
    double screenshot_after = 1;
};

// Answers the process's exit code: 0, or 1 with a message on stderr when the window, the
// scene or the screenshot could not be made.
int run_window(const GameOptions& game, const WindowOptions& window);

}  // namespace app
