#pragma once
// Opening a store file with SQLite and deciding whether it can be used, before anything in it
// is changed. Used by the SQLite store (store_sqlite.cpp); see store_sqlite.hpp for what a
// caller of the store sees.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/store_sqlite.hpp"

struct sqlite3;

namespace engine {

struct SqliteCloser {
    void operator()(sqlite3* db) const;
};
using SqliteDb = std::unique_ptr<sqlite3, SqliteCloser>;

// Why a store file cannot be used. `reason` reads after the file's name: "is not a database
// (file is not a database)".
struct StoreFileProblem {
    // Damaged: the file cannot be read or is not a sound store file; it should be moved aside.
    // Otherwise the file may be fine (in use, written by a newer game, disk full while setting
    // up) and must be left as it is.
    bool damaged = false;
    std::string reason;
    bool in_use = false;  // another connection's lock refused it; it may be free a moment later
};

// Looks at the path before SQLite does: a directory or a special file in the file's place, a
// "-wal" file without its database, which SQLite would replay into a new one, or a file whose
// size does not fit the page size and page count of its header (cut short: SQLite would read
// the lost bytes as zeros, or a file shorter than its header as a new, empty store).
std::optional<StoreFileProblem> check_store_path(const std::filesystem::path& file);

struct OpenedStoreFile {
    SqliteDb db;  // set unless `problem` is
    bool read_only = false;
    std::optional<StoreFileProblem> problem;
};

// Opens the file (creating an empty one if missing) and checks it: SQLite must read it,
// PRAGMA integrity_check must pass, and it must be a store file or have no tables at all.
// A usable writable file is then in WAL mode with synchronous=NORMAL and has the kv table.
OpenedStoreFile open_store_file(const std::filesystem::path& file,
                                const SqliteStoreOptions& options);

// The kv table. The type column holds kStoredIntCode, kStoredFloatCode or kStoredStringCode;
// those numbers are in every store file, so they never change. A float's value is its IEEE-754
// bit pattern as an integer, so that every value comes back bit for bit (SQLite turns a NaN
// real into NULL).
inline constexpr int kStoredIntCode = 1;
inline constexpr int kStoredFloatCode = 2;
inline constexpr int kStoredStringCode = 3;

}  // namespace engine
