// The SQLite store killed at random moments.
// Needs: fork, pipes and SIGKILL (POSIX); a temporary folder.
// Gives: the crash harness. A child process plays the game's saves in an endless loop (coins
// earned, levels unlocked, vehicles and drivers bought or refunded as purchases in
// Store::transaction, daily claims) and reports through a pipe each save it starts and each
// one that has returned. The parent kills it with SIGKILL after a random delay, then checks
// the file: the store opens without a log line, integrity_check answers ok, and the store
// holds exactly the progress after the last save that returned, or after the one that was
// running when the kill came. Half a purchase matches neither, so it fails the test.
// How: a save is a pure function of its number and the progress before it, so the parent
// replays the saves on a copy of the progress in memory and knows both candidates. The next
// child goes on from the save the file holds.

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <ostream>
#include <random>
#include <string>
#include <thread>

#include "engine/store.hpp"
#include "engine/store_test_support.hpp"

namespace engine {
namespace {

namespace fs = std::filesystem;
using store_test::TempDir;

constexpr int kVehicles = 8;
constexpr int kDrivers = 6;
constexpr int kTopLevel = 30;

// What the store holds, by key; a default where the key is absent.
struct Progress {
    int32_t coins = 0;                             // "XPCoins"
    int32_t level = 1;                             // "unlockLevel"
    std::array<int32_t, kVehicles> vehicles = {};  // "unlockedCars1".., 1 when owned
    std::array<int32_t, kDrivers> drivers = {};    // "playerNumber1".., 1 when owned
    std::string claim;                             // "DAILY_BONUS_LAST_TIME_"
    friend bool operator==(const Progress&, const Progress&) = default;
};

std::ostream& operator<<(std::ostream& out, const Progress& p) {
    out << "{coins " << p.coins << ", level " << p.level << ", vehicles";
    for (int32_t v : p.vehicles) out << ' ' << v;
    out << ", drivers";
    for (int32_t d : p.drivers) out << ' ' << d;
    return out << ", claim \"" << p.claim << "\"}";
}

std::string vehicle_key(int i) {
    return "unlockedCars" + std::to_string(i + 1);
}
std::string driver_key(int i) {
    return "playerNumber" + std::to_string(i + 1);
}

Progress read_progress(Store& store) {
    Progress p;
    p.coins = store.get_int("XPCoins", 0);
    p.level = store.get_int("unlockLevel", 1);
    for (int i = 0; i < kVehicles; ++i) p.vehicles[i] = store.get_int(vehicle_key(i), 0);
    for (int i = 0; i < kDrivers; ++i) p.drivers[i] = store.get_int(driver_key(i), 0);
    p.claim = store.get_string("DAILY_BONUS_LAST_TIME_", "");
    return p;
}

uint64_t mix(uint64_t x) {  // splitmix64's finaliser: a well-spread hash of the save number
    x += 0x9e3779b97f4a7c15;
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9;
    x = (x ^ (x >> 27)) * 0x94d049bb133111eb;
    return x ^ (x >> 31);
}

// Buys an item the progress does not own, or refunds one it owns; coins and ownership change
// together. Answers false when there are not enough coins to buy.
bool trade(int32_t& coins, int32_t& owned, int32_t price) {
    if (owned) {
        coins += price;
        owned = 0;
        return true;
    }
    if (coins < price) return false;
    coins -= price;
    owned = 1;
    return true;
}

// Save number n (from 1): changes `p` and, when `store` is given, stores the change the way the
// game does, a purchase in one transaction.
void save(uint64_t n, Progress& p, Store* store) {
    const uint64_t r = mix(n);
    const int vehicle = static_cast<int>((r >> 8) % kVehicles);
    const int driver = static_cast<int>((r >> 16) % kDrivers);
    auto put = [store](const std::string& key, int32_t value) {
        if (store) store->set_int(key, value);
    };
    auto in_transaction = [store](const auto& fn) {
        if (store)
            store->transaction(fn);
        else
            fn();
    };
    switch (r % 8) {
        case 0:
        case 1:
        case 2:  // coins earned on a delivery
            p.coins += 5 + static_cast<int32_t>((r >> 24) % 200);
            put("XPCoins", p.coins);
            return;
        case 3:  // the next level unlocked
            p.level = p.level % kTopLevel + 1;
            put("unlockLevel", p.level);
            return;
        case 4:  // a vehicle bought or refunded
            if (!trade(p.coins, p.vehicles[vehicle], 100 * (vehicle + 1))) break;
            in_transaction([&] {
                put("XPCoins", p.coins);
                put(vehicle_key(vehicle), p.vehicles[vehicle]);
            });
            return;
        case 5:  // a driver bought or refunded
            if (!trade(p.coins, p.drivers[driver], 150 * (driver + 1))) break;
            in_transaction([&] {
                put(driver_key(driver), p.drivers[driver]);
                put("XPCoins", p.coins);
            });
            return;
        case 6:  // the daily reward claimed: its time (as the game stores it) and the coins
            p.claim = std::to_string(INT64_MIN + static_cast<int64_t>(r >> 2));
            p.coins += 100;
            in_transaction([&] {
                if (store) store->set_string("DAILY_BONUS_LAST_TIME_", p.claim);
                put("XPCoins", p.coins);
            });
            return;
        case 7: {  // a bundle: vehicle and driver in one purchase, the vehicle's part nested
            Progress after = p;
            if (!trade(after.coins, after.vehicles[vehicle], 100 * (vehicle + 1)) ||
                !trade(after.coins, after.drivers[driver], 150 * (driver + 1)))
                break;
            p = after;
            in_transaction([&] {
                put("XPCoins", p.coins);
                in_transaction([&] { put(vehicle_key(vehicle), p.vehicles[vehicle]); });
                put(driver_key(driver), p.drivers[driver]);
            });
            return;
        }
    }
    // Not enough coins for the purchase: a delivery instead.
    p.coins += 300;
    put("XPCoins", p.coins);
}

// The child's reports: save n started (n << 1) or returned (n << 1 | 1), or a store log line.
constexpr uint32_t kLogged = 0xffffffff;

void report(int fd, uint32_t record) {
    // Four bytes to a pipe are written whole or not at all.
    while (write(fd, &record, sizeof record) < 0 && errno == EINTR) {
    }
}

// The child: opens the store and saves from save `after + 1` on until it is killed.
[[noreturn]] void play_saves(const fs::path& file, uint64_t after, int fd) {
    auto store = open_sqlite_store(file, [fd](std::string_view) { report(fd, kLogged); });
    Progress p = read_progress(*store);
    for (uint64_t n = after + 1;; ++n) {
        report(fd, static_cast<uint32_t>(n << 1));
        save(n, p, store.get());
        report(fd, static_cast<uint32_t>(n << 1 | 1));
    }
}

using store_test::integrity_check;

struct Kill {
    uint64_t started = 0;   // the last save the child started (or the one it went on from)
    uint64_t returned = 0;  // the last save that returned (or the one it went on from)
    bool logged = false;    // the child's store wrote a log line
    bool killed = false;    // the child died of our SIGKILL
};

// One child, killed after a random delay: counted from the fork (so that some kills land
// while it opens the store), or from its first save.
Kill run_and_kill(const fs::path& file, uint64_t after, std::mt19937& random) {
    int fds[2];
    if (pipe(fds) != 0) {
        ADD_FAILURE() << "pipe failed";
        return {};
    }
    const pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        try {
            play_saves(file, after, fds[1]);
        } catch (...) {  // never back into the test runner in the child
        }
        _exit(2);
    }
    close(fds[1]);
    Kill kill_at{after, after};
    if (child < 0) {
        ADD_FAILURE() << "fork failed";
        close(fds[0]);
        return kill_at;
    }
    auto take = [&](uint32_t record) {
        if (record == kLogged) {
            kill_at.logged = true;
        } else if (record & 1) {
            kill_at.returned = record >> 1;
        } else {
            kill_at.started = record >> 1;
        }
    };
    if (random() % 2 == 0) {
        uint32_t first = 0;
        if (read(fds[0], &first, sizeof first) == sizeof first) take(first);
    }
    std::this_thread::sleep_for(
        std::chrono::microseconds(std::uniform_int_distribution<int>(0, 3000)(random)));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    kill_at.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    uint32_t record = 0;
    while (read(fds[0], &record, sizeof record) == sizeof record) take(record);
    close(fds[0]);
    return kill_at;
}

void expect_every_save_survives_kills(int kills) {
    TempDir dir;
    const fs::path file = dir / "store.sqlite";
    const unsigned seed = std::random_device()();
    SCOPED_TRACE("random seed " + std::to_string(seed));
    std::mt19937 random(seed);

    Progress stored;  // the progress after save `at`, which the file holds
    uint64_t at = 0;
    int during_saves = 0;  // kills that came while a save was running
    for (int k = 0; k < kills; ++k) {
        if (k % 20 == 0) {  // now and then a new install, so that kills hit the file's set-up
            std::error_code ec;
            for (const char* suffix : {"", "-wal", "-shm", "-journal"})
                fs::remove(file.string() + suffix, ec);
            stored = Progress{};
            at = 0;
        }
        const Kill kill_at = run_and_kill(file, at, random);
        ASSERT_TRUE(kill_at.killed) << "kill " << k << ": the child ended on its own";
        ASSERT_FALSE(kill_at.logged) << "kill " << k << ": the child's store logged a line";
        if (!fs::exists(file)) {  // killed before the first open made the file
            ASSERT_EQ(kill_at.returned, 0u) << "kill " << k;
            continue;
        }
        // The store first, so that it is the one to recover what the kill left.
        store_test::LogLines log;
        Progress found;
        {
            auto store = open_sqlite_store(file, log.sink());
            found = read_progress(*store);
        }  // closed before the next fork
        ASSERT_TRUE(log.lines.empty()) << "after kill " << k << ": " << log.lines.front();
        ASSERT_EQ(integrity_check(file), "ok") << "after kill " << k;

        for (uint64_t n = at + 1; n <= kill_at.returned; ++n) save(n, stored, nullptr);
        at = kill_at.returned;
        if (kill_at.started > kill_at.returned) {
            ++during_saves;
            Progress next = stored;
            save(kill_at.started, next, nullptr);
            if (found == next) {
                stored = next;
                at = kill_at.started;
            }
        }
        ASSERT_EQ(found, stored) << "after kill " << k << " during save " << kill_at.started << ", "
                                 << kill_at.returned << " saves returned";
    }
    EXPECT_FALSE(fs::exists(dir / "store.sqlite.corrupt-1"));
    EXPECT_GT(during_saves, 0) << "no kill came while a save was running";
}

TEST(StoreKills, EverySaveThatReturnedSurvivesAndNoPurchaseIsHalfStored) {
    expect_every_save_survives_kills(200);
}

// The long run, outside the default test run (ctest -L long; see tests/CMakeLists.txt).
TEST(StoreKills, DISABLED_LongRunOfAThousandKills) {
    expect_every_save_survives_kills(1000);
}

}  // namespace
}  // namespace engine
