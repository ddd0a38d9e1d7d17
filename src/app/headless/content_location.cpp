/*
 * Gathers the candidate folders from the command line, SDL and build-time macros, then tries them
 * in order until one holds build.json. The search works from the ContentPlaces it is given and
 * records each folder it tries, so a failed search can name them all.
 */
#include "app/headless/content_location.hpp"

#include <SDL.h>

#include "build_places.hpp"

namespace app {

namespace fs = std::filesystem;

namespace {

bool holds_content(const fs::path& dir) {
    std::error_code ec;
    // With an error code instead of an exception, a folder that cannot be read simply counts as
    // having no content.
    return fs::is_regular_file(dir / "build.json", ec);
}

// True when `inner` is `outer` or lies under it (both made absolute and normal).
bool lies_under(const fs::path& inner, const fs::path& outer) {
    std::error_code ec;
    const fs::path a = fs::weakly_canonical(inner, ec);
    if (ec) return false;
    const fs::path b = fs::weakly_canonical(outer, ec);
    if (ec || b.empty()) return false;
    // Compared part by part, not as text, so /a/build2 does not lie under /a/build.
    auto [end_b, end_a] = std::mismatch(b.begin(), b.end(), a.begin(), a.end());
    // A trailing slash gives `outer` an empty last part, which may be left unmatched.
    return end_b == b.end() || (std::next(end_b) == b.end() && end_b->empty());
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
        if (search.found || dir.empty()) return;
        search.tried.push_back(dir.lexically_normal());
        if (holds_content(dir)) search.found = dir.lexically_normal();
    };
    if (places.chosen) {
        consider(*places.chosen);
        return search;
    }
    // Without the executable's folder, the relative path would be looked up from the working
    // directory.
    if (!places.exe_dir.empty()) consider(places.exe_dir / places.installed_relative);
    consider(places.packaged);
    // Keeps an executable outside the build folder from falling back on the source tree's content.
    if (!places.exe_dir.empty() && lies_under(places.exe_dir, places.build_dir))
        consider(places.source_content);
    return search;
}

ContentPlaces content_places(std::optional<fs::path> chosen) {
    ContentPlaces places;
    places.chosen = std::move(chosen);
    // SDL allocates this string, and the caller must free it.
    if (char* base = SDL_GetBasePath()) {
        places.exe_dir = base;
        SDL_free(base);
    }
    places.installed_relative = CURBSIDE_INSTALLED_CONTENT;
    places.packaged = CURBSIDE_PACKAGED_CONTENT;
    places.build_dir = CURBSIDE_BUILD_DIR;
    places.source_content = CURBSIDE_SOURCE_CONTENT;
    return places;
}

}  // namespace app
