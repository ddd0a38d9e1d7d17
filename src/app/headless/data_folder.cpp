#include "app/headless/data_folder.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <vector>

namespace app {

namespace fs = std::filesystem;

namespace {

std::optional<fs::path> absolute_from_env(const char* name) {
    const char* value = std::getenv(name);
    if (!value || !*value) return std::nullopt;
    fs::path path(value);
    // A relative path would make the folder depend on where the program was started.
    if (!path.is_absolute()) return std::nullopt;
    return path;
}

// The deepest part of `dir` that exists, when it is not a folder.
std::optional<fs::path> file_in_the_way(const fs::path& dir) {
    std::error_code ec;
    // Climbs to the nearest ancestor that exists. For /a/f/x/y where f is a plain file, y and x
    // are not found and /a/f is the answer.
    for (fs::path p = dir; !p.empty(); p = p.parent_path()) {
        const fs::file_status status = fs::status(p, ec);
        if (fs::exists(status)) {
            if (fs::is_directory(status)) return std::nullopt;
            return p;
        }
        // The root is its own parent, so the climb would never end without this test.
        if (p == p.parent_path()) break;
    }
    return std::nullopt;
}

}  // namespace

std::optional<fs::path> user_folder(UserFolder kind) {
    const char* variable = kind == UserFolder::Data    ? "XDG_DATA_HOME"
                           : kind == UserFolder::State ? "XDG_STATE_HOME"
                                                       : "XDG_CONFIG_HOME";
    const char* under_home = kind == UserFolder::Data    ? ".local/share"
                             : kind == UserFolder::State ? ".local/state"
                                                         : ".config";
    if (auto base = absolute_from_env(variable)) return *base / "curbside";
    if (auto home = absolute_from_env("HOME")) return *home / under_home / "curbside";
    return std::nullopt;
}

std::string prepare_folder(const fs::path& dir) {
    const std::string name = dir.string();
    if (auto file = file_in_the_way(dir)) {
        if (*file == dir) return name + " is a file, not a folder";
        return name + " lies under " + file->string() + ", which is a file";
    }
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) return "cannot create " + name + " (" + ec.message() + ")";
    if (!fs::is_directory(dir, ec)) return name + " is not a folder";
    // Proof by writing: permissions alone do not tell (root, read-only mounts, ACLs).
    // The reason is taken from open() itself: anything called after it (a remove of the probe)
    // may set errno to something else ("No such file or directory" for a probe never made).
    const fs::path probe = dir / (".write-test-" + std::to_string(::getpid()));
    const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        const int error = errno;
        return "cannot write in " + name + " (" + std::strerror(error) + ")";
    }
    const bool written = ::write(fd, "curbside", 8) == 8;
    const int write_error = errno;
    ::close(fd);
    if (!written) {
        fs::remove(probe, ec);
        return "cannot write in " + name + " (" + std::strerror(write_error) + ")";
    }
    fs::remove(probe, ec);
    return {};
}

fs::path adopt_old_progress(const fs::path& dir, const std::function<void(std::string_view)>& log) {
    const fs::path old = dir / "curbside";
    std::error_code ec;
    const fs::path old_store = old / kStoreFileName;
    if (!fs::is_regular_file(old_store, ec)) return dir;
    // The link itself is examined, so even a dangling link counts as a store and is not replaced
    // by the rename.
    if (fs::exists(fs::symlink_status(dir / kStoreFileName, ec))) {
        log("Progress: " + old_store.string() + " is an older save, left as it is; " +
            (dir / kStoreFileName).string() + " is used");
        return dir;
    }
    // The store with its journal files; the store itself last, and a failed move undone, so
    // that the old folder stays whole when this fails.
    std::vector<fs::path> moved;
    // SQLite may hold committed changes in the -wal file, so it must travel with the store. With
    // the store last, a run cut off between renames is taken up again at the next start, which
    // looks for the store in the old folder.
    for (const char* suffix : {"-wal", "-shm", ""}) {
        const fs::path from = old / (std::string(kStoreFileName) + suffix);
        if (!fs::exists(fs::symlink_status(from, ec))) continue;
        fs::rename(from, dir / from.filename(), ec);
        if (ec) {
            for (const fs::path& name : moved) {
                // A separate code, so that `ec` still holds the reason for the log line below.
                std::error_code ignored;
                fs::rename(dir / name, old / name, ignored);
            }
            log("Progress: cannot move " + from.string() + " to " + dir.string() + " (" +
                ec.message() + "); playing on it where it is");
            return old;
        }
        moved.push_back(from.filename());
    }
    log("Progress: moved the saved progress from " + old.string() + " to " + dir.string());
    return dir;
}

}  // namespace app
