// The SQLite store's own promises: values across reopen and kill, damaged files moved aside,
// files it must not touch left alone, failing writes that keep the stored state.

#include "engine/store_sqlite.hpp"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <bit>
#include <chrono>
#include <functional>
#include <stdexcept>
#include <thread>
#include <vector>

#include "engine/failing_vfs.hpp"
#include "engine/store_test_support.hpp"

namespace engine {
namespace {

namespace fs = std::filesystem;
using store_test::LogLines;
using store_test::read_file;
using store_test::TempDir;
using store_test::write_file;

class SqliteStoreTest : public ::testing::Test {
  protected:
    std::unique_ptr<Store> open(SqliteStoreOptions options = {}) {
        return open_sqlite_store(file_, log_.sink(), options);
    }
    // A connection of our own, as another program (or a test's damage) would have.
    static sqlite3* raw_open(const fs::path& p) {
        sqlite3* db = nullptr;
        EXPECT_EQ(sqlite3_open(p.c_str(), &db), SQLITE_OK);
        return db;
    }
    static void raw_exec(sqlite3* db, const char* sql) {
        char* error = nullptr;
        EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &error), SQLITE_OK) << error;
        sqlite3_free(error);
    }

    static SqliteStoreOptions busy_timeout_ms(int ms) {
        SqliteStoreOptions o;
        o.busy_timeout = std::chrono::milliseconds(ms);
        return o;
    }
    static SqliteStoreOptions failing_vfs() {
        SqliteStoreOptions o;
        o.vfs = store_test::FailingVfs::kName;
        return o;
    }

    TempDir dir_;
    fs::path file_ = dir_ / "store.sqlite";
    LogLines log_;
};

TEST_F(SqliteStoreTest, ValuesSurviveClosingAndOpeningAgain) {
    {
        auto store = open();
        store->set_int("XPCoins", 250);
        store->set_float("savedVolume", 0.7f);
        store->set_string("DAILY_BONUS_LAST_TIME_", "2024-05-01 10:00:00");
        store->set_int("Coming_From_GP", 1);
        store->delete_key("Coming_From_GP");
        store->transaction([&] { store->set_int("unlockedCars3", 1); });
    }
    auto store = open();
    EXPECT_EQ(store->get_int("XPCoins", 0), 250);
    EXPECT_EQ(store->get_float("savedVolume", 0), 0.7f);
    EXPECT_EQ(store->get_string("DAILY_BONUS_LAST_TIME_", ""), "2024-05-01 10:00:00");
    EXPECT_FALSE(store->has_key("Coming_From_GP"));
    EXPECT_EQ(store->get_int("unlockedCars3", 0), 1);
    EXPECT_TRUE(log_.lines.empty());
}

TEST_F(SqliteStoreTest, FloatKeepsItsExactBitsAcrossReopen) {
    const uint32_t patterns[] = {
        0x3ecccccd,  // 0.4f, the default effects volume
        0x80000000,  // -0
        0x00000001,  // smallest subnormal
        0x7f7fffff,  // largest finite
        0x7f800000,  // +infinity
        0x7fc00001,  // quiet NaN with a payload
        0xff812345,  // signalling NaN, sign set
    };
    {
        auto store = open();
        for (uint32_t bits : patterns)
            store->set_float(std::to_string(bits), std::bit_cast<float>(bits));
    }
    auto store = open();
    for (uint32_t bits : patterns) {
        auto v = store->get(std::to_string(bits));
        ASSERT_TRUE(v && v->type == StoredType::Float) << std::hex << bits;
        EXPECT_EQ(std::bit_cast<uint32_t>(v->f), bits) << std::hex << bits;
    }
}

TEST_F(SqliteStoreTest, EveryWriteSurvivesTheGameBeingKilled) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        auto store = open_sqlite_store(file_, {});
        store->set_int("XPCoins", 90);
        store->transaction([&] {
            store->set_int("XPCoins", 40);
            store->set_int("playerNumber2", 1);
        });
        kill(getpid(), SIGKILL);  // no destructor, no close, no checkpoint
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    auto store = open();
    EXPECT_EQ(store->get_int("XPCoins", 0), 40);
    EXPECT_EQ(store->get_int("playerNumber2", 0), 1);
    EXPECT_TRUE(log_.lines.empty());
}

TEST_F(SqliteStoreTest, MissingFoldersAreCreated) {
    file_ = dir_ / "data" / "curbside" / "store.sqlite";
    open()->set_int("unlockLevel", 3);
    EXPECT_EQ(open()->get_int("unlockLevel", 1), 3);
    EXPECT_TRUE(log_.lines.empty());
}

TEST_F(SqliteStoreTest, ZeroLengthFileIsANewEmptyStore) {
    write_file(file_, "");
    open()->set_int("XPCoins", 5);
    EXPECT_EQ(open()->get_int("XPCoins", 0), 5);
    EXPECT_TRUE(log_.lines.empty());
    EXPECT_FALSE(fs::exists(dir_ / "store.sqlite.corrupt-1"));
}

TEST_F(SqliteStoreTest, RollbackJournalLeftByACrashIsPlayedBack) {
    // A store file not yet in WAL mode, copied with its journal in the middle of a transaction
    // that has already written some of its pages: the state a crash leaves behind.
    const fs::path source = dir_ / "source.sqlite";
    {
        auto store = open_sqlite_store(source, {});
        store->transaction([&] {
            for (int i = 0; i < 300; ++i)
                store->set_string("k" + std::to_string(i), std::string(100, 'a'));
            store->set_int("XPCoins", 4000);
        });
    }
    sqlite3* db = raw_open(source);
    raw_exec(db,
             "PRAGMA journal_mode = DELETE; PRAGMA cache_size = 5; BEGIN;"
             "UPDATE kv SET value = 'b' WHERE type = 3; UPDATE kv SET value = 1 WHERE type = 1;");
    ASSERT_TRUE(fs::exists(source.string() + "-journal"));
    fs::copy_file(source, file_);
    fs::copy_file(source.string() + "-journal", file_.string() + "-journal");
    sqlite3_close(db);

    auto store = open();
    EXPECT_TRUE(log_.lines.empty()) << log_.lines.front();
    EXPECT_EQ(store->get_int("XPCoins", 0), 4000);
    EXPECT_EQ(store->get_string("k7", ""), std::string(100, 'a'));
    store->set_int("XPCoins", 1);
    EXPECT_EQ(store->get_int("XPCoins", 0), 1);
}

// Another program holding the write lock: the game's writes neither wait for it (a frozen
// frame) nor get lost; they wait in memory, reads see them, and they are stored once it lets go,
// the other program's write kept too.
TEST_F(SqliteStoreTest, WritesRefusedByAnotherProgramsLockWaitAndAreStoredWhenItLetsGo) {
    SqliteStoreOptions options;
    options.lock_wait = std::chrono::milliseconds(0);
    options.retry_every = std::chrono::milliseconds(0);
    {
        auto store = open(options);
        store->set_int("Gone", 1);
        store->set_int("Kept", 1);
        sqlite3* other = raw_open(file_);
        raw_exec(other, "BEGIN IMMEDIATE; INSERT INTO kv VALUES('other', 1, 1);");
        store->set_int("XPCoins", 7);
        store->set_string("Name", "a");
        store->delete_key("Gone");
        store->transaction([&] {
            store->set_int("unlockedCars1", 1);
            store->set_int("XPCoins", 2);
            try {
                store->transaction([&] {
                    store->set_int("Kept", 5);
                    throw std::runtime_error("a purchase given up");
                });
            } catch (const std::runtime_error&) {
            }
        });
        EXPECT_EQ(store->get_int("XPCoins", 0), 2);
        EXPECT_EQ(store->get_string("Name", ""), "a");
        EXPECT_FALSE(store->has_key("Gone"));
        EXPECT_EQ(store->get_int("Kept", 0), 1);
        EXPECT_EQ(store->get_int("unlockedCars1", 0), 1);
        ASSERT_EQ(log_.lines.size(), 1u);
        EXPECT_EQ(log_.lines[0], "Store: " + file_.string() +
                                     " is locked by another program; this run's writes wait in "
                                     "memory until it lets go");
        raw_exec(other, "COMMIT");
        sqlite3_close(other);
        store->set_int("After", 3);  // the first call after the lock went stores them all
        ASSERT_EQ(log_.lines.size(), 2u);
        EXPECT_EQ(log_.lines[1], "Store: " + file_.string() +
                                     " is free again; the 4 writes that waited are stored");
    }
    auto again = open();
    EXPECT_EQ(again->get_int("XPCoins", 0), 2);
    EXPECT_EQ(again->get_string("Name", ""), "a");
    EXPECT_FALSE(again->has_key("Gone"));
    EXPECT_EQ(again->get_int("Kept", 0), 1);
    EXPECT_EQ(again->get_int("unlockedCars1", 0), 1);
    EXPECT_EQ(again->get_int("After", 0), 3);
    EXPECT_EQ(again->get_int("other", 0), 1);
}

// Writes that still wait when the game closes the store wait for the lock as long as opening
// does; past that they are kept beside the store, with a line that says so, and are stored at
// the next start (or, locked again then, later in that run), before anything of that run.
TEST_F(SqliteStoreTest, WaitingWritesAreStoredWhenTheStoreClosesOrAtTheNextStart) {
    SqliteStoreOptions options;
    options.lock_wait = std::chrono::milliseconds(0);
    options.retry_every = std::chrono::hours(1);
    options.busy_timeout = std::chrono::milliseconds(5000);
    sqlite3* other = raw_open(file_);
    {
        auto store = open(options);
        raw_exec(other, "BEGIN IMMEDIATE;");
        store->set_int("XPCoins", 7);
        std::thread finish([other] {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            raw_exec(other, "COMMIT");
        });
        store.reset();
        finish.join();
    }
    EXPECT_EQ(open()->get_int("XPCoins", 0), 7);

    log_.lines.clear();
    options.busy_timeout = std::chrono::milliseconds(20);
    const fs::path kept = file_.string() + ".waiting";
    {
        auto store = open(options);
        raw_exec(other, "BEGIN IMMEDIATE;");
        store->set_int("XPCoins", 9);
        store->set_float("Volume", -0.0f);
        store->set_string("Name", std::string("a\n\0b", 4));
        store->delete_key("Gone");
    }
    ASSERT_EQ(log_.lines.size(), 2u);
    EXPECT_NE(log_.lines[1].find("could not store the 4 writes that waited"), std::string::npos)
        << log_.lines[1];
    EXPECT_NE(log_.lines[1].find("kept in " + kept.string()), std::string::npos) << log_.lines[1];
    EXPECT_TRUE(fs::exists(kept));

    // Locked still at the next start: they wait in memory (reads see them) and the file stays.
    {
        auto store = open(options);
        EXPECT_EQ(store->get_int("XPCoins", 0), 9);
        EXPECT_TRUE(fs::exists(kept));
    }
    raw_exec(other, "COMMIT");
    sqlite3_close(other);

    log_.lines.clear();
    auto store = open();
    EXPECT_EQ(store->get_int("XPCoins", 0), 9);
    EXPECT_EQ(std::bit_cast<uint32_t>(store->get_float("Volume", 1)), 0x80000000u);
    EXPECT_EQ(store->get_string("Name", ""), std::string("a\n\0b", 4));
    EXPECT_FALSE(store->has_key("Gone"));
    EXPECT_FALSE(fs::exists(kept));
    ASSERT_EQ(log_.lines.size(), 2u) << ::testing::PrintToString(log_.lines);
    EXPECT_NE(log_.lines[1].find("the 4 writes that waited are stored"), std::string::npos)
        << log_.lines[1];
    store.reset();

    // A damaged file of waiting writes is named and not used; the store is.
    write_file(kept, "curbside waiting writes 1\ncleared 0\n7 XPCoins i");
    log_.lines.clear();
    EXPECT_EQ(open()->get_int("XPCoins", 0), 9);
    ASSERT_EQ(log_.lines.size(), 1u);
    EXPECT_NE(log_.lines[0].find(kept.string() + " is cut short"), std::string::npos)
        << log_.lines[0];
}

// Anything in the file the game did not make (a trigger that eats every write, a view, an
// index, a table changed by hand) is seen at open: the file is moved aside with a line that
// names the object, and the new store keeps the game's writes.
TEST_F(SqliteStoreTest, SchemaObjectsTheGameDidNotMakeMoveTheFileAside) {
    struct Case {
        const char* sql;
        const char* named;
    } const cases[] = {
        {"CREATE TRIGGER eat AFTER INSERT ON kv BEGIN DELETE FROM kv WHERE key = new.key; END",
         "trigger \"eat\""},
        {"CREATE TRIGGER keep BEFORE UPDATE ON kv BEGIN SELECT RAISE(IGNORE); END",
         "trigger \"keep\""},
        {"CREATE VIEW coins AS SELECT value FROM kv WHERE key = 'XPCoins'", "view \"coins\""},
        {"CREATE INDEX by_value ON kv(value)", "index \"by_value\""},
        {"CREATE TABLE notes(text)", "table \"notes\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sql);
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(dir_.path(), ec))
            fs::remove_all(entry.path(), ec);
        open()->set_int("XPCoins", 4000);
        sqlite3* db = raw_open(file_);
        raw_exec(db, c.sql);
        sqlite3_close(db);
        log_.lines.clear();
        {
            auto store = open();
            ASSERT_EQ(log_.lines.size(), 1u);
            EXPECT_NE(log_.lines[0].find("did not make (" + std::string(c.named) + ")"),
                      std::string::npos)
                << log_.lines[0];
            EXPECT_NE(log_.lines[0].find("moved it to"), std::string::npos) << log_.lines[0];
            store->set_int("XPCoins", 12);
        }
        EXPECT_TRUE(fs::exists(file_.string() + ".corrupt-1"));
        log_.lines.clear();
        EXPECT_EQ(open()->get_int("XPCoins", 0), 12);
        EXPECT_TRUE(log_.lines.empty()) << log_.lines.front();
    }
}

// Two copies of the game started together on a new folder: both keep their progress in the
// file, none falls back to memory because the other created the table first.
TEST_F(SqliteStoreTest, CopiesStartedTogetherOnANewFolderBothUseTheFile) {
    constexpr int kRounds = 30, kCopies = 4;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const fs::path file = dir_ / ("new-" + std::to_string(round)) / "store.sqlite";
        std::vector<LogLines> logs(kCopies);
        std::vector<std::unique_ptr<Store>> stores(kCopies);
        std::atomic<int> ready{0};
        std::vector<std::thread> copies;
        for (int i = 0; i < kCopies; ++i)
            copies.emplace_back([&, i] {
                ++ready;
                while (ready < kCopies) std::this_thread::yield();
                stores[i] = open_sqlite_store(file, logs[i].sink());
                stores[i]->set_int("copy" + std::to_string(i), i + 1);
            });
        for (auto& t : copies) t.join();
        // A copy's first write may wait a moment for another's lock; none may give up the file.
        for (int i = 0; i < kCopies; ++i)
            for (const std::string& line : logs[i].lines)
                EXPECT_EQ(line.find("memory only"), std::string::npos)
                    << "copy " << i << ": " << line;
        stores.clear();
        auto store = open_sqlite_store(file, {});
        for (int i = 0; i < kCopies; ++i)
            EXPECT_EQ(store->get_int("copy" + std::to_string(i), 0), i + 1)
                << ::testing::PrintToString(logs[i].lines);
    }
}

// A file in use, or written by a newer game: this run works in memory, the file stays as is.
TEST_F(SqliteStoreTest, FileItMustNotTouchIsLeftAsItIsAndTheRunGoesOnInMemory) {
    open()->set_int("XPCoins", 100);
    struct Case {
        const char* name;
        const char* holder_sql;  // run on another connection, kept open during the test
        const char* reason;
    } const cases[] = {
        {"locked by another program",
         "PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE; UPDATE kv SET value = 100;",
         "is in use by another program"},
        {"written by a newer game", "PRAGMA user_version = 2;", "newer version"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        log_.lines.clear();
        sqlite3* other = raw_open(file_);
        raw_exec(other, c.holder_sql);
        {
            auto store = open(busy_timeout_ms(20));
            ASSERT_EQ(log_.lines.size(), 1u);
            EXPECT_NE(log_.lines[0].find(file_.string()), std::string::npos) << log_.lines[0];
            EXPECT_NE(log_.lines[0].find(c.reason), std::string::npos) << log_.lines[0];
            EXPECT_NE(log_.lines[0].find("memory only"), std::string::npos) << log_.lines[0];
            store->set_int("XPCoins", 1);  // the run goes on, in memory
            EXPECT_EQ(store->get_int("XPCoins", 0), 1);
        }
        if (std::string(c.holder_sql).find("EXCLUSIVE") != std::string::npos)
            raw_exec(other, "COMMIT");
        else
            raw_exec(other, "PRAGMA user_version = 1");
        sqlite3_close(other);
        EXPECT_FALSE(fs::exists(dir_ / "store.sqlite.corrupt-1"));
        EXPECT_EQ(open()->get_int("XPCoins", 0), 100);
    }
}

TEST_F(SqliteStoreTest, FolderThatCannotBeMadeGivesAStoreInMemory) {
    write_file(dir_ / "blocker", "a file where the folder should be");
    file_ = dir_ / "blocker" / "store.sqlite";
    auto store = open();
    ASSERT_EQ(log_.lines.size(), 1u);
    EXPECT_NE(log_.lines[0].find("cannot create the folder"), std::string::npos) << log_.lines[0];
    store->set_int("XPCoins", 3);
    EXPECT_EQ(store->get_int("XPCoins", 0), 3);
}

TEST_F(SqliteStoreTest, ReadOnlyFileIsReadButLeftAsItIs) {
    if (geteuid() == 0) GTEST_SKIP() << "root writes to read-only files anyway";
    open()->set_int("XPCoins", 100);
    fs::permissions(file_, fs::perms::owner_read | fs::perms::group_read);
    const std::string before = read_file(file_);
    {
        auto store = open();
        EXPECT_EQ(store->get_int("XPCoins", 0), 100);
        store->set_int("XPCoins", 1);
        EXPECT_EQ(store->get_int("XPCoins", 0), 1);
    }
    ASSERT_EQ(log_.lines.size(), 1u);
    EXPECT_NE(log_.lines[0].find("read-only"), std::string::npos) << log_.lines[0];
    EXPECT_EQ(read_file(file_), before);
}

// Every write and sync fails while armed; see failing_vfs.hpp.
class SqliteStoreFailingWrites : public SqliteStoreTest, public ::testing::WithParamInterface<int> {
  protected:
    void SetUp() override { store_test::FailingVfs::install(); }
    void TearDown() override { store_test::FailingVfs::fail_writes_with(SQLITE_OK); }
};

TEST_P(SqliteStoreFailingWrites, FailedWriteLogsOneLineAndKeepsTheStoredState) {
    {
        auto store = open(failing_vfs());
        store->set_int("XPCoins", 1000);
        store->set_string("DAILY_BONUS_LAST_TIME_", "t0");
        ASSERT_TRUE(log_.lines.empty()) << log_.lines.front();

        store_test::FailingVfs::fail_writes_with(GetParam());
        store->set_int("XPCoins", 400);
        ASSERT_EQ(log_.lines.size(), 1u);
        EXPECT_NE(log_.lines[0].find("\"XPCoins\""), std::string::npos) << log_.lines[0];
        EXPECT_NE(log_.lines[0].find(file_.string()), std::string::npos) << log_.lines[0];
        EXPECT_EQ(store->get_int("XPCoins", 0), 1000);

        store->delete_key("DAILY_BONUS_LAST_TIME_");
        EXPECT_EQ(log_.lines.size(), 2u);
        EXPECT_EQ(store->get_string("DAILY_BONUS_LAST_TIME_", ""), "t0");

        // A purchase: neither the coins nor the ownership are stored.
        store->transaction([&] {
            store->set_int("XPCoins", 400);
            store->set_int("unlockedCars2", 1);
        });
        EXPECT_EQ(log_.lines.size(), 3u);
        EXPECT_EQ(store->get_int("XPCoins", 0), 1000);
        EXPECT_FALSE(store->has_key("unlockedCars2"));

        store_test::FailingVfs::fail_writes_with(SQLITE_OK);
        store->set_int("XPCoins", 500);  // the disk has room again
        EXPECT_EQ(log_.lines.size(), 3u);
    }
    auto store = open();
    EXPECT_EQ(store->get_int("XPCoins", 0), 500);
    EXPECT_EQ(store->get_string("DAILY_BONUS_LAST_TIME_", ""), "t0");
    EXPECT_FALSE(store->has_key("unlockedCars2"));
    EXPECT_EQ(log_.lines.size(), 3u);
}

TEST_P(SqliteStoreFailingWrites, WriteThatFailsInsideATransactionDropsTheWholeTransaction) {
    {
        auto store = open(failing_vfs());
        store->set_int("XPCoins", 1000);
        store->transaction([&] {
            store_test::FailingVfs::fail_writes_with(GetParam());
            // Larger than SQLite's page cache, so it must reach the disk before the commit.
            store->set_string("big", std::string(8 << 20, 'x'));
            store_test::FailingVfs::fail_writes_with(SQLITE_OK);
            store->set_int("XPCoins", 400);
            store->set_int("unlockedCars2", 1);
        });
        ASSERT_EQ(log_.lines.size(), 1u);
        EXPECT_NE(log_.lines[0].find("\"big\""), std::string::npos) << log_.lines[0];
        EXPECT_EQ(store->get_int("XPCoins", 0), 1000);
        EXPECT_FALSE(store->has_key("unlockedCars2"));
        store->set_int("XPCoins", 900);  // writes after the transaction are stored again
    }
    auto store = open();
    EXPECT_EQ(store->get_int("XPCoins", 0), 900);
    EXPECT_FALSE(store->has_key("unlockedCars2"));
    EXPECT_FALSE(store->has_key("big"));
}

INSTANTIATE_TEST_SUITE_P(Failures, SqliteStoreFailingWrites,
                         ::testing::Values(SQLITE_FULL, SQLITE_IOERR_WRITE), [](const auto& info) {
                             return info.param == SQLITE_FULL ? "DiskFull" : "IoError";
                         });

}  // namespace
}  // namespace engine
