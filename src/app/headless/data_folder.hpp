#pragma once
// The player's folders, in the XDG places: progress in $XDG_DATA_HOME/curbside (by default
// ~/.local/share/curbside), the log in $XDG_STATE_HOME/curbside (~/.local/state/curbside),
// the settings in $XDG_CONFIG_HOME/curbside (~/.config/curbside). A variable that is unset,
// empty or not an absolute path counts as unset. No call here throws: every file-system
// failure is an answer with the reason.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace app {

enum class UserFolder { Data, State, Config };

// The folder for `kind`, from the environment; none when neither its variable nor HOME gives
// an absolute path.
std::optional<std::filesystem::path> user_folder(UserFolder kind);

// Creates the folder if needed and proves it can be written (a file made and removed in it).
// Answers why not, in words naming the folder: "is a file", "lies under a file", "File name
// too long", "Permission denied"...; empty when it can be used.
std::string prepare_folder(const std::filesystem::path& dir);

// Saved progress from before the folder lost its doubled name ($XDG_DATA_HOME/curbside/curbside)
// is moved once into `dir`, when `dir` holds no store of its own. Answers the folder to use:
// `dir`, or the old one when the move failed (nothing is lost either way). Writes one line to
// `log` for what it did.
std::filesystem::path adopt_old_progress(const std::filesystem::path& dir,
                                         const std::function<void(std::string_view)>& log);

inline constexpr const char* kStoreFileName = "store.sqlite";

}  // namespace app
