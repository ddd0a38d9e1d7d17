// Opening a store file that cannot be used (store_sqlite_file.cpp, store_move_aside.cpp): it is
// moved aside with its journal files, one log line says what happened, and the game starts from
// an empty store that saves again.

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <functional>

#include "engine/store_sqlite.hpp"
#include "engine/store_test_support.hpp"

namespace engine {
namespace {

namespace fs = std::filesystem;
using store_test::LogLines;
using store_test::read_file;
using store_test::TempDir;
using store_test::write_file;

// A real store file with enough values to span several pages, closed cleanly.
void make_store_file(const fs::path& file) {
    // The empty second argument replaces the log sink the fixture passes, so nothing done here
    // reaches `log_`. The store closes when the function returns, before a test damages the file.
    auto store = open_sqlite_store(file, {});
    store->transaction([&] {
        // 200 values of 100 bytes make about 20 KB, more than four 4096-byte pages. Cutting the
        // file in half or writing into page 2 therefore hits pages in use.
        for (int i = 0; i < 200; ++i)
            store->set_string("unlockedCars" + std::to_string(i), std::string(100, 'v'));
        store->set_int("XPCoins", 4000);
    });
}

// The bytes of a -wal holding one committed write, taken while its database was open.
std::string live_wal_bytes(const fs::path& scratch_dir) {
    const fs::path other = scratch_dir / "other.sqlite";
    fs::remove(other);
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open(other.c_str(), &db), SQLITE_OK);
    sqlite3_exec(db, "PRAGMA journal_mode = WAL; CREATE TABLE t(x); INSERT INTO t VALUES(1);",
                 nullptr, nullptr, nullptr);
    // Must be read before the close: when the last connection to a database closes, SQLite
    // checkpoints the -wal and deletes it.
    std::string wal = read_file(other.string() + "-wal");
    sqlite3_close(db);
    // The result of the SQL above is not checked, so an empty journal is how a failed set-up shows
    // here.
    EXPECT_FALSE(wal.empty());
    return wal;
}

class DamagedStoreFile : public ::testing::Test {
  protected:
    // `file_` is read at each call, so a test may point it elsewhere first. Log lines add up in
    // `log_` across opens until a test clears them.
    std::unique_ptr<Store> open() { return open_sqlite_store(file_, log_.sink()); }

    // The moved-aside name for the n-th damaged file.
    fs::path aside(int n, const char* suffix = "") const {
        // The suffix follows the number: `aside(1, "-wal")` is `store.sqlite.corrupt-1-wal`.
        return fs::path(file_.string() + ".corrupt-" + std::to_string(n) + suffix);
    }

    // The one log line names the file, the reason and where the file went.
    void expect_moved_line(const std::string& reason, const fs::path& to) {
        ASSERT_EQ(log_.lines.size(), 1u);
        const std::string& line = log_.lines[0];
        EXPECT_EQ(line.find('\n'), std::string::npos) << line;
        // The trailing space matters: the moved-aside path also begins with the file's name, but a
        // dot follows it there, so only a mention of the original path matches.
        EXPECT_NE(line.find(file_.string() + " "), std::string::npos) << line;
        EXPECT_NE(line.find(reason), std::string::npos) << line;
        EXPECT_NE(line.find("moved it to " + to.string()), std::string::npos) << line;
    }

    // The new store starts empty and keeps what it is given.
    void expect_fresh_working_store(std::unique_ptr<Store> store) {
        EXPECT_FALSE(store->has_key("XPCoins"));
        store->set_int("XPCoins", 12);
        // Closing first means the 12 read below can only come from the file. Clearing the log then
        // drops the line about the move, so the last check sees only what the reopening logs.
        store.reset();
        log_.lines.clear();
        EXPECT_EQ(open()->get_int("XPCoins", 0), 12);
        EXPECT_TRUE(log_.lines.empty()) << log_.lines.front();
    }

    TempDir dir_;
    fs::path file_ = dir_ / "store.sqlite";
    LogLines log_;
};

struct Damage {
    const char* name;
    std::function<void(const fs::path& file)> apply;
    const char* reason;  // part of the log line
};

// Overwrites in place: as many bytes are replaced as given, so the file keeps its length as long
// as `offset` plus that count lies within it.
void overwrite_at(const fs::path& file, long offset, const std::string& bytes) {
    std::string data = read_file(file);
    data.replace(offset, bytes.size(), bytes);
    write_file(file, data);
}

TEST_F(DamagedStoreFile, IsMovedAsideWithItsJournalAndTheStoreStartsEmpty) {
    const Damage cases[] = {
        {"a text file", [](const fs::path& f) { write_file(f, "XPCoins=4000\nunlockLevel=3\n"); },
         "is not a database"},
        {"a truncated file",
         [](const fs::path& f) {
             make_store_file(f);
             // The first half keeps the header, so the file still passes for a database, but pages
             // it counts on are gone.
             fs::resize_file(f, fs::file_size(f) / 2);
         },
         "is damaged"},
        {"a bad header",
         [](const fs::path& f) {
             make_store_file(f);
             overwrite_at(f, 0, "SQLite format 4");
         },
         "is not a database"},
        {"flipped bytes in a table page",
         [](const fs::path& f) {
             make_store_file(f);
             // Pages count from 1, so page 2 starts at byte 4096, and its cell count is at bytes 3
             // and 4 of the page header. 0xffff claims 65535 cells, far more than a 4096-byte page
             // can hold.
             overwrite_at(f, 4096 + 3, "\xff\xff\x7f");  // page 2: cell count and content start
         },
         "is damaged"},
        {"a database of another program",
         [](const fs::path& f) {
             sqlite3* db = nullptr;
             sqlite3_open(f.c_str(), &db);
             sqlite3_exec(db, "CREATE TABLE notes(text);", nullptr, nullptr, nullptr);
             sqlite3_close(db);
         },
         "is not a store file"},
        {"a store file with the -wal of another database",
         [](const fs::path& f) {
             make_store_file(f);
             // A -wal carries its own checksums and nothing that ties it to one database, so
             // SQLite replays this one over the store's pages. What it then sees is the other
             // database with its table `t`, hence this reason and not "is damaged".
             write_file(f.string() + "-wal", live_wal_bytes(f.parent_path()));
         },
         "is not a store file"},
        {"a -wal without its database",
         [](const fs::path& f) {
             write_file(f.string() + "-wal", live_wal_bytes(f.parent_path()));
         },
         "-wal"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder for each case keeps the moved-aside number at 1. `store` is handed over and
        // closed before the folder goes.
        TempDir dir;
        file_ = dir / "store.sqlite";
        log_.lines.clear();
        c.apply(file_);
        // Taken before `open()`, which moves the files away. `had_main` is false only for the lone
        // -wal, where no `.corrupt-1` may appear, just `.corrupt-1-wal`.
        const bool had_main = fs::exists(file_);
        const std::string main_bytes = had_main ? read_file(file_) : "";
        const std::string wal_bytes = read_file(file_.string() + "-wal");

        auto store = open();
        expect_moved_line(c.reason, aside(1));
        EXPECT_EQ(fs::exists(aside(1)), had_main);
        if (had_main) {
            EXPECT_TRUE(read_file(aside(1)) == main_bytes) << "the moved-aside file was changed";
        }
        EXPECT_TRUE(read_file(aside(1, "-wal")) == wal_bytes) << "its -wal was changed";
        expect_fresh_working_store(std::move(store));
    }
}

TEST_F(DamagedStoreFile, DirectoryInItsPlaceIsMovedAsideWithItsContents) {
    fs::create_directory(file_);
    write_file(file_ / "inside", "kept");
    auto store = open();
    expect_moved_line("is a directory", aside(1));
    EXPECT_EQ(read_file(aside(1) / "inside"), "kept");
    expect_fresh_working_store(std::move(store));
}

TEST_F(DamagedStoreFile, UnreadableFileIsMovedAside) {
    if (geteuid() == 0) GTEST_SKIP() << "root reads a file without read permission anyway";
    make_store_file(file_);
    // Renaming needs write permission on the folder, not on the file, so a file that cannot be
    // read can still be moved.
    fs::permissions(file_, fs::perms::none);
    auto store = open();
    expect_moved_line("Permission denied", aside(1));
    expect_fresh_working_store(std::move(store));
}

TEST_F(DamagedStoreFile, EarlierMovedAsideFilesAreNeverOverwritten) {
    write_file(aside(1), "first");
    // Number 2 has only a journal, no main file, yet it counts as taken: moving to it could put a
    // later file's -wal over this one. The next free number is thus 3.
    write_file(aside(2, "-wal"), "a journal of the second");
    write_file(file_, "third");
    auto store = open();
    expect_moved_line("is not a database", aside(3));
    EXPECT_EQ(read_file(aside(1)), "first");
    EXPECT_EQ(read_file(aside(2, "-wal")), "a journal of the second");
    EXPECT_FALSE(fs::exists(aside(2)));
    EXPECT_EQ(read_file(aside(3)), "third");
}

TEST_F(DamagedStoreFile, FileThatCannotBeMovedAsideIsLeftAndTheRunGoesOnInMemory) {
    // Every moved-aside name is taken, so there is nowhere to move the file.
    for (int n = 1; n <= 1000; ++n) write_file(aside(n), "");
    write_file(file_, "unreadable progress");
    {
        auto store = open();
        ASSERT_EQ(log_.lines.size(), 1u);
        EXPECT_NE(log_.lines[0].find("could not be moved aside"), std::string::npos)
            << log_.lines[0];
        EXPECT_NE(log_.lines[0].find("memory only"), std::string::npos) << log_.lines[0];
        store->set_int("XPCoins", 3);
        EXPECT_EQ(store->get_int("XPCoins", 0), 3);
    }
    // Checked after the store has closed, so neither the writes in memory nor the closing touched
    // the file.
    EXPECT_EQ(read_file(file_), "unreadable progress");
    EXPECT_FALSE(fs::exists(aside(1001)));
}

TEST_F(DamagedStoreFile, WalThatDoesNotFitTheDatabaseIsDiscarded) {
    make_store_file(file_);
    // Longer than a -wal header, but its first bytes are not the mark a -wal starts with, so
    // SQLite replays nothing from it. The 4000 below then comes from the main file, which stays in
    // place.
    write_file(file_.string() + "-wal", std::string(5000, '\x5a'));
    EXPECT_EQ(open()->get_int("XPCoins", 0), 4000);
    EXPECT_TRUE(log_.lines.empty()) << log_.lines.front();
}

}  // namespace
}  // namespace engine
