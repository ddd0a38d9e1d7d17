// Moving a damaged store file aside.
// Needs: the path of the store file; its folder writable.
// Gives: the file and its companions under a fresh "<file>.corrupt-N", or an error saying why
// not, with nothing half moved when it can help it.
// How: probe N = 1, 2, ... until no name of the set exists, then rename the file first and its
// companions after it; undo the file's rename if a companion fails.

#include "engine/store_move_aside.hpp"

#include <system_error>
#include <vector>

namespace engine {
namespace fs = std::filesystem;

namespace {

// Past this many earlier moved-aside files something keeps damaging the store; stop adding.
constexpr int kMaxMovedAside = 1000;

bool exists_at_all(const fs::path& p) {
    std::error_code ec;
    // symlink_status: a dangling link still occupies the name.
    return fs::exists(fs::symlink_status(p, ec)) || ec == std::errc::permission_denied;
}

}  // namespace

fs::path with_suffix(const fs::path& file, std::string_view suffix) {
    fs::path p = file;
    p += suffix;
    return p;
}

MovedAside move_store_aside(const fs::path& file) {
    MovedAside result;
    int n = 1;
    for (;; ++n) {
        if (n > kMaxMovedAside) {
            result.error = "there are already " + std::to_string(kMaxMovedAside) +
                           " moved-aside files next to it";
            return result;
        }
        fs::path base = with_suffix(file, ".corrupt-" + std::to_string(n));
        bool taken = exists_at_all(base);
        for (const char* suffix : kStoreCompanionSuffixes)
            taken = taken || exists_at_all(with_suffix(base, suffix));
        if (!taken) {
            result.to = base;
            break;
        }
    }

    std::error_code ec;
    const bool main_present = exists_at_all(file);
    if (main_present) {
        fs::rename(file, result.to, ec);
        if (ec) {
            result.error = ec.message();
            return result;
        }
    }
    std::vector<std::pair<fs::path, fs::path>> moved;
    for (const char* suffix : kStoreCompanionSuffixes) {
        fs::path from = with_suffix(file, suffix);
        if (!exists_at_all(from)) continue;
        fs::path to = with_suffix(result.to, suffix);
        fs::rename(from, to, ec);
        if (ec) {
            result.error = "its " + std::string(suffix) + " file: " + ec.message();
            std::error_code ignored;
            for (auto& [back, here] : moved) fs::rename(here, back, ignored);
            if (main_present) fs::rename(result.to, file, ignored);
            return result;
        }
        moved.emplace_back(from, to);
    }
    return result;
}

std::vector<StrayCompanion> set_aside_stray_companions(const fs::path& file) {
    std::vector<StrayCompanion> out;
    for (const char* suffix : kStoreCompanionSuffixes) {
        const fs::path from = with_suffix(file, suffix);
        std::error_code ec;
        const fs::file_status st = fs::symlink_status(from, ec);
        if (ec || !fs::exists(st) || fs::is_regular_file(st)) continue;
        StrayCompanion stray{from,
                             {},
                             fs::is_directory(st) ? "a directory"
                             : fs::is_symlink(st) ? "a link"
                                                  : "a special file",
                             {}};
        for (int n = 1; n <= kMaxMovedAside && stray.to.empty(); ++n) {
            const fs::path to = with_suffix(from, ".stray-" + std::to_string(n));
            if (!exists_at_all(to)) stray.to = to;
        }
        if (stray.to.empty())
            stray.error = "there are already " + std::to_string(kMaxMovedAside) +
                          " set-aside files next to it";
        else
            fs::rename(from, stray.to, ec);
        if (ec) {
            stray.error = ec.message();
            stray.to.clear();
        }
        const bool failed = !stray.error.empty();
        out.push_back(std::move(stray));
        if (failed) break;
    }
    return out;
}

}  // namespace engine
