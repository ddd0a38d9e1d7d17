/*
 * Holds the shared store key names and the two per-run counters, and reads and writes the coin
 * total and vehicle ownership in the engine's store. Coin changes go straight to the store, so the
 * next getCoins call sees them.
 */
#include "core/game_constants.hpp"

#include "core/saturating.hpp"
#include "engine/reflection.hpp"
#include "engine/runtime.hpp"
#include "engine/store.hpp"

namespace curbside {

namespace {
constexpr const char* kCoinsKey = "XPCoins";
}

const std::string GameConstants::selectedPref = "Selected_level";
const std::string GameConstants::unlockedPref = "unlockLevel";
const std::string GameConstants::fxVolume = "savedVolume";
const std::string GameConstants::musicVolume = "savedMusicVolume";
const std::string GameConstants::unlockCarPref = "unlockedCars";

int32_t GameConstants::pick_count = 0;
int32_t GameConstants::carNumber = 0;

void GameConstants::addCoins(int32_t x) {
    engine::Store& store = engine::store();
    // An absent total counts as 0, and a negative x takes coins away. At 2147483600, adding 100
    // stores 2147483647 rather than wrapping to a negative number.
    store.set_int(kCoinsKey, saturating_add(store.get_int(kCoinsKey, 0), x));
}

void GameConstants::setCoins(int32_t temp) {
    engine::store().set_int(kCoinsKey, temp);
}

int32_t GameConstants::getCoins() {
    return engine::store().get_int(kCoinsKey, 0);
}

int32_t GameConstants::unlockedCars(int32_t index) {
    // Answered before the store is asked, so a value stored under "unlockedCars0" would have no
    // effect.
    if (index == 0) return 1;
    // Index 3 reads "unlockedCars3"; an absent key gives 0, which means not owned.
    return engine::store().get_int(unlockCarPref + std::to_string(index), 0);
}

static const engine::Register<GameConstants> registration("GameConstants", [](auto& t) {
    t.static_constant("selectedPref", &GameConstants::selectedPref);
    t.static_constant("unlockedPref", &GameConstants::unlockedPref);
    t.static_constant("fxVolume", &GameConstants::fxVolume);
    t.static_constant("musicVolume", &GameConstants::musicVolume);
    t.static_constant("unlockCarPref", &GameConstants::unlockCarPref);
    t.static_member("pick_count", &GameConstants::pick_count);
    t.static_member("carNumber", &GameConstants::carNumber);
    t.static_op("addCoins", &GameConstants::addCoins);
    t.static_op("setCoins", &GameConstants::setCoins);
    t.static_op("getCoins", &GameConstants::getCoins);
    t.static_op("unlockedCars", &GameConstants::unlockedCars);
});

}  // namespace curbside
