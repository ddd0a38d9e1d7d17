// A store whose disk fills up or fails while it writes: each failed write logs one line, the
// game goes on with the values it had, and the state saved before the failure stays intact.
// A real limit on file size (RLIMIT_FSIZE, the way a full disk stops a growing file) covers
// the default file system path; the failing test VFS (failing_vfs.hpp) covers the moments a
// real disk cannot be made to fail on demand: the commit of a purchase, the set-up of a new
// file.

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>

#include <algorithm>
#include <functional>
#include <string>

#include "engine/failing_vfs.hpp"
#include "engine/store_sqlite.hpp"
#include "engine/store_test_support.hpp"

namespace engine {
namespace {

namespace fs = std::filesystem;
using store_test::FailingVfs;
using store_test::LogLines;
using store_test::TempDir;

// While it lives, no file of this process may grow past `bytes`: writes beyond fail with
// EFBIG, as they would with ENOSPC on a full disk. SIGXFSZ, which would end the process, is
// ignored meanwhile.
class FileSizeLimit {
  public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &before_);
        old_handler_ = signal(SIGXFSZ, SIG_IGN);
        rlimit limit = before_;
        limit.rlim_cur = bytes;
        EXPECT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &before_);
        signal(SIGXFSZ, old_handler_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

  private:
    rlimit before_{};
    sighandler_t old_handler_ = SIG_DFL;
};

uintmax_t size_of(const fs::path& p) {
    std::error_code ec;
    const uintmax_t n = fs::file_size(p, ec);
    return ec ? 0 : n;
}

using store_test::integrity_check;

class StoreDiskFull : public ::testing::Test {
  protected:
    void SetUp() override { FailingVfs::install(); }
    void TearDown() override { FailingVfs::fail_writes_with(SQLITE_OK); }

    std::unique_ptr<Store> open(bool failing_vfs = false) {
        SqliteStoreOptions options;
        if (failing_vfs) options.vfs = FailingVfs::kName;
        return open_sqlite_store(file_, log_.sink(), options);
    }

    // The line names the file and what could not be done.
    void expect_line(size_t index, const std::string& part) {
        ASSERT_GT(log_.lines.size(), index);
        EXPECT_NE(log_.lines[index].find(file_.string()), std::string::npos) << log_.lines[index];
        EXPECT_NE(log_.lines[index].find(part), std::string::npos) << log_.lines[index];
    }

    TempDir dir_;
    fs::path file_ = dir_ / "store.sqlite";
    LogLines log_;
};

TEST_F(StoreDiskFull, WritesThatNoLongerFitFailAndTheSavedStateStays) {
    auto store = open();
    store->set_int("XPCoins", 1000);
    store->set_string("DAILY_BONUS_LAST_TIME_", "-8585000000000000000");
    ASSERT_TRUE(log_.lines.empty()) << log_.lines.front();
    const std::string big(256 << 10, 'x');  // needs more pages than the disk has room for
    {
        FileSizeLimit full(std::max(size_of(file_), size_of(file_.string() + "-wal")) + 16384);
        store->set_string("big", big);
        ASSERT_EQ(log_.lines.size(), 1u);
        expect_line(0, "\"big\"");
        EXPECT_FALSE(store->has_key("big"));

        store->transaction([&] {  // a purchase whose second half does not fit
            store->set_int("XPCoins", 400);
            store->set_string("unlockedCars2", big);
        });
        ASSERT_EQ(log_.lines.size(), 2u);
        expect_line(1, "none of the transaction's changes are stored");
        EXPECT_EQ(store->get_int("XPCoins", 0), 1000);
        EXPECT_FALSE(store->has_key("unlockedCars2"));
    }
    store->set_int("XPCoins", 900);  // room again: the game saves as before
    EXPECT_EQ(log_.lines.size(), 2u);
    store.reset();

    EXPECT_EQ(integrity_check(file_), "ok");
    store = open();
    EXPECT_EQ(store->get_int("XPCoins", 0), 900);
    EXPECT_EQ(store->get_string("DAILY_BONUS_LAST_TIME_", ""), "-8585000000000000000");
    EXPECT_FALSE(store->has_key("big"));
    EXPECT_FALSE(store->has_key("unlockedCars2"));
    EXPECT_EQ(log_.lines.size(), 2u);
}

// The disk fails at the last moment of a purchase: everything fit in memory, the commit
// cannot write.
TEST_F(StoreDiskFull, PurchaseWhoseCommitFailsIsNotStoredAtAll) {
    const struct {
        const char* name;
        int code;
        bool nested;  // the ownership is stored by a nested transaction
    } cases[] = {
        {"disk full", SQLITE_FULL, false},
        {"I/O error", SQLITE_IOERR_WRITE, false},
        {"disk full, nested", SQLITE_FULL, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        log_.lines.clear();
        {
            auto store = open(true);
            store->clear();
            store->set_int("XPCoins", 1000);
            store->transaction([&] {
                store->set_int("XPCoins", 400);
                auto own = [&] { store->set_int("playerNumber3", 1); };
                if (c.nested)
                    store->transaction(own);
                else
                    own();
                FailingVfs::fail_writes_with(c.code);
            });
            FailingVfs::fail_writes_with(SQLITE_OK);
            ASSERT_EQ(log_.lines.size(), 1u);
            expect_line(0, "commit");
            EXPECT_EQ(store->get_int("XPCoins", 0), 1000);
            EXPECT_FALSE(store->has_key("playerNumber3"));
            store->set_int("unlockLevel", 4);  // the game goes on saving
            EXPECT_EQ(log_.lines.size(), 1u);
        }
        auto store = open();
        EXPECT_EQ(store->get_int("XPCoins", 0), 1000);
        EXPECT_FALSE(store->has_key("playerNumber3"));
        EXPECT_EQ(store->get_int("unlockLevel", 1), 4);
    }
}

TEST_F(StoreDiskFull, NewFileThatCannotBeSetUpIsLeftAndTheRunGoesOnInMemory) {
    FailingVfs::fail_writes_with(SQLITE_FULL);
    {
        auto store = open(true);
        ASSERT_EQ(log_.lines.size(), 1u);
        expect_line(0, "memory only");
        store->set_int("XPCoins", 30);
        EXPECT_EQ(store->get_int("XPCoins", 0), 30);
    }
    FailingVfs::fail_writes_with(SQLITE_OK);
    EXPECT_FALSE(fs::exists(file_.string() + ".corrupt-1")) << "a full disk is no damage";
    auto store = open(true);
    EXPECT_EQ(log_.lines.size(), 1u) << log_.lines.back();
    EXPECT_FALSE(store->has_key("XPCoins"));
    store->set_int("XPCoins", 31);
    EXPECT_EQ(open()->get_int("XPCoins", 0), 31);
}

TEST_F(StoreDiskFull, ExistingStoreOpensAndReadsOnAFullDisk) {
    open()->set_int("XPCoins", 1000);
    FailingVfs::fail_writes_with(SQLITE_FULL);
    auto store = open(true);
    EXPECT_TRUE(log_.lines.empty()) << log_.lines.front();
    EXPECT_EQ(store->get_int("XPCoins", 0), 1000);
    store->set_int("XPCoins", 5);
    ASSERT_EQ(log_.lines.size(), 1u);
    expect_line(0, "\"XPCoins\"");
    EXPECT_EQ(store->get_int("XPCoins", 0), 1000);
}

}  // namespace
}  // namespace engine
