#pragma once
// Moving a damaged store file out of the way, so that a new one can start in its place and
// the old one stays for whoever wants to look at it.

#include <filesystem>
#include <string>
#include <vector>

namespace engine {

// The files SQLite keeps next to a database, by suffix; they belong to it and move with it.
inline constexpr const char* kStoreCompanionSuffixes[] = {"-wal", "-shm", "-journal"};

struct MovedAside {
    std::filesystem::path to;  // where the file went (or would have gone, for a companion)
    std::string error;         // empty when everything moved
    bool ok() const { return error.empty(); }
};

// Renames `file` (a file or a directory, or nothing when only companions are left) to
// "<file>.corrupt-N" and each of its companions to "<file>.corrupt-N<suffix>", with the
// smallest N >= 1 for which none of these names exists, so that no earlier moved-aside file
// is ever overwritten. When a companion cannot be moved, `file` is put back, so that a file
// and its journal never part.
MovedAside move_store_aside(const std::filesystem::path& file);

// A companion name taken by something SQLite cannot use as its own file (a directory, a link,
// a pipe or device), moved out of the way.
struct StrayCompanion {
    std::filesystem::path from, to;  // `to` is set when it moved
    std::string what;                // "a directory", "a link", "a special file"
    std::string error;               // empty when it moved
};

// Renames each companion of `file` that is not a regular file to "<companion>.stray-N" (the
// smallest N >= 1 not taken), so that the store itself can be used: SQLite would otherwise take
// the store for damaged (a -wal directory), fail every write (a -shm directory) or refuse it (a
// linked -wal). Stops at the first that cannot be moved.
std::vector<StrayCompanion> set_aside_stray_companions(const std::filesystem::path& file);

// "<file><suffix>", e.g. "store.sqlite-wal".
std::filesystem::path with_suffix(const std::filesystem::path& file, std::string_view suffix);

}  // namespace engine
