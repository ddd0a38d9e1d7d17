#pragma once
// Where the game's content folder is.
// Needs: the folder named by --content (if any), the folder of the running executable, and
// the places the build compiled in.
// Gives: the first of, in order, the folder named by --content; the installed content next to
// the executable (`<exe dir>/<relative path>`, "../share/curbside" from bin/); a packager's
// compiled-in folder; the source tree's content when the executable runs from its build
// folder. A folder counts when it holds build.json. When none does, every place tried, for
// the message.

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
    std::filesystem::path build_dir;              // the executable must lie under it
    std::filesystem::path source_content;
};

struct ContentSearch {
    std::optional<std::filesystem::path> found;
    std::vector<std::filesystem::path> tried;
    std::string message() const;  // "no game content (build.json) in A, B or C"
};

ContentSearch find_content(const ContentPlaces& places);

// The places this executable was built with; `chosen` from the command line.
ContentPlaces content_places(std::optional<std::filesystem::path> chosen);

}  // namespace app
