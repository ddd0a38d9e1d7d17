#pragma once
// Where the game's content folder is.
// Needs: the folder named by --content (if any), the folder of the running executable, and
// the places the build wrote in (the install's relative path, a packager's folder).
// Gives: the first of, in order, the folder named by --content; the installed content next to
// the executable (`<exe dir>/<relative path>`, "../share/curbside" from bin/ or games/); a
// packager's folder; the source tree's content when the executable runs from a build folder.
// A folder counts when it holds build.json. When none does, every place tried, for the
// message.
// How: no path of the build machine is compiled in (a package is the same from any build
// folder): a build folder is known at run time by the CMakeCache.txt in it or above the
// executable, whose curbside_SOURCE_DIR names the source tree.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct ContentPlaces {
    std::optional<std::filesystem::path> chosen;  // --content: the only place tried
    std::filesystem::path exe_dir;                // empty when unknown
    std::filesystem::path installed_relative;     // from the executable's folder
    std::filesystem::path packaged;               // empty: none
    std::filesystem::path source_content;         // empty: not run from a build folder
};

struct ContentSearch {
    std::optional<std::filesystem::path> found;
    std::vector<std::filesystem::path> tried;
    std::string message() const;  // "no game content (build.json) in A, B or C"
};

ContentSearch find_content(const ContentPlaces& places);

// The source tree's content folder when `exe_dir` is a build folder of this game or lies
// under one (the nearest CMakeCache.txt above it is this project's); else empty.
std::filesystem::path build_tree_content(const std::filesystem::path& exe_dir);

// The places of this executable; `chosen` from the command line.
ContentPlaces content_places(std::optional<std::filesystem::path> chosen);

}  // namespace app
