// Coins and vehicle ownership in the store, and the per-run counters.

#include "core/game_constants.hpp"

#include <gtest/gtest.h>

#include <memory>

#include "engine/runtime.hpp"
#include "engine/store.hpp"

namespace curbside {
namespace {

class GameConstantsTest : public ::testing::Test {
  protected:
    // Declared ahead of rt because members are initialised in declaration order and rt's
    // initialiser calls start_run(), which puts this pointer into the config. The fixture keeps
    // its own share, so stored values outlive a runtime that a test ends.
    std::shared_ptr<engine::Store> store{engine::make_memory_store()};
    std::unique_ptr<engine::Runtime> rt = start_run();

    std::unique_ptr<engine::Runtime> start_run() {
        engine::RunConfig config;
        config.store = store;
        return std::make_unique<engine::Runtime>(config);
    }
};

TEST_F(GameConstantsTest, FreshInstallationHasNoCoinsAndOnlyVehicleZero) {
    EXPECT_EQ(GameConstants::getCoins(), 0);
    // The fallback is 1 here, so this passes when the key is absent as well as when it holds 1.
    EXPECT_EQ(store->get_int(GameConstants::unlockedPref, 1), 1);
    EXPECT_EQ(GameConstants::unlockedCars(0), 1);
    for (int32_t vehicle : {1, 2, 7, 12}) EXPECT_EQ(GameConstants::unlockedCars(vehicle), 0);
    EXPECT_FALSE(store->has_key("XPCoins"));
}

TEST_F(GameConstantsTest, AddCoinsAddsToTheStoredBalanceEachTime) {
    GameConstants::addCoins(2000);
    EXPECT_EQ(store->get_int("XPCoins", -1), 2000);
    GameConstants::addCoins(2000);
    EXPECT_EQ(store->get_int("XPCoins", -1), 4000);

    // Written behind its back (a purchase elsewhere): the next addition starts from there.
    store->set_int("XPCoins", 150);
    // 150 - 50 gives 100; a balance remembered from the earlier additions would give 4000 - 50 =
    // 3950.
    GameConstants::addCoins(-50);
    EXPECT_EQ(GameConstants::getCoins(), 100);
}

TEST_F(GameConstantsTest, SetCoinsReplacesTheBalance) {
    GameConstants::addCoins(900);
    GameConstants::setCoins(250);
    EXPECT_EQ(store->get_int("XPCoins", -1), 250);
    EXPECT_EQ(GameConstants::getCoins(), 250);
}

TEST_F(GameConstantsTest, VehicleOwnershipReadsTheKeyOfItsDecimalIndex) {
    store->set_int("unlockedCars0", 0);  // vehicle 0 is owned whatever its key holds
    store->set_int("unlockedCars2", 1);
    store->set_int("unlockedCars12", 1);
    store->set_int("unlockedCars3", 5);  // answered as stored; only 1 counts as owned

    EXPECT_EQ(GameConstants::unlockedCars(0), 1);
    // Key 12 is set, yet 1 answers 0: the index is written out whole, so 12 is not taken for 1.
    EXPECT_EQ(GameConstants::unlockedCars(1), 0);
    EXPECT_EQ(GameConstants::unlockedCars(2), 1);
    EXPECT_EQ(GameConstants::unlockedCars(12), 1);
    EXPECT_EQ(GameConstants::unlockedCars(3), 5);
}

TEST_F(GameConstantsTest, CountersStartAtZeroInEveryRun) {
    GameConstants::pick_count = 2;
    GameConstants::carNumber = 4;
    // The old runtime is destroyed before the new one is built. Assigning start_run() directly
    // would build the new one first, and the two would overlap.
    rt.reset();
    rt = start_run();
    EXPECT_EQ(GameConstants::pick_count, 0);
    EXPECT_EQ(GameConstants::carNumber, 0);
}

}  // namespace
}  // namespace curbside
