#pragma once
// What the player set on the desktop and finds again at the next start: the window's size,
// position and full screen, vertical sync, the quality picked in the settings dialog, the
// controls and the pad's rumble. The volumes are the game's own (in the store).
// Needs: the file, settings.json in the config folder ($XDG_CONFIG_HOME/curbside, or the folder
// --data-dir names).
// Gives: the settings read, every field checked: a field of the wrong type or out of range is
// named in a problem line (for the log) and keeps its default, and a file that is not JSON
// gives the defaults and a line; save() writes the whole file anew (a temporary file renamed
// over the old one, so a crash leaves the old or the new one, never half of one).

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/desktop/control_bindings.hpp"

namespace app {

struct DesktopSettings {
    // The window when it is not full screen, in screen pixels; the position is none for a
    // window the system places (centred).
    int width = 1280, height = 720;
    std::optional<int> x, y;
    bool fullscreen = false;
    bool vsync = true;
    // The dialog's quality level (0 to 5) and its anti-aliasing; none: the game's rule by the
    // device's memory.
    std::optional<int> quality_level;
    std::optional<int> antialiasing;
    ControlBindings controls = ControlBindings::defaults();
    bool rumble = true;  // a pad shakes on collisions
    int frame_cap = 60;  // frames a second without vertical sync; 0: none
    bool camera_overhead_at_start = false;
    bool camera_motion = true;  // the view sways with knocks

    bool operator==(const DesktopSettings&) const = default;
};

struct LoadedSettings {
    DesktopSettings settings;
    std::vector<std::string> problems;  // "settings.json: window.width: ..." lines
};

inline constexpr const char* kSettingsFileName = "settings.json";
inline constexpr int kLargestWindowSide = 16384;  // pixels, as --width and --height allow
// Bytes; a larger file is refused unread (what the game writes is a few hundred).
inline constexpr std::size_t kLargestSettingsFile = 1 << 20;

// A missing file is the defaults with no problem; so is an empty one. Anything but a plain file
// (a FIFO, a device, a folder) and a file over kLargestSettingsFile give the defaults and a line.
LoadedSettings load_settings(const std::filesystem::path& file);

// Answers why the file could not be written, or empty.
std::string save_settings(const std::filesystem::path& file, const DesktopSettings& settings);

}  // namespace app
