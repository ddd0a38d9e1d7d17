// The SQLite store.
// Needs: a store file path (its folder is created); SQLite 3.24 or later (upsert).
// Gives: Store over one kv table, each write its own transaction unless inside transaction();
// damaged files moved aside and unusable ones left alone, with a log line (store_sqlite.hpp).
// How: open_store_file checks the file; every statement is prepared once here and reset after
// each use, so no read snapshot outlives a call. transaction() is BEGIN IMMEDIATE at the
// outermost level and a savepoint at each nested one. A write that fails inside a transaction
// rolls the whole transaction back at once and the writes after it are skipped: committing
// the rest would store half a purchase.
// Another program's lock: a write waits for it only options.lock_wait (a few milliseconds, not
// a frozen frame); refused, it waits in memory (PendingWrites, which reads see first) and is
// retried, with all the others that wait, in one transaction on a later call at most every
// options.retry_every, and a last time, with the full busy timeout, when the store closes;
// what still waits then is kept in "<file>.waiting" and stored at the next start. A
// transaction begun while the lock is held keeps its writes waiting the same way.

#include "engine/store_sqlite.hpp"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <unistd.h>
#include <set>

#include <bit>
#include <cassert>
#include <cerrno>
#include <chrono>
#include <limits>
#include <system_error>
#include <thread>
#include <variant>
#include <vector>

#include "engine/store_move_aside.hpp"
#include "engine/store_pending_writes.hpp"
#include "engine/store_sqlite_file.hpp"
#include "engine/store_waiting_file.hpp"

namespace engine {
namespace fs = std::filesystem;

namespace {

struct StmtFinalizer {
    void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using Stmt = std::unique_ptr<sqlite3_stmt, StmtFinalizer>;

// One use of a prepared statement. Resetting at the end releases its read snapshot (so other
// connections can checkpoint) and clearing drops bindings to the caller's strings.
class StmtUse {
  public:
    explicit StmtUse(const Stmt& s) : s_(s.get()) { assert(s_ && "statement not prepared"); }
    ~StmtUse() {
        sqlite3_reset(s_);
        sqlite3_clear_bindings(s_);
    }
    StmtUse(const StmtUse&) = delete;
    StmtUse& operator=(const StmtUse&) = delete;

    sqlite3_stmt* get() const { return s_; }
    void bind_text(int index, std::string_view text) const {
        // A null pointer would bind NULL; an empty key is still a key.
        sqlite3_bind_text64(s_, index, text.data() ? text.data() : "", text.size(), SQLITE_STATIC,
                            SQLITE_UTF8);
    }

  private:
    sqlite3_stmt* s_;
};

// The value in columns `col` (type) and `col + 1` (value); nullopt for a row that no version
// of the store writes (an edited file), which reads as absent.
std::optional<StoredValue> decode(sqlite3_stmt* s, int col) {
    const int kind = sqlite3_column_type(s, col + 1);
    switch (sqlite3_column_int(s, col)) {
        case kStoredIntCode: {
            const int64_t v = sqlite3_column_int64(s, col + 1);
            if (kind != SQLITE_INTEGER || v < std::numeric_limits<int32_t>::min() ||
                v > std::numeric_limits<int32_t>::max())
                return std::nullopt;
            return StoredValue::of_int(static_cast<int32_t>(v));
        }
        case kStoredFloatCode: {
            const int64_t bits = sqlite3_column_int64(s, col + 1);
            if (kind != SQLITE_INTEGER || bits < 0 || bits > 0xffffffffLL) return std::nullopt;
            return StoredValue::of_float(std::bit_cast<float>(static_cast<uint32_t>(bits)));
        }
        case kStoredStringCode: {
            if (kind != SQLITE_TEXT) return std::nullopt;
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, col + 1));
            const int n = sqlite3_column_bytes(s, col + 1);
            return StoredValue::of_string(text ? std::string(text, n) : std::string());
        }
        default:
            return std::nullopt;
    }
}

// Refused because another connection holds the lock.
bool locked_out(int rc) {
    return (rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED;
}

// "save \"XPCoins\" in", for a log line.
std::string quoted(const char* action, std::string_view key) {
    return std::string(action) + " \"" + std::string(key) + "\" in";
}

class SqliteStore final : public Store {
  public:
    SqliteStore(SqliteDb db, fs::path file, StoreLog log, const SqliteStoreOptions& options)
        : db_(std::move(db)),
          file_(std::move(file)),
          log_(std::move(log)),
          final_wait_(options.busy_timeout),
          retry_every_(options.retry_every) {
        sqlite3_busy_timeout(db_.get(), static_cast<int>(options.lock_wait.count()));
    }

    ~SqliteStore() override {
        if (pending_.empty()) return;
        sqlite3_busy_timeout(db_.get(), static_cast<int>(final_wait_.count()));
        const size_t n = pending_.size();
        if (store_waiting(true)) return;
        // Still locked: kept beside the store and stored at the next start.
        const fs::path keep = waiting_writes_file(file_);
        if (std::string why = save_waiting_writes(keep, pending_); why.empty())
            say("Store: could not store the " + std::to_string(n) + " writes that waited for " +
                file_.string() + ": it is still locked by another program; they are kept in " +
                keep.string() + " and stored at the next start");
        else
            say("Store: could not store the " + std::to_string(n) + " writes that waited for " +
                file_.string() + ": it is still locked by another program, and " + why +
                "; they are lost");
    }

    // The writes a run before this one could not store (a lock at its quit): they wait first,
    // before anything of this run, and are stored now if the lock has gone, else later.
    void take_writes_left_waiting() {
        const fs::path kept = waiting_writes_file(file_);
        std::string problem;
        std::optional<PendingWrites> writes = load_waiting_writes(kept, problem);
        if (!problem.empty()) {
            say("Store: " + kept.string() + " " + problem + "; the writes in it are not used");
            return;
        }
        if (!writes) return;
        pending_ = std::move(*writes);
        waiting_file_ = kept;
        say("Store: " + std::to_string(pending_.size()) + " writes from an earlier run waited in " +
            kept.string());
        store_waiting(true);
    }
    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

    // Prepares every statement; answers the first error (a table of another layout).
    std::string prepare() {
        struct {
            Stmt* stmt;
            const char* sql;
        } const all[] = {
            {&select_, "SELECT type, value FROM kv WHERE key = ?1"},
            {&select_all_, "SELECT key, type, value FROM kv"},
            {&upsert_,
             "INSERT INTO kv(key, type, value) VALUES(?1, ?2, ?3) "
             "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value"},
            {&erase_, "DELETE FROM kv WHERE key = ?1"},
            {&erase_all_, "DELETE FROM kv"},
            {&begin_, "BEGIN IMMEDIATE"},
            {&commit_, "COMMIT"},
            {&rollback_, "ROLLBACK"},
            {&savepoint_, "SAVEPOINT nested"},
            {&release_, "RELEASE nested"},
            {&rollback_to_, "ROLLBACK TO nested"},
        };
        for (const auto& [stmt, sql] : all) {
            sqlite3_stmt* raw = nullptr;
            if (sqlite3_prepare_v3(db_.get(), sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr) !=
                SQLITE_OK)
                return sqlite3_errmsg(db_.get());
            stmt->reset(raw);
        }
        return {};
    }

    int32_t get_int(std::string_view key, int32_t def) override {
        auto v = get(key);
        return v && v->type == StoredType::Int ? v->i : def;
    }
    float get_float(std::string_view key, float def) override {
        auto v = get(key);
        return v && v->type == StoredType::Float ? v->f : def;
    }
    std::string get_string(std::string_view key, std::string_view def) override {
        auto v = get(key);
        return v && v->type == StoredType::String ? std::move(v->s) : std::string(def);
    }

    void set_int(std::string_view key, int32_t value) override {
        put(key, StoredValue::of_int(value));
    }
    void set_float(std::string_view key, float value) override {
        put(key, StoredValue::of_float(value));
    }
    void set_string(std::string_view key, std::string_view value) override {
        put(key, StoredValue::of_string(std::string(value)));
    }

    bool has_key(std::string_view key) override { return get(key).has_value(); }

    void delete_key(std::string_view key) override { put(key, std::nullopt); }

    void clear() override {
        if (must_wait()) return pending_.clear_all();
        StmtUse use(erase_all_);
        if (!write(use, [] { return std::string("clear"); })) {
            begin_waiting();
            pending_.clear_all();
        }
    }

    std::optional<StoredValue> get(std::string_view key) override {
        if (std::optional<StoredValue> waiting; pending_.decides(key, waiting)) return waiting;
        StmtUse use(select_);
        use.bind_text(1, key);
        const int rc = sqlite3_step(use.get());
        if (rc == SQLITE_ROW) return decode(use.get(), 0);
        if (rc != SQLITE_DONE) {
            say("Store: could not read \"" + std::string(key) + "\" from " + file_.string() + " (" +
                sqlite3_errmsg(db_.get()) + "); using the default");
            notice_lost_transaction();
        }
        return std::nullopt;
    }

    void transaction(const std::function<void()>& fn) override {
        assert(fn && "transaction needs a function");
        const bool outer = depth_ == 0;
        if (outer) {
            doomed_ = false;
            if (must_wait()) {
                waiting_ = true;
            } else if (const int rc = run(begin_); rc != SQLITE_DONE) {
                if (locked_out(rc)) {
                    begin_waiting();
                    waiting_ = true;
                } else {
                    doom("start a transaction in");
                }
            }
        } else if (!waiting_ && !doomed_ && run(savepoint_) != SQLITE_DONE) {
            doom("start a nested transaction in");
        }
        if (waiting_) levels_.push_back(pending_);  // what this level's failure goes back to
        ++depth_;
        try {
            fn();
        } catch (...) {
            end_level(outer, false);
            throw;
        }
        end_level(outer, true);
    }

    std::vector<std::string> keys() override {
        std::set<std::string> all;
        if (!pending_.cleared()) {
            StmtUse use(select_all_);
            while (sqlite3_step(use.get()) == SQLITE_ROW) {
                const auto* k = reinterpret_cast<const char*>(sqlite3_column_text(use.get(), 0));
                if (k) all.emplace(k, sqlite3_column_bytes(use.get(), 0));
            }
        }
        // Writes still waiting for another program's lock are the run's values too.
        for (const auto& [key, value] : pending_.values()) {
            if (value)
                all.insert(key);
            else
                all.erase(key);
        }
        return {all.begin(), all.end()};
    }

    void copy_into(Store& to) {
        StmtUse use(select_all_);
        while (sqlite3_step(use.get()) == SQLITE_ROW) {
            const auto* k = reinterpret_cast<const char*>(sqlite3_column_text(use.get(), 0));
            std::string key = k ? std::string(k, sqlite3_column_bytes(use.get(), 0)) : "";
            auto v = decode(use.get(), 1);
            if (!v) continue;
            switch (v->type) {
                case StoredType::Int:
                    to.set_int(key, v->i);
                    break;
                case StoredType::Float:
                    to.set_float(key, v->f);
                    break;
                case StoredType::String:
                    to.set_string(key, v->s);
                    break;
            }
        }
    }

  private:
    void say(const std::string& line) const {
        if (log_) log_(line);
    }

    int run(const Stmt& stmt) {
        StmtUse use(stmt);
        return sqlite3_step(use.get());
    }

    // Binds the key and, for a value, its type code and value, to upsert_ or erase_.
    static void bind(const StmtUse& use, std::string_view key,
                     const std::optional<StoredValue>& value) {
        use.bind_text(1, key);
        if (!value) return;
        switch (value->type) {
            case StoredType::Int:
                sqlite3_bind_int(use.get(), 2, kStoredIntCode);
                sqlite3_bind_int64(use.get(), 3, value->i);
                break;
            case StoredType::Float:
                sqlite3_bind_int(use.get(), 2, kStoredFloatCode);
                sqlite3_bind_int64(use.get(), 3, std::bit_cast<uint32_t>(value->f));
                break;
            case StoredType::String:
                sqlite3_bind_int(use.get(), 2, kStoredStringCode);
                use.bind_text(3, value->s);
                break;
        }
    }

    // Saves a value, or deletes the key when there is none.
    void put(std::string_view key, std::optional<StoredValue> value) {
        if (must_wait()) return pending_.put(key, std::move(value));
        StmtUse use(value ? upsert_ : erase_);
        bind(use, key, value);
        if (!write(use, [&] { return quoted(value ? "save" : "delete", key); })) {
            begin_waiting();
            pending_.put(key, std::move(value));
        }
    }

    // One write statement, already bound; `what` names it for the log ("save \"XPCoins\" in").
    // Skipped inside a transaction that has failed. Answers false when another program's lock
    // refused it outside a transaction: the caller keeps it waiting.
    template <typename What>
    bool write(const StmtUse& use, What what) {
        if (doomed_ || notice_lost_transaction()) return true;
        const int rc = sqlite3_step(use.get());
        if (rc == SQLITE_DONE) return true;
        if (depth_ == 0 && locked_out(rc)) return false;
        if (depth_ > 0) {
            doom(what());
            return true;
        }
        say("Store: could not " + what() + " " + file_.string() + " (" + sqlite3_errmsg(db_.get()) +
            "); the stored state is as before");
        return true;
    }

    // Whether a write now must join the ones that wait: inside a transaction that began while
    // the lock was held, or when writes still wait after a try to store them.
    bool must_wait() { return waiting_ || (depth_ == 0 && !store_waiting(false)); }

    void begin_waiting() {
        if (pending_.empty())
            say("Store: " + file_.string() +
                " is locked by another program; this run's writes wait in memory until it lets go");
        next_retry_ = std::chrono::steady_clock::now() + retry_every_;
    }

    // Writes everything that waits in one transaction; answers whether nothing waits any more.
    // Tried at most once every retry_every_ unless `now`.
    bool store_waiting(bool now) {
        if (pending_.empty()) return true;
        const auto t = std::chrono::steady_clock::now();
        if (!now && t < next_retry_) return false;
        next_retry_ = t + retry_every_;
        int rc = run(begin_);
        if (rc == SQLITE_DONE && pending_.cleared()) rc = run(erase_all_);
        for (const auto& [key, value] : pending_.values()) {
            if (rc != SQLITE_DONE) break;
            StmtUse use(value ? upsert_ : erase_);
            bind(use, key, value);
            rc = sqlite3_step(use.get());
        }
        if (rc == SQLITE_DONE) rc = run(commit_);
        const size_t n = pending_.size();
        if (rc != SQLITE_DONE) {
            const std::string why = sqlite3_errmsg(db_.get());
            if (!sqlite3_get_autocommit(db_.get())) run(rollback_);
            if (locked_out(rc)) return false;
            say("Store: could not store the " + std::to_string(n) + " writes that waited for " +
                file_.string() + " (" + why + "); the stored state is as before them");
        } else {
            say("Store: " + file_.string() + " is free again; the " + std::to_string(n) +
                " writes that waited are stored");
        }
        pending_ = {};
        if (waiting_file_) {  // stored, or refused for good: the file has done its work
            std::error_code ec;
            fs::remove(*waiting_file_, ec);
            waiting_file_.reset();
        }
        return true;
    }

    // Commits (keep) or undoes the innermost transaction level, unless it already failed.
    void end_level(bool outer, bool keep) {
        if (waiting_) {
            --depth_;
            if (!keep) pending_ = std::move(levels_.back());
            levels_.pop_back();
            if (outer) {
                waiting_ = false;
                store_waiting(false);
            }
            return;
        }
        const bool failed = notice_lost_transaction();  // depth_ still counts this level
        --depth_;
        if (!failed) {
            if (keep) {
                if (run(outer ? commit_ : release_) != SQLITE_DONE)
                    doom(outer ? "commit a transaction to" : "end a nested transaction in");
            } else if (outer) {
                run(rollback_);
            } else {
                run(rollback_to_);
                run(release_);
            }
        }
        if (outer) doomed_ = false;
    }

    // Rolls back the running transaction after a failure; nothing of it is stored and its
    // later writes are skipped.
    void doom(const std::string& what) {
        say("Store: could not " + what + " " + file_.string() + " (" + sqlite3_errmsg(db_.get()) +
            "); none of the transaction's changes are stored");
        doomed_ = true;
        if (!sqlite3_get_autocommit(db_.get())) run(rollback_);
    }

    // Some failures (out of memory, I/O) make SQLite roll the whole transaction back by
    // itself; writes after that would each commit on their own. Answers whether that happened.
    bool notice_lost_transaction() {
        if (depth_ == 0 || waiting_ || doomed_ || !sqlite3_get_autocommit(db_.get()))
            return doomed_;
        say("Store: a transaction in " + file_.string() +
            " was rolled back after an error; none of its changes are stored");
        doomed_ = true;
        return true;
    }

    SqliteDb db_;  // first member: closed after every statement is finalized
    fs::path file_;
    StoreLog log_;
    Stmt select_, select_all_, upsert_, erase_, erase_all_;
    Stmt begin_, commit_, rollback_, savepoint_, release_, rollback_to_;
    int depth_ = 0;        // nesting of transaction() calls
    bool doomed_ = false;  // the running transaction failed and was rolled back
    // Writes another program's lock refused, and while waiting_, the running transaction's.
    PendingWrites pending_;
    bool waiting_ = false;               // the running transaction began while the lock was held
    std::vector<PendingWrites> levels_;  // pending_ as each waiting transaction level found it
    // The file of writes an earlier run left waiting, while they are among pending_.
    std::optional<fs::path> waiting_file_;
    std::chrono::steady_clock::time_point next_retry_{};
    std::chrono::milliseconds final_wait_, retry_every_;
};

// A run that keeps its values in memory; `why` ends the log line.
std::unique_ptr<Store> in_memory(const StoreLog& log, const std::string& why) {
    if (log) log("Store: " + why + "; this run's progress is kept in memory only");
    return make_memory_store();
}

// The store over a file that passed the checks of open_store_file, or what stops it.
std::variant<std::unique_ptr<Store>, StoreFileProblem> open_checked(
    const fs::path& file, const StoreLog& log, const SqliteStoreOptions& options) {
    OpenedStoreFile opened = open_store_file(file, options);
    if (opened.problem) return std::move(*opened.problem);
    auto store = std::make_unique<SqliteStore>(std::move(opened.db), file, log, options);
    const std::string error = store->prepare();
    // A new file that is read-only has no table yet, and nothing to read either.
    if (!error.empty() && opened.read_only) return StoreFileProblem{false, "is read-only"};
    // The checks found the table fit (or made it); a copy of the game that set the file up at
    // the same moment can still make it look otherwise for an instant.
    if (!error.empty())
        return StoreFileProblem{false, "changed while it was opened (" + error + ")", true};
    if (!opened.read_only) {
        store->take_writes_left_waiting();
        return store;
    }
    auto copy = in_memory(log, file.string() + " is read-only");
    store->copy_into(*copy);
    return copy;
}

// SQLite answers "locked" without waiting where waiting could deadlock (two connections that
// both switch a new file to WAL, or both turn a read into a write), so a lock that refuses the
// whole opening is waited out here, up to the busy timeout.
std::variant<std::unique_ptr<Store>, StoreFileProblem> open_waiting(
    const fs::path& file, const StoreLog& log, const SqliteStoreOptions& options) {
    const auto give_up = std::chrono::steady_clock::now() + options.busy_timeout;
    for (int attempt = 0;; ++attempt) {
        auto result = open_checked(file, log, options);
        const auto* problem = std::get_if<StoreFileProblem>(&result);
        if (!problem || !problem->in_use || std::chrono::steady_clock::now() >= give_up)
            return result;
        std::this_thread::sleep_for(std::chrono::milliseconds(1 + attempt % 7));
    }
}

// Copies of the game opening the same folder's store at one moment take turns through the
// checks and the setting up of a new file, so that a file half set up by one copy never looks
// damaged to another (moved aside, its first values lost) nor fails the other's opening. The
// turn is an advisory lock on the folder itself (no extra file in it), held only while the
// store opens; where the folder cannot be locked in time, the opening goes on without it.
class FolderTurn {
  public:
    FolderTurn(const fs::path& folder, std::chrono::milliseconds patience) {
        fd_ = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd_ < 0) return;
        const auto give_up = std::chrono::steady_clock::now() + patience;
        while (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
            if (errno != EWOULDBLOCK && errno != EINTR) break;
            if (std::chrono::steady_clock::now() >= give_up) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    ~FolderTurn() {
        if (fd_ >= 0) ::close(fd_);  // closing the folder ends the turn
    }
    FolderTurn(const FolderTurn&) = delete;
    FolderTurn& operator=(const FolderTurn&) = delete;

  private:
    int fd_ = -1;
};

}  // namespace

std::unique_ptr<Store> open_sqlite_store(const fs::path& file, StoreLog log) {
    return open_sqlite_store(file, std::move(log), SqliteStoreOptions{});
}

std::unique_ptr<Store> open_sqlite_store(const fs::path& file, StoreLog log,
                                         const SqliteStoreOptions& options) {
    const std::string name = file.string();
    std::error_code ec;
    if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);
    if (ec)
        return in_memory(log, "cannot create the folder " + file.parent_path().string() + " (" +
                                  ec.message() + ")");
    FolderTurn turn(file.has_parent_path() ? file.parent_path() : fs::path("."),
                    options.busy_timeout);

    for (const StrayCompanion& stray : set_aside_stray_companions(file)) {
        if (!stray.error.empty())
            return in_memory(log, stray.from.string() + " is " + stray.what +
                                      " and could not be moved aside (" + stray.error + ")");
        if (log)
            log("Store: " + stray.from.string() + " is " + stray.what +
                ", no file of the store's; moved it to " + stray.to.string() +
                " and kept the store");
    }

    std::optional<StoreFileProblem> problem = check_store_path(file);
    // A second round only after the damaged file was moved aside.
    for (bool moved = false;; moved = true) {
        if (!problem) {
            auto result = open_waiting(file, log, options);
            if (auto* store = std::get_if<std::unique_ptr<Store>>(&result))
                return std::move(*store);
            problem = std::get<StoreFileProblem>(std::move(result));
        }
        if (!problem->damaged) return in_memory(log, name + " " + problem->reason);
        if (moved) return in_memory(log, "the new store file " + name + " " + problem->reason);
        // Only a -wal may be left when the file itself is missing.
        const bool file_there = fs::exists(fs::symlink_status(file, ec));
        MovedAside aside = move_store_aside(file);
        if (!aside.ok())
            return in_memory(log, name + " " + problem->reason + " and could not be moved aside (" +
                                      aside.error + ")");
        const fs::path to = file_there ? aside.to : with_suffix(aside.to, "-wal");
        if (log)
            log("Store: " + name + " " + problem->reason + "; moved it to " + to.string() +
                " and started an empty store");
        problem.reset();
    }
}

}  // namespace engine
