#pragma once
// Where the screenshot key's pictures go and under which name.
// Needs: the environment (XDG_PICTURES_DIR) and the game's data folder.
// Gives: the folder (the pictures folder when the variable names an absolute path, else the data
// folder), and a new file name in it, "curbside-20270103-141500.png", with "-2", "-3"... when
// pictures were taken within the same second.

#include <ctime>
#include <filesystem>
#include <optional>

namespace app {

std::optional<std::filesystem::path> pictures_folder(
    const std::optional<std::filesystem::path>& data_dir);

// A name no file in `folder` has yet, for a picture taken at `when` (local time).
std::filesystem::path new_picture_file(const std::filesystem::path& folder, std::time_t when);

}  // namespace app
