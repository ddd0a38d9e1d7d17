// More than a thousand damaged store files, made in a temporary folder from a real store file:
// flipped bytes, truncations, bad headers, stray and mismatched "-wal" files, and files that
// are no store at all. Opening each one must not crash and must end in one of the sound
// outcomes below; the cases where only one outcome is right say so.
//
// Sound outcomes:
// - moved aside: one log line names the file, the reason and where it went; the damaged
//   bytes are kept there unchanged; the store starts from defaults and saves again.
// - read as a store: SQLite reads the damaged file as a valid store (the flipped byte was in
//   free space or in a stored value); no log line, integrity_check answers ok, it saves again.
// - left alone: one log line names the file and says this run keeps its progress in memory
//   (a flipped byte that reads as a newer layout version, or as a file only a newer SQLite
//   may write); the file is unchanged.

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "engine/store_sqlite.hpp"
#include "engine/store_test_support.hpp"

namespace engine {
namespace {

namespace fs = std::filesystem;
using store_test::LogLines;
using store_test::read_file;
using store_test::TempDir;
using store_test::write_file;

constexpr size_t kPage = 4096;  // SQLite's default page size, which the store files use

enum class Want {
    MovedAside,  // only moving it aside is right
    Intact,      // only reading it as the store it is (with its -wal played back) is right
    LeftAlone,   // only leaving it as it is, this run in memory, is right
    Sound,       // any sound outcome
};

// The bytes of one damaged store: its file (absent when nullopt) and companions.
struct Files {
    std::optional<std::string> db;
    std::optional<std::string> wal;
    std::optional<std::string> shm;
    std::optional<std::string> journal;
};

struct Case {
    std::string name;
    Files files;
    Want want;
};

using store_test::integrity_check;

// A real store file of several pages, closed cleanly, and a "-wal" that belongs to it: one
// more committed purchase (XPCoins 5000, unlockedCars0, 30, 60, 90 rewritten), taken while the
// store was still open.
struct Template {
    std::string db;
    std::string wal;
};

Template make_template(const fs::path& dir) {
    const fs::path file = dir / "template.sqlite";
    {
        auto store = open_sqlite_store(file, {});
        store->transaction([&] {
            for (int i = 0; i < 120; ++i)
                store->set_string("unlockedCars" + std::to_string(i), std::string(150, 'v'));
            store->set_int("XPCoins", 4000);
            store->set_float("savedVolume", 0.4f);
        });
    }
    Template t;
    t.db = read_file(file);
    auto store = open_sqlite_store(file, {});
    store->transaction([&] {
        store->set_int("XPCoins", 5000);
        for (int i = 0; i < 120; i += 30)
            store->set_string("unlockedCars" + std::to_string(i), std::string(150, 'w'));
    });
    t.wal = read_file(file.string() + "-wal");
    return t;
}

// The -wal of a database that is not a store, with the same page size.
std::string foreign_wal(const fs::path& dir) {
    const fs::path other = dir / "foreign.sqlite";
    sqlite3* db = nullptr;
    sqlite3_open(other.c_str(), &db);
    sqlite3_exec(db,
                 "PRAGMA journal_mode = WAL; CREATE TABLE notes(text); INSERT INTO notes "
                 "VALUES('a note');",
                 nullptr, nullptr, nullptr);
    std::string wal = read_file(other.string() + "-wal");
    sqlite3_close(db);
    return wal;
}

// A database of another program, closed cleanly.
std::string foreign_db(const fs::path& dir, const char* sql) {
    const fs::path other = dir / "other.sqlite";
    fs::remove(other);
    sqlite3* db = nullptr;
    sqlite3_open(other.c_str(), &db);
    sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return read_file(other);
}

std::string flipped(std::string bytes, size_t at, unsigned char mask) {
    bytes[at] = static_cast<char>(bytes[at] ^ mask);
    return bytes;
}

std::string overwritten(std::string bytes, size_t at, const std::string& with) {
    bytes.replace(at, with.size(), with);
    return bytes;
}

std::string random_bytes(std::mt19937& random, size_t n) {
    std::string out(n, '\0');
    for (char& c : out) c = static_cast<char>(random());
    return out;
}

// The folder the cases are written to, removed at the end: in memory (/dev/shm) where there
// is one, since every case syncs its files a few times and a disk makes that the whole cost.
class CasesDir {
  public:
    CasesDir() {
        std::error_code ec;
        const fs::path parent =
            fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
        std::string pattern = (parent / "store-damage-XXXXXX").string();
        if (!mkdtemp(pattern.data())) ADD_FAILURE() << "mkdtemp failed";
        path_ = pattern;
    }
    ~CasesDir() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    CasesDir(const CasesDir&) = delete;
    CasesDir& operator=(const CasesDir&) = delete;
    fs::path operator/(const std::string& name) const { return path_ / name; }

  private:
    fs::path path_;
};

class DamagedStores : public ::testing::Test {
  protected:
    DamagedStores() : template_(make_template(scratch_.path())) {}

    // Writes the case's files, opens the store and checks the outcome.
    void check(const Case& c) {
        SCOPED_TRACE(c.name);
        const fs::path dir = cases_ / std::to_string(++counter_);
        fs::create_directory(dir);
        const fs::path file = dir / "store.sqlite";
        auto put = [&](const char* suffix, const std::optional<std::string>& bytes) {
            if (bytes) write_file(file.string() + suffix, *bytes);
        };
        put("", c.files.db);
        put("-wal", c.files.wal);
        put("-shm", c.files.shm);
        put("-journal", c.files.journal);
        check_opening(file, c.files, c.want);
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    void check_opening(const fs::path& file, const Files& files, Want want) {
        LogLines log;
        auto store = open_sqlite_store(file, log.sink());
        ASSERT_TRUE(store);
        ASSERT_LE(log.lines.size(), 1u) << log.lines[0] << " / " << log.lines[1];
        const fs::path aside = file.string() + ".corrupt-1";

        if (log.lines.empty()) {  // read as a store
            ASSERT_TRUE(want == Want::Intact || want == Want::Sound) << "read as a store";
            EXPECT_FALSE(fs::exists(aside));
            if (want == Want::Intact) {
                EXPECT_EQ(store->get_int("XPCoins", 0), files.wal ? 5000 : 4000);
                EXPECT_EQ(store->get_string("unlockedCars60", ""),
                          std::string(150, files.wal ? 'w' : 'v'));
                EXPECT_EQ(store->get_float("savedVolume", 0), 0.4f);
            }
            expect_saves_again(std::move(store), file);
            EXPECT_TRUE(log.lines.empty()) << log.lines.front();
            EXPECT_EQ(integrity_check(file), "ok");
            return;
        }

        const std::string& line = log.lines[0];
        EXPECT_EQ(line.find('\n'), std::string::npos) << line;
        EXPECT_NE(line.find(file.string() + " "), std::string::npos) << line;
        if (line.find("moved it to") != std::string::npos) {
            ASSERT_TRUE(want == Want::MovedAside || want == Want::Sound) << line;
            // Only a -wal is moved when the file itself is missing.
            const fs::path to = files.db ? aside : fs::path(aside.string() + "-wal");
            EXPECT_NE(line.find("moved it to " + to.string()), std::string::npos) << line;
            if (files.db) {
                EXPECT_TRUE(read_file(aside) == *files.db) << "the moved file was changed";
            }
            if (files.wal) {
                EXPECT_TRUE(read_file(aside.string() + "-wal") == *files.wal);
            }
            EXPECT_FALSE(store->has_key("XPCoins"));
            EXPECT_FALSE(store->has_key("unlockedCars0"));
            expect_saves_again(std::move(store), file);
            EXPECT_EQ(log.lines.size(), 1u) << log.lines.back();
            return;
        }
        // Left alone, this run in memory.
        ASSERT_TRUE(want == Want::LeftAlone || want == Want::Sound) << line;
        EXPECT_NE(line.find("memory only"), std::string::npos) << line;
        store->set_int("XPCoins", 12);
        EXPECT_EQ(store->get_int("XPCoins", 0), 12);
        store.reset();
        EXPECT_TRUE(files.db && read_file(file) == *files.db) << "the file was changed";
        EXPECT_FALSE(fs::exists(aside));
    }

    // The store keeps a new value across closing and opening again, without a log line.
    static void expect_saves_again(std::unique_ptr<Store> store, const fs::path& file) {
        store->set_int("XPCoins", 12);
        EXPECT_EQ(store->get_int("XPCoins", 0), 12);
        store.reset();
        LogLines log;
        EXPECT_EQ(open_sqlite_store(file, log.sink())->get_int("XPCoins", 0), 12);
        EXPECT_TRUE(log.lines.empty()) << log.lines.front();
    }

    Files db(std::string bytes) const { return {std::move(bytes), {}, {}, {}}; }
    Files with_wal(std::string wal) const { return {template_.db, std::move(wal), {}, {}}; }

    TempDir scratch_;
    CasesDir cases_;
    int counter_ = 0;
    const Template template_;
    std::mt19937 random_{20240501};  // fixed: a failing case is the same on every run
};

TEST_F(DamagedStores, GenuineFileAndWalAreReadAsTheyAre) {
    ASSERT_GE(template_.db.size(), 4 * kPage);
    check({"the file alone", db(template_.db), Want::Intact});
    check({"the file and its -wal", with_wal(template_.wal), Want::Intact});
}

TEST_F(DamagedStores, FlippedBytesAnywhereInTheFile) {
    const std::string& bytes = template_.db;
    for (int i = 0; i < 600; ++i) {
        const size_t at = random_() % bytes.size();
        const auto mask = static_cast<unsigned char>(1 + random_() % 255);
        check({"byte " + std::to_string(at) + " ^ " + std::to_string(mask),
               db(flipped(bytes, at, mask)), Want::Sound});
    }
    // Every byte of the 100-byte header, and the first bytes of each page (the page header).
    for (size_t at = 0; at < 100; ++at)
        check({"header byte " + std::to_string(at), db(flipped(bytes, at, 0xff)), Want::Sound});
    for (size_t page = kPage; page < bytes.size(); page += kPage)
        for (size_t at = page; at < page + 12; ++at)
            check({"page header byte " + std::to_string(at), db(flipped(bytes, at, 0x5a)),
                   Want::Sound});
}

TEST_F(DamagedStores, TruncatedFiles) {
    const std::string& bytes = template_.db;
    // At every page boundary a page that holds stored values is gone.
    for (size_t size = kPage; size < bytes.size(); size += kPage)
        check({"cut to " + std::to_string(size), db(bytes.substr(0, size)), Want::MovedAside});
    // Inside a page the missing bytes may be free space.
    for (size_t size = 1; size < bytes.size(); size += 509)
        check({"cut to " + std::to_string(size), db(bytes.substr(0, size)), Want::Sound});
    check({"cut to the header", db(bytes.substr(0, 100)), Want::MovedAside});
    check({"cut by one byte", db(bytes.substr(0, bytes.size() - 1)), Want::Sound});
}

// SQLite reads the bytes a cut file lost as zeros (a stored value changes without a word), and
// takes a file shorter than its header as a new store: its size must fit its header.
TEST_F(DamagedStores, FilesCutInsideAPageOrBeforeTheirHeaderEndsAreMovedAside) {
    const std::string& bytes = template_.db;
    for (size_t lost : {size_t{1}, size_t{50}, kPage / 2, kPage - 1, kPage + 1})
        check({"the last " + std::to_string(lost) + " bytes lost",
               db(bytes.substr(0, bytes.size() - lost)), Want::MovedAside});
    for (size_t size : {1, 2, 50, 99})
        check({"cut to " + std::to_string(size) + " bytes", db(bytes.substr(0, size)),
               Want::MovedAside});
    check({"a page of zeros appended", db(bytes + std::string(kPage, '\0')), Want::MovedAside});
    check({"half a page appended", db(bytes + std::string(kPage / 2, 'x')), Want::MovedAside});
}

TEST_F(DamagedStores, BadHeaders) {
    const std::string& bytes = template_.db;
    const struct {
        const char* name;
        std::string bytes;
    } headers[] = {
        {"another magic string", overwritten(bytes, 0, "SQLite format 4")},
        {"no magic string", overwritten(bytes, 0, std::string(16, '\0'))},
        {"a zeroed header", overwritten(bytes, 0, std::string(100, '\0'))},
        {"a zeroed first page", overwritten(bytes, 0, std::string(kPage, '\0'))},
        {"random header", overwritten(bytes, 0, random_bytes(random_, 100))},
        {"random first page", overwritten(bytes, 0, random_bytes(random_, kPage))},
        {"page size 0", overwritten(bytes, 16, std::string("\0\0", 2))},
        {"page size 3000", overwritten(bytes, 16, "\x0b\xb8")},
        {"page size 512", overwritten(bytes, 16, std::string("\x02\x00", 2))},
        {"page size 65536", overwritten(bytes, 16, std::string("\x00\x01", 2))},
        {"text encoding UTF-16le", overwritten(bytes, 56, std::string("\0\0\0\2", 4))},
        {"text encoding 7", overwritten(bytes, 56, std::string("\0\0\0\7", 4))},
        {"schema format 9", overwritten(bytes, 44, std::string("\0\0\0\x09", 4))},
        {"reserved bytes per page 200", overwritten(bytes, 20, "\xc8")},
        {"payload fractions", overwritten(bytes, 21, "\x10\x10\x10")},
        {"database size of 1 page", overwritten(bytes, 28, std::string("\0\0\0\1", 4))},
        {"database size of 2^31 pages", overwritten(bytes, 28, std::string("\x7f\xff\xff\xff"))},
        {"a freelist that is not there",
         overwritten(bytes, 32, std::string("\0\0\0\3\0\0\0\x09", 8))},
        {"another application id", overwritten(bytes, 68, "ABCD")},
        {"no application id", overwritten(bytes, 68, std::string(4, '\0'))},
    };
    for (const auto& h : headers) check({h.name, db(h.bytes), Want::Sound});
    // Written by something newer: SQLite may not write it, or the layout is not ours yet.
    check({"write version 3", db(overwritten(bytes, 18, "\x03")), Want::LeftAlone});
    check({"layout version 2", db(overwritten(bytes, 60, std::string("\0\0\0\2", 4))),
           Want::LeftAlone});
    for (const auto& h : headers) {
        // Those whose store file cannot be read as one are moved aside.
        if (std::string_view(h.name).find("magic") != std::string_view::npos ||
            std::string_view(h.name).find("zeroed") != std::string_view::npos ||
            std::string_view(h.name).find("application id") != std::string_view::npos)
            check({std::string(h.name) + ", moved aside", db(h.bytes), Want::MovedAside});
    }
}

TEST_F(DamagedStores, StrayAndMismatchedWalFiles) {
    const std::string& wal = template_.wal;
    ASSERT_GT(wal.size(), 32u + 24u + kPage);
    // A flipped byte in a frame fails its checksum: SQLite stops replaying at that frame.
    for (size_t at = 0; at < wal.size(); at += 97)
        check({"-wal byte " + std::to_string(at), with_wal(flipped(wal, at, 0x41)), Want::Sound});
    // A -wal cut short loses only its incomplete last transaction.
    for (size_t size = 0; size < wal.size(); size += 331)
        check({"-wal cut to " + std::to_string(size), with_wal(wal.substr(0, size)), Want::Sound});

    const std::string foreign = foreign_wal(scratch_.path());
    check({"the -wal of another database", with_wal(foreign), Want::MovedAside});
    check({"a -wal of random bytes", with_wal(random_bytes(random_, 3 * kPage)), Want::Sound});
    check({"a -wal header alone", with_wal(wal.substr(0, 32)), Want::Sound});
    check({"a -wal of zeros", with_wal(std::string(wal.size(), '\0')), Want::Sound});
    check({"its -wal next to an empty file", {std::string(), wal, {}, {}}, Want::MovedAside});
    check({"its -wal without the file", {std::nullopt, wal, {}, {}}, Want::MovedAside});
    check({"a foreign -wal without the file", {std::nullopt, foreign, {}, {}}, Want::MovedAside});
    check({"a -shm of random bytes",
           {template_.db, wal, random_bytes(random_, 32768), {}},
           Want::Sound});
    check({"a stray -shm", {template_.db, {}, random_bytes(random_, 32768), {}}, Want::Sound});
    check({"a stray -journal", {template_.db, {}, {}, random_bytes(random_, kPage)}, Want::Sound});
    check({"a -wal of an older state of the file",
           {flipped(template_.db, 24, 0x01), wal, {}, {}},
           Want::Sound});
}

TEST_F(DamagedStores, FilesThatAreNoStore) {
    check({"a zero-length file", db(""), Want::Sound});
    // SQLite itself reads a 1-byte file as an empty database (a work-around of its own for
    // file systems that cannot hold empty files).
    check({"1 random byte", db(random_bytes(random_, 1)), Want::Sound});
    for (size_t size : {2, 15, 16, 99, 100, 101, 511, 512, 4095, 4096, 4097, 65536})
        check({std::to_string(size) + " random bytes", db(random_bytes(random_, size)),
               Want::MovedAside});
    check({"a text file", db("XPCoins=4000\nunlockLevel=3\n"), Want::MovedAside});
    check({"a database of another program",
           db(foreign_db(scratch_.path(), "CREATE TABLE notes(text);")), Want::MovedAside});
    check({"a store with another table layout",
           db(foreign_db(scratch_.path(),
                         "PRAGMA application_id = 1131569779; CREATE TABLE "
                         "kv(key TEXT PRIMARY KEY, other);")),
           Want::MovedAside});
    check({"a database with an index only",
           db(foreign_db(scratch_.path(),
                         "CREATE TABLE t(x); CREATE INDEX i ON t(x); DROP "
                         "TABLE t; CREATE TABLE u(y);")),
           Want::MovedAside});
}

// Something other than a file in the place of a companion is no part of the store: it is set
// aside with a line of its own, and the store is read as it is.
TEST_F(DamagedStores, StrayCompanionsAreSetAsideAndTheStoreKept) {
    const fs::path elsewhere = cases_ / "elsewhere";
    write_file(elsewhere, template_.wal);
    const struct {
        const char* suffix;
        const char* what;
        std::function<void(const fs::path&)> make;
    } cases[] = {
        {"-wal", "a directory", [](const fs::path& p) { fs::create_directory(p); }},
        {"-shm", "a directory", [](const fs::path& p) { fs::create_directories(p / "inner"); }},
        {"-journal", "a directory", [](const fs::path& p) { fs::create_directory(p); }},
        {"-wal", "a link", [&](const fs::path& p) { fs::create_symlink(elsewhere, p); }},
        {"-wal", "a link", [&](const fs::path& p) { fs::create_symlink(cases_ / "none", p); }},
        {"-shm", "a link", [&](const fs::path& p) { fs::create_symlink(elsewhere, p); }},
        {"-wal", "a special file",
         [](const fs::path& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.suffix) + " is " + c.what);
        const fs::path dir = cases_ / std::to_string(++counter_);
        fs::create_directory(dir);
        const fs::path file = dir / "store.sqlite";
        const fs::path companion = file.string() + c.suffix;
        write_file(file, template_.db);
        c.make(companion);
        LogLines log;
        auto store = open_sqlite_store(file, log.sink());
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_EQ(log.lines[0], "Store: " + companion.string() + " is " + c.what +
                                    ", no file of the store's; moved it to " + companion.string() +
                                    ".stray-1 and kept the store");
        EXPECT_EQ(store->get_int("XPCoins", 0), 4000);
        EXPECT_EQ(store->get_string("unlockedCars60", ""), std::string(150, 'v'));
        expect_saves_again(std::move(store), file);
        EXPECT_FALSE(fs::exists(file.string() + ".corrupt-1"));
        std::error_code ec;
        EXPECT_TRUE(fs::exists(fs::symlink_status(companion.string() + ".stray-1", ec)));
    }
}

TEST_F(DamagedStores, DirectoryInItsPlaceIsMovedAside) {
    const fs::path file = cases_ / "store.sqlite";
    fs::create_directories(file / "inside");
    write_file(file / "inside" / "kept", "kept");
    LogLines log;
    auto store = open_sqlite_store(file, log.sink());
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find(file.string() + " is a directory"), std::string::npos);
    EXPECT_EQ(read_file(file.string() + ".corrupt-1/inside/kept"), "kept");
    expect_saves_again(std::move(store), file);
}

TEST_F(DamagedStores, UnreadableFileIsMovedAside) {
    if (geteuid() == 0) GTEST_SKIP() << "root reads a file without read permission anyway";
    const fs::path file = cases_ / "store.sqlite";
    write_file(file, template_.db);
    fs::permissions(file, fs::perms::none);
    LogLines log;
    auto store = open_sqlite_store(file, log.sink());
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find(file.string()), std::string::npos) << log.lines[0];
    EXPECT_NE(log.lines[0].find("moved it to"), std::string::npos) << log.lines[0];
    expect_saves_again(std::move(store), file);
}

}  // namespace
}  // namespace engine
