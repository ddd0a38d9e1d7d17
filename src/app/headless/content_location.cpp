/*
 * Picks the game's content folder: the first candidate that holds build.json. The candidates come
 * from the command line, SDL's base path, build-time macros and a climb from the executable to a
 * CMake cache; the search then goes through them in order and notes each one it tries, and that
 * list becomes the error text when none fits.
 */
#include "app/headless/content_location.hpp"

#include <SDL.h>

#include <fstream>
#include <string_view>

#include "build_places.hpp"

namespace app {

namespace fs = std::filesystem;

namespace {

bool holds_content(const fs::path& dir) {
    std::error_code ec;
    return fs::is_regular_file(dir / "build.json", ec);
}

// The value of `name:TYPE=` in a CMakeCache.txt, or empty.
std::string cache_value(const fs::path& cache, std::string_view name) {
    std::ifstream in(cache);
    for (std::string line; std::getline(in, line);) {
        // The colon must follow the name directly, so a longer entry that merely begins with the
        // same name is passed over.
        if (!line.starts_with(name) || line.size() <= name.size() || line[name.size()] != ':')
            continue;
        const size_t equals = line.find('=', name.size());
        if (equals != std::string::npos) return line.substr(equals + 1);
    }
    return {};
}

}  // namespace

std::string ContentSearch::message() const {
    std::string text = "no game content (build.json) in ";
    for (size_t i = 0; i < tried.size(); ++i) {
        if (i > 0) text += i + 1 == tried.size() ? " or " : ", ";
        text += tried[i].string();
    }
    if (tried.empty()) text += "any folder";
    return text + "; --content names the folder";
}

ContentSearch find_content(const ContentPlaces& places) {
    ContentSearch search;
    auto consider = [&](const fs::path& dir) {
        // Unset places are skipped here and so never appear in the message.
        if (search.found || dir.empty()) return;
        search.tried.push_back(dir.lexically_normal());
        if (holds_content(dir)) search.found = dir.lexically_normal();
    };
    if (places.chosen) {
        // No fallback: a mistaken --content is reported instead of another folder being used
        // silently.
        consider(*places.chosen);
        return search;
    }
    if (!places.exe_dir.empty()) consider(places.exe_dir / places.installed_relative);
    consider(places.packaged);
    consider(places.source_content);
    return search;
}

fs::path build_tree_content(const fs::path& exe_dir) {
    if (exe_dir.empty()) return {};
    std::error_code ec;
    fs::path dir = fs::weakly_canonical(exe_dir, ec);
    if (ec) return {};
    for (;; dir = dir.parent_path()) {
        const fs::path cache = dir / "CMakeCache.txt";
        if (fs::is_regular_file(cache, ec)) {
            // The nearest cache decides: one without this entry ends the climb with an empty path.
            const std::string source = cache_value(cache, "curbside_SOURCE_DIR");
            return source.empty() ? fs::path() : fs::path(source) / "content";
        }
        // The root is its own parent, which ends the loop.
        if (dir == dir.parent_path()) return {};
    }
}

ContentPlaces content_places(std::optional<fs::path> chosen) {
    ContentPlaces places;
    places.chosen = std::move(chosen);
    if (char* base = SDL_GetBasePath()) {
        places.exe_dir = base;
        // SDL hands over ownership of the string, so it is freed once copied.
        SDL_free(base);
    }
    places.installed_relative = CURBSIDE_INSTALLED_CONTENT;
    places.packaged = CURBSIDE_PACKAGED_CONTENT;
    places.source_content = build_tree_content(places.exe_dir);
    return places;
}

}  // namespace app
