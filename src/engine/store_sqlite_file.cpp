// Opening and checking a store file.
// Needs: a path whose folder exists; optionally a registered SQLite VFS name.
// Gives: an open connection to a sound store file, or a problem that says whether the file is
// damaged (to be moved aside) or only unusable for now (to be left alone).
// How: the file's size must fit the page size and page count in its header (SQLite reads the
// bytes a cut file lost as zeros, and takes a file shorter than its header as a new one); then a
// read-only connection reads it (SQLite reads it, the integrity check passes, our application id
// or no tables at all, a layout version we know, no schema object but the game's own table);
// only then does a read-write connection
// switch it to WAL and, for a new file, write the id, the version and the table in one
// transaction, which a second copy of the game creating the same new file at the same moment
// finds already done.

#include "engine/store_sqlite_file.hpp"

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <fstream>
#include <string_view>
#include <system_error>

#include "engine/store_move_aside.hpp"

namespace engine {
namespace fs = std::filesystem;

void SqliteCloser::operator()(sqlite3* db) const {
    sqlite3_close_v2(db);
}

namespace {

// PRAGMA application_id of a store file ("Crbs"); tells our files from other SQLite files.
constexpr int32_t kApplicationId = 0x43726273;
// PRAGMA user_version: the table layout. A higher number was written by a newer game.
constexpr int32_t kLayoutVersion = 1;

// Constant SQL, no keys or values: safe to run as text.
constexpr const char* kCreateSql =
    "BEGIN IMMEDIATE;"
    "PRAGMA application_id = 1131569779;"  // kApplicationId
    "PRAGMA user_version = 1;"             // kLayoutVersion
    "CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) "
    "WITHOUT ROWID;"
    "COMMIT;";
static_assert(kApplicationId == 1131569779 && kLayoutVersion == 1, "kCreateSql is stale");
// The table as sqlite_schema keeps it once kCreateSql made it ("IF NOT EXISTS" dropped).
constexpr std::string_view kKvTableSql =
    "CREATE TABLE kv(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID";

StoreFileProblem damaged(std::string reason) {
    return {true, std::move(reason)};
}
StoreFileProblem unusable(std::string reason) {
    return {false, std::move(reason)};
}

std::string errno_text(int e) {
    return std::generic_category().message(e);
}

// Turns an SQLite failure while opening or checking into a problem.
StoreFileProblem classify(sqlite3* db, int rc) {
    std::string detail = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    const int sys = db ? sqlite3_system_errno(db) : 0;
    switch (rc & 0xff) {
        case SQLITE_NOTADB:
            return damaged("is not a database (" + detail + ")");
        case SQLITE_CORRUPT:
            return damaged("is damaged (" + detail + ")");
        case SQLITE_CANTOPEN:
            // Only a refusal that concerns the file itself; running out of file handles, say,
            // says nothing about it.
            if (sys == EACCES || sys == EPERM || sys == EISDIR)
                return damaged("cannot be opened (" + errno_text(sys) + ")");
            return unusable("cannot be opened (" + detail +
                            (sys ? ": " + errno_text(sys) : std::string()) + ")");
        case SQLITE_IOERR:
            if (rc == SQLITE_IOERR_READ || rc == SQLITE_IOERR_SHORT_READ)
                return damaged("cannot be read (" + detail +
                               (sys ? ": " + errno_text(sys) : std::string()) + ")");
            return unusable("cannot be opened (" + detail + ")");
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return {false, "is in use by another program (" + detail + ")", true};
        default:
            return unusable("cannot be opened (" + detail + ")");
    }
}

// Runs a one-row query and hands the first column to `take`; answers the SQLite result code.
template <typename Take>
int query_one(sqlite3* db, const char* sql, Take take) {
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
    std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> stmt(raw, sqlite3_finalize);
    if (rc != SQLITE_OK) return rc;
    rc = sqlite3_step(raw);
    if (rc == SQLITE_ROW) {
        take(raw);
        return SQLITE_OK;
    }
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

int query_int(sqlite3* db, const char* sql, int64_t& out) {
    return query_one(db, sql, [&](sqlite3_stmt* s) { out = sqlite3_column_int64(s, 0); });
}

int query_text(sqlite3* db, const char* sql, std::string& out) {
    return query_one(db, sql, [&](sqlite3_stmt* s) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        out = text ? std::string(text, sqlite3_column_bytes(s, 0)) : std::string();
    });
}

// The first object of the schema that is not the store's own table, as "trigger \"name\"".
int first_stranger(sqlite3* db, std::string& stranger) {
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(db, "SELECT type, name, sql FROM sqlite_schema", -1, &raw, nullptr);
    std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> stmt(raw, sqlite3_finalize);
    if (rc != SQLITE_OK) return rc;
    auto text = [&](int col) {
        const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(raw, col));
        return t ? std::string(t, sqlite3_column_bytes(raw, col)) : std::string();
    };
    while ((rc = sqlite3_step(raw)) == SQLITE_ROW) {
        if (text(0) == "table" && text(1) == "kv" && text(2) == kKvTableSql) continue;
        stranger = text(0) + " \"" + text(1) + "\"";
        return SQLITE_OK;
    }
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

std::string utf8(const fs::path& p) {
    auto u = p.u8string();
    return std::string(u.begin(), u.end());
}

// The integrity check's report spans lines ("*** in database main ***\nTree 2 page 2: ..."); a
// log line must not.
std::string one_line(std::string text) {
    const std::string banner = "*** in database main ***";
    if (text.starts_with(banner)) text.erase(0, banner.size());
    for (char& c : text)
        if (c == '\n' || c == '\r') c = ' ';
    const auto first = text.find_first_not_of(' ');
    return first == std::string::npos ? text : text.substr(first);
}

uintmax_t size_or_zero(const fs::path& p) {
    std::error_code ec;
    uintmax_t n = fs::file_size(p, ec);
    return ec ? 0 : n;
}

// Big-endian numbers of the database header.
uint32_t header_number(const std::array<unsigned char, 100>& h, size_t at, size_t bytes) {
    uint32_t n = 0;
    for (size_t i = 0; i < bytes; ++i) n = n << 8 | h[at + i];
    return n;
}

// The file's size against its header: the page size (bytes 16-17, 1 meaning 65536) and, when
// the change counter (24) matches the version it is valid for (92), the page count (28). With
// a -wal some pages may live there only, so then the size need only be whole pages. A header
// that is no SQLite header is left to SQLite to refuse.
std::optional<StoreFileProblem> check_store_size(const fs::path& file, uintmax_t size,
                                                 bool has_wal) {
    std::array<unsigned char, 100> h{};
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;  // SQLite says why it cannot read it
    in.read(reinterpret_cast<char*>(h.data()), h.size());
    const auto got = static_cast<uintmax_t>(in.gcount());
    if (got < size && got < h.size()) return std::nullopt;  // a read error: SQLite's to report
    static constexpr char kMagic[] = "SQLite format 3";     // with its closing zero byte
    const size_t compared = std::min<size_t>(got, sizeof kMagic);
    const bool magic = std::equal(kMagic, kMagic + compared, h.begin());
    if (size < h.size())
        return damaged(magic ? "is damaged (cut short: " + std::to_string(size) +
                                   " bytes, less than a database header)"
                             : "is not a database (" + std::to_string(size) +
                                   " bytes of something else)");
    if (!magic) return std::nullopt;
    const uint32_t raw_page = header_number(h, 16, 2);
    const uint32_t page = raw_page == 1 ? 65536 : raw_page;
    if (page < 512 || page > 65536 || (page & (page - 1)) != 0) return std::nullopt;
    if (size % page != 0)
        return damaged("is damaged (cut short or padded: " + std::to_string(size) +
                       " bytes are no whole number of its " + std::to_string(page) +
                       "-byte pages)");
    const uint32_t pages = header_number(h, 28, 4);
    const bool count_valid = pages != 0 && header_number(h, 24, 4) == header_number(h, 92, 4);
    if (!has_wal && count_valid && uintmax_t{pages} * page != size)
        return damaged("is damaged (cut short or padded: " + std::to_string(size) +
                       " bytes where its header counts " + std::to_string(pages) + " pages of " +
                       std::to_string(page) + ")");
    return std::nullopt;
}

}  // namespace

std::optional<StoreFileProblem> check_store_path(const fs::path& file) {
    std::error_code ec;
    const fs::file_status st = fs::status(file, ec);
    if (fs::is_directory(st)) return damaged("is a directory");
    if (fs::exists(st) && !fs::is_regular_file(st)) return damaged("is not a regular file");
    // A database in WAL mode is never empty (its header is written before any frame), so a
    // non-empty -wal next to a missing or empty file belongs to no database here.
    if (size_or_zero(with_suffix(file, "-wal")) > 0 && size_or_zero(file) == 0)
        return damaged(fs::exists(st) ? "is empty but has a -wal file"
                                      : "is missing but its -wal file is there");
    if (const uintmax_t size = size_or_zero(file); size > 0)
        return check_store_size(file, size, size_or_zero(with_suffix(file, "-wal")) > 0);
    return std::nullopt;
}

namespace {

struct Checked {
    std::optional<StoreFileProblem> problem;
    bool fresh = false;  // no tables and no application id: a new store to set up
};

// Opens a connection; a failed open still has a handle that says why.
int connect(const fs::path& file, int flags, const SqliteStoreOptions& options, SqliteDb& db) {
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(utf8(file).c_str(), &raw, flags,
                                   options.vfs.empty() ? nullptr : options.vfs.c_str());
    db.reset(raw);
    if (raw) {
        sqlite3_extended_result_codes(raw, 1);
        sqlite3_busy_timeout(raw, static_cast<int>(options.busy_timeout.count()));
    }
    return rc;
}

// Reads the whole file through a read-only connection, which changes nothing in it (SQLite
// may rebuild the -shm index): a read-write one would copy a -wal into the file when it
// closes, even a -wal that belongs to another database.
Checked check_contents(const fs::path& file, const SqliteStoreOptions& options) {
    Checked out;
    SqliteDb db;
    int rc = connect(file, SQLITE_OPEN_READONLY, options, db);
    if (rc != SQLITE_OK) return {classify(db.get(), rc)};

    std::string verdict;
    rc = query_text(db.get(), "PRAGMA integrity_check(1)", verdict);
    if (rc == SQLITE_READONLY_ROLLBACK) {
        // A rollback journal left by a crash (a file that was not yet in WAL mode): only a
        // writer may play it back, which restores the file's last committed state.
        db.reset();
        SqliteDb writer;
        if ((rc = connect(file, SQLITE_OPEN_READWRITE, options, writer)) != SQLITE_OK ||
            (rc = query_text(writer.get(), "PRAGMA schema_version", verdict)) != SQLITE_OK)
            return {classify(writer.get(), rc)};
        writer.reset();
        if ((rc = connect(file, SQLITE_OPEN_READONLY, options, db)) == SQLITE_OK)
            rc = query_text(db.get(), "PRAGMA integrity_check(1)", verdict);
    }
    sqlite3* raw = db.get();
    if (rc != SQLITE_OK) return {classify(raw, rc)};
    if (verdict != "ok")
        return {damaged("is damaged (integrity check: " + one_line(verdict) + ")")};

    int64_t app_id = 0, layout = 0, tables = 0;
    if ((rc = query_int(raw, "PRAGMA application_id", app_id)) != SQLITE_OK ||
        (rc = query_int(raw, "PRAGMA user_version", layout)) != SQLITE_OK ||
        (rc = query_int(raw, "SELECT count(*) FROM sqlite_schema", tables)) != SQLITE_OK)
        return {classify(raw, rc)};
    out.fresh = app_id == 0 && tables == 0;
    if (!out.fresh && app_id != kApplicationId)
        return {damaged("is not a store file (application id " + std::to_string(app_id) + ", " +
                        std::to_string(tables) + " tables)")};
    if (layout > kLayoutVersion)
        return {unusable("was written by a newer version of the game (layout " +
                         std::to_string(layout) + ")")};
    // Nothing in the file but the table the game made: a trigger, a view or an index someone
    // added can eat or change the game's writes without an error (a trigger that deletes each
    // row as it is written).
    if (!out.fresh) {
        std::string stranger;
        rc = first_stranger(raw, stranger);
        if (rc != SQLITE_OK) return {classify(raw, rc)};
        if (!stranger.empty())
            return {damaged("holds something the game did not make (" + stranger + ")")};
    }
    // The store's reads and writes must fit its table, found out here before the read-write
    // connection changes anything (its switch to WAL rewrites the header).
    if (!out.fresh) {
        for (const char* sql :
             {"SELECT key, type, value FROM kv WHERE key = ?1",
              "INSERT INTO kv(key, type, value) VALUES(?1, ?2, ?3) ON CONFLICT(key) DO UPDATE "
              "SET type = excluded.type, value = excluded.value"}) {
            sqlite3_stmt* stmt = nullptr;
            rc = sqlite3_prepare_v2(raw, sql, -1, &stmt, nullptr);
            sqlite3_finalize(stmt);
            if (rc != SQLITE_OK)
                return {damaged("has an unexpected table layout (" +
                                std::string(sqlite3_errmsg(raw)) + ")")};
        }
    }
    return out;
}

}  // namespace

OpenedStoreFile open_store_file(const fs::path& file, const SqliteStoreOptions& options) {
    OpenedStoreFile out;
    bool fresh = true;  // a missing or empty file has nothing to check
    if (size_or_zero(file) > 0) {
        Checked checked = check_contents(file, options);
        if (checked.problem) {
            out.problem = std::move(checked.problem);
            return out;
        }
        fresh = checked.fresh;
    }

    SqliteDb db;
    int rc = connect(file, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, options, db);
    sqlite3* raw = db.get();
    auto fail = [&](int code) {
        out.problem = classify(raw, code);
        return std::move(out);
    };
    if (rc != SQLITE_OK) return fail(rc);
    // Without write permission SQLite opens the file read-only instead. A file whose header
    // asks for a newer SQLite to write it is read-only too, which shows only once it is read.
    int64_t schema = 0;
    if ((rc = query_int(raw, "PRAGMA schema_version", schema)) != SQLITE_OK) return fail(rc);
    out.read_only = sqlite3_db_readonly(raw, "main") == 1;
    if (!out.read_only) {
        std::string mode;
        if ((rc = query_text(raw, "PRAGMA journal_mode = WAL", mode)) != SQLITE_OK ||
            (rc = sqlite3_exec(raw, "PRAGMA synchronous = NORMAL", nullptr, nullptr, nullptr)) !=
                SQLITE_OK)
            return fail(rc);
        if (fresh && (rc = sqlite3_exec(raw, kCreateSql, nullptr, nullptr, nullptr)) != SQLITE_OK) {
            out.problem = classify(raw, rc);
            sqlite3_exec(raw, "ROLLBACK", nullptr, nullptr, nullptr);
            return out;
        }
    }
    out.db = std::move(db);
    return out;
}

}  // namespace engine
