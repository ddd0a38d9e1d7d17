// The store's behaviour, run against both backends: what the game relies on whichever one
// holds its progress. SQLite-only cases are in store_sqlite_test.cpp.

#include "engine/store.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include <cmath>
#include <limits>
#include <stdexcept>

#include "engine/store_sqlite.hpp"
#include "engine/store_test_support.hpp"

namespace engine {
namespace {

using store_test::LogLines;
using store_test::TempDir;

// Each test body here runs once per value of this enum, against a store that SetUp has just made
// for it. The memory store takes no arguments, while the SQLite one gets a file in the test's own
// temporary folder and a sink that collects its log lines. Bodies reach the store only through the
// Store interface, so one set of expectations holds both backends to the same answers. After each
// body TearDown also requires the collected log to be empty.
enum class Backend { Memory, Sqlite };

// GoogleTest builds a new fixture for each test and parameter, so no keys carry over from one test
// to the next.
class StoreBehaviour : public ::testing::TestWithParam<Backend> {
  protected:
    void SetUp() override {
        store_ = GetParam() == Backend::Memory
                     ? make_memory_store()
                     : open_sqlite_store(dir_ / "store.sqlite", log_.sink());
        // A fatal failure in SetUp keeps the test body from running, so the bodies use store_
        // without checking it.
        ASSERT_TRUE(store_);
    }
    // A backend that has nothing to report stays silent.
    void TearDown() override { EXPECT_TRUE(log_.lines.empty()) << log_.lines.front(); }

    // Members are destroyed in reverse order, so the order here matters: the store goes first,
    // while the log its sink points into and the folder holding its file still exist.
    TempDir dir_;
    LogLines log_;
    std::unique_ptr<Store> store_;
};

TEST_P(StoreBehaviour, AbsentKeyAnswersEachDefault) {
    // The defaults differ from zero and the empty string, so a store that answered with a blank
    // value would fail.
    EXPECT_EQ(store_->get_int("XPCoins", 7), 7);
    EXPECT_EQ(store_->get_float("savedVolume", 0.4f), 0.4f);
    EXPECT_EQ(store_->get_string("Coming_From_GP", "none"), "none");
    EXPECT_FALSE(store_->has_key("XPCoins"));
    EXPECT_EQ(store_->get("XPCoins"), std::nullopt);
}

struct RoundTrip {
    const char* name;
    StoredValue value;
};

TEST_P(StoreBehaviour, EachTypeRoundTripsWithItsExactValue) {
    // All cases go to the same key, so each write also replaces the one before it, twice with a
    // change of type. The string with a NUL is given its length, 5 bytes, because a plain literal
    // would end at the NUL and leave only "a".
    const RoundTrip cases[] = {
        {"int zero", StoredValue::of_int(0)},
        {"int minimum", StoredValue::of_int(std::numeric_limits<int32_t>::min())},
        {"int maximum", StoredValue::of_int(std::numeric_limits<int32_t>::max())},
        {"float volume", StoredValue::of_float(0.4f)},
        {"float negative zero", StoredValue::of_float(-0.0f)},
        {"float smallest subnormal",
         StoredValue::of_float(std::numeric_limits<float>::denorm_min())},
        {"float infinity", StoredValue::of_float(-std::numeric_limits<float>::infinity())},
        {"string empty", StoredValue::of_string("")},
        {"string marker", StoredValue::of_string("Yes")},
        {"string with NUL and UTF-8", StoredValue::of_string(std::string("a\0b\xc3\xa9", 5))},
        {"string long", StoredValue::of_string(std::string(100000, 'x'))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const StoredValue& v = c.value;
        switch (v.type) {
            case StoredType::Int:
                store_->set_int("key", v.i);
                // 12345 is not among the cases, so a lost value cannot pass as the stored one.
                EXPECT_EQ(store_->get_int("key", 12345), v.i);
                break;
            case StoredType::Float:
                store_->set_float("key", v.f);
                // -0.0f == 0.0f is true, so only the sign bit shows whether negative zero kept its
                // sign.
                EXPECT_EQ(std::signbit(store_->get_float("key", 1)), std::signbit(v.f));
                EXPECT_EQ(store_->get_float("key", 1), v.f);
                break;
            case StoredType::String:
                store_->set_string("key", v.s);
                EXPECT_EQ(store_->get_string("key", "default"), v.s);
                break;
        }
        // This read has no default to fall back on: an absent key would give nullopt and fail.
        EXPECT_EQ(store_->get("key"), v);
    }
}

TEST_P(StoreBehaviour, ReadAsAnotherTypeAnswersTheDefault) {
    store_->set_int("i", 5);
    store_->set_float("f", 0.5f);
    // The text looks like a number, so a backend that converted it would answer 7 instead of the
    // default -1.
    store_->set_string("s", "7");
    EXPECT_EQ(store_->get_float("i", -1.f), -1.f);
    EXPECT_EQ(store_->get_string("i", "d"), "d");
    EXPECT_EQ(store_->get_int("f", -1), -1);
    EXPECT_EQ(store_->get_string("f", "d"), "d");
    EXPECT_EQ(store_->get_int("s", -1), -1);
    EXPECT_EQ(store_->get_float("s", -1.f), -1.f);
    // The value itself is untouched by the mismatched reads.
    EXPECT_EQ(store_->get_int("i", -1), 5);
}

TEST_P(StoreBehaviour, WritingAnotherTypeReplacesTheValue) {
    store_->set_int("k", 5);
    store_->set_string("k", "five");
    EXPECT_EQ(store_->get("k"), StoredValue::of_string("five"));
    // The earlier 5 must not remain readable as an int behind the new string.
    EXPECT_EQ(store_->get_int("k", -1), -1);
}

TEST_P(StoreBehaviour, KeysAreComparedExactly) {
    store_->set_int("unlockedCars1", 1);
    store_->set_int("unlockedCars10", 10);
    // The empty string is a key like the others.
    store_->set_int("", 3);
    EXPECT_EQ(store_->get_int("unlockedCars1", 0), 1);
    EXPECT_EQ(store_->get_int("unlockedCars10", 0), 10);
    EXPECT_EQ(store_->get_int("", 0), 3);
    EXPECT_FALSE(store_->has_key("unlockedcars1"));
    // A prefix of two stored keys is not itself a key.
    EXPECT_FALSE(store_->has_key("unlockedCars"));
}

TEST_P(StoreBehaviour, DeleteRemovesOnlyThatKey) {
    store_->set_string("DAILY_BONUS_LAST_TIME_", "t");
    store_->set_int("XPCoins", 9);
    ASSERT_TRUE(store_->has_key("DAILY_BONUS_LAST_TIME_"));
    store_->delete_key("DAILY_BONUS_LAST_TIME_");
    store_->delete_key("never-written");  // deleting an absent key is harmless
    EXPECT_FALSE(store_->has_key("DAILY_BONUS_LAST_TIME_"));
    EXPECT_EQ(store_->get_string("DAILY_BONUS_LAST_TIME_", "gone"), "gone");
    EXPECT_EQ(store_->get_int("XPCoins", 0), 9);
}

TEST_P(StoreBehaviour, KeysListsWhatIsStoredNowOfEveryType) {
    EXPECT_TRUE(store_->keys().empty());
    store_->set_int("XPCoins", 9);
    store_->set_float("BestTime_1", 19.45f);
    store_->set_string("Coming_From_GP", "Yes");
    store_->set_int("gone", 1);
    store_->delete_key("gone");
    store_->set_int("XPCoins", 10);  // written twice, listed once
    std::vector<std::string> keys = store_->keys();
    // The order of keys() is not part of what is checked, so the list is sorted before comparing;
    // capitals sort by byte, B before C before X.
    std::sort(keys.begin(), keys.end());
    EXPECT_EQ(keys, (std::vector<std::string>{"BestTime_1", "Coming_From_GP", "XPCoins"}));
    store_->clear();
    EXPECT_TRUE(store_->keys().empty());
}

TEST_P(StoreBehaviour, ClearRemovesEveryKey) {
    store_->set_int("a", 1);
    store_->set_float("b", 2);
    store_->set_string("c", "3");
    store_->clear();
    for (const char* key : {"a", "b", "c"}) EXPECT_FALSE(store_->has_key(key)) << key;
    store_->set_int("a", 4);  // and the store goes on
    EXPECT_EQ(store_->get_int("a", 0), 4);
}

TEST_P(StoreBehaviour, TransactionCommitsEveryWrite) {
    store_->set_int("XPCoins", 1000);
    store_->transaction([&] {
        // The read inside the transaction sees the 1000 written before it, so 1000 - 600 stores
        // 400.
        store_->set_int("XPCoins", store_->get_int("XPCoins", 0) - 600);
        store_->set_int("unlockedCars2", 1);
    });
    EXPECT_EQ(store_->get_int("XPCoins", 0), 400);
    EXPECT_EQ(store_->get_int("unlockedCars2", 0), 1);
}

TEST_P(StoreBehaviour, TransactionThatThrowsStoresNothingAndPassesTheExceptionOn) {
    store_->set_int("XPCoins", 1000);
    store_->set_string("DAILY_BONUS_LAST_TIME_", "t");
    EXPECT_THROW(store_->transaction([&] {
        // The body makes one change of each kind before throwing: an overwrite, a new key, a
        // deletion and a finished nested transaction. All four must be undone.
        store_->set_int("XPCoins", 400);
        store_->set_int("unlockedCars2", 1);
        store_->delete_key("DAILY_BONUS_LAST_TIME_");
        store_->transaction([&] { store_->set_float("savedVolume", 1); });
        throw std::runtime_error("purchase interrupted");
    }),
                 std::runtime_error);
    EXPECT_EQ(store_->get_int("XPCoins", 0), 1000);
    EXPECT_FALSE(store_->has_key("unlockedCars2"));
    EXPECT_FALSE(store_->has_key("savedVolume"));  // the finished nested call joined the outer
    EXPECT_EQ(store_->get_string("DAILY_BONUS_LAST_TIME_", ""), "t");
    // The store takes further transactions afterwards.
    store_->transaction([&] { store_->set_int("XPCoins", 5); });
    EXPECT_EQ(store_->get_int("XPCoins", 0), 5);
}

TEST_P(StoreBehaviour, NestedTransactionThatThrowsUndoesOnlyItsOwnWrites) {
    store_->transaction([&] {
        store_->set_int("outer", 1);
        // The exception is caught inside the outer callback; if it left that callback, the outer
        // writes would be undone as well.
        try {
            store_->transaction([&] {
                store_->set_int("inner", 2);
                // This overwrites a value the outer transaction has not committed yet, so undoing
                // the inner one must bring back 1, neither leaving 3 nor removing the key.
                store_->set_int("outer", 3);
                throw std::logic_error("inner");
            });
        } catch (const std::logic_error&) {
        }
        store_->set_int("after", 4);
    });
    EXPECT_EQ(store_->get_int("outer", 0), 1);
    EXPECT_FALSE(store_->has_key("inner"));
    EXPECT_EQ(store_->get_int("after", 0), 4);
}

INSTANTIATE_TEST_SUITE_P(Backends, StoreBehaviour,
                         ::testing::Values(Backend::Memory, Backend::Sqlite), [](const auto& info) {
                             // The returned text ends each test's name, as in
                             // Backends/StoreBehaviour.ClearRemovesEveryKey/Sqlite; it must be
                             // unique per parameter, and without it the names would end in an
                             // index.
                             return info.param == Backend::Memory ? "Memory" : "Sqlite";
                         });

}  // namespace
}  // namespace engine
