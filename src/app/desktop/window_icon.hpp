#pragma once
// The game's window as a desktop knows it: the class its desktop entry names
// (StartupWMClass, and the Wayland app id), and the icon a dock or a task switcher shows.
// Needs: the content folder, beside which the install (share/icons) or the source tree
// (dist/icons) keeps the icon.
// Gives: name_window_class() before SDL's video starts; set_window_icon() once the window is
// made, with a log line naming what is missing when the icon is not found or not read.

#include <SDL.h>

#include <filesystem>
#include <functional>
#include <string_view>

namespace app {

// The desktop entry's name and the window's class.
inline constexpr const char* kAppId = "io.github.curbside.Curbside";

// SDL reads the class when its video starts; a class the player's environment names is kept.
void name_window_class();

// The icon file for the window, or empty when neither place holds it.
std::filesystem::path window_icon_file(const std::filesystem::path& content_dir);

void set_window_icon(SDL_Window* window, const std::filesystem::path& content_dir,
                     const std::function<void(std::string_view)>& log);

}  // namespace app
