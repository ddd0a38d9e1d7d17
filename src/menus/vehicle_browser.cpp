// The vehicle browser of the menu controller.
// Needs: the display models in `cars` (by vehicle index), the lock badge with its price label
// on child 1, the four stats panels, and ownership and coins in the store (GameConstants).
// Gives: one vehicle on show at a time with its price or its stats, purchase with coins, and
// the chosen index in GameConstants.carNumber for the gameplay scene; a bought vehicle shows
// the "Owned" mark (`ownedMark`), and a purchase plays the coins' sound.
// How: `carNumber` walks the list between its ends (the next and previous buttons hide at the
// ends); every step shows the vehicle's ownership state. A purchase spends the coins and stores
// the ownership in one store transaction.

#include <array>

#include "core/activation.hpp"
#include "core/game_constants.hpp"
#include "core/sound_manager_script.hpp"
#include "engine/object.hpp"
#include "engine/runtime.hpp"
#include "engine/store.hpp"
#include "menus/menus_script_handler.hpp"

namespace curbside {

namespace {

// Coins by vehicle index; vehicle 0 is free and always owned. A fourth paid vehicle needs a
// price of its own here.
constexpr std::array<int32_t, 4> kPrices = {0, 5000, 10000, 15000};

void click_sound() {
    if (SoundManager_Script* sound = SoundManager_Script::alive()) sound->buttonClickSound();
}

bool owned(int32_t index) {
    return GameConstants::unlockedCars(index) == 1;
}

}  // namespace

void Menus_Script_Handler::show_car(int32_t index, bool shown) {
    if (index >= 0 && static_cast<size_t>(index) < cars.size()) set_active(cars[index], shown);
}

// Panel `index` shown, the other three hidden; an index without a panel changes nothing.
void Menus_Script_Handler::show_stats_only(int32_t index) {
    if (index < 0 || static_cast<size_t>(index) >= stats.size()) return;
    for (size_t i = 0; i < stats.size(); ++i) set_active(stats[i], i == static_cast<size_t>(index));
}

void Menus_Script_Handler::carSelection(bool temp) {
    click_sound();
    set_active(carSelectionScreen, temp);
    set_active(carSelectionObj, temp);
    inCarSelection = temp;
    inLevelSelection = !temp;
    set_active(level_selection, !temp);

    if (temp) {
        // Every opening starts at vehicle 0, which is always owned.
        carNumber = 0;
        show_car(0, true);
        set_active(previousCarBtn, false);
        set_active(nextCarBtn, cars.size() > 1);
        set_active(lockedIcon, false);
        set_active(ownedMark, false);
        show_stats_only(0);
    } else {
        set_active(lockedIcon, false);
        set_active(ownedMark, false);
        for (const engine::ObjectRef& car : cars) set_active(car, false);
    }
}

void Menus_Script_Handler::nextCar() {
    click_sound();
    if (static_cast<size_t>(carNumber) + 1 >= cars.size()) return;  // at the end already
    show_car(carNumber, false);
    show_car(carNumber + 1, true);
    set_active(previousCarBtn, true);
    ++carNumber;
    if (static_cast<size_t>(carNumber) + 1 == cars.size()) set_active(nextCarBtn, false);
    show_ownership();
}

void Menus_Script_Handler::previousCar() {
    click_sound();
    if (carNumber <= 0) return;  // at the start already
    show_car(carNumber, false);
    show_car(carNumber - 1, true);
    set_active(nextCarBtn, true);
    --carNumber;
    if (carNumber == 0) set_active(previousCarBtn, false);
    show_ownership();
}

void Menus_Script_Handler::show_ownership() {
    // A bought vehicle wears its "Owned" mark; the free one needs none.
    set_active(ownedMark, carNumber > 0 && owned(carNumber));
    if (!owned(carNumber)) {
        set_active(lockedIcon, true);
        const int32_t price = DecidePrice(carNumber);
        engine::Object* badge = lockedIcon.get();
        engine::Object* label = badge ? badge->child(1) : nullptr;
        if (engine::Text* text = label ? label->get_component<engine::Text>() : nullptr)
            text->text = std::to_string(price) + " coins";
    } else {
        set_active(lockedIcon, false);
        show_stats_only(carNumber);
    }
}

int32_t Menus_Script_Handler::DecidePrice(int32_t index) {
    if (index >= 1 && static_cast<size_t>(index) < kPrices.size()) {
        carPrice = kPrices[index];
        show_stats_only(index);
    }
    return carPrice;
}

// Reachable only through the buy button on the lock badge, so ownership is not checked here.
void Menus_Script_Handler::buyingCar() {
    click_sound();
    if (GameConstants::getCoins() < carPrice) return;
    engine::store().transaction([&] {
        GameConstants::setCoins(GameConstants::getCoins() - DecidePrice(carNumber));
        engine::store().set_int(GameConstants::unlockCarPref + std::to_string(carNumber), 1);
    });
    show_coins();
    set_active(lockedIcon, false);
    // The purchase answered: the coins' sound and the vehicle's mark.
    if (SoundManager_Script* sound = SoundManager_Script::alive()) sound->CoinsAddedSound();
    set_active(ownedMark, true);
}

void Menus_Script_Handler::GameStart() {
    if (!owned(carNumber)) return;  // refused silently, not even a click
    click_sound();
    GameConstants::carNumber = carNumber;
    set_active(Char_selection, true);
    set_active(carSelectionScreen, false);
    set_active(carSelectionObj, false);
}

}  // namespace curbside
