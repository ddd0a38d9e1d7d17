#include "menus/game_manager.hpp"

#include "core/activation.hpp"
#include "core/game_constants.hpp"
#include "core/game_scenes.hpp"
#include "core/saturating.hpp"
#include "engine/object.hpp"
#include "engine/reflection.hpp"
#include "engine/runtime.hpp"
#include "engine/scene_manager.hpp"
#include "menus/showroom_look.hpp"

namespace curbside {

void GameManager::awake() {
    if (engine::Object* shown = object().child(0)) SelectedCharacter(shown->ref());
    Coins = GameConstants::getCoins();
}

// Coins earned or spent elsewhere since the last visit (a vehicle, a video reward) show here.
void GameManager::onEnable() {
    take_stored_coins();
}

void GameManager::take_stored_coins() {
    Coins = GameConstants::getCoins();
}

// The displayed driver spins about the world up axis through its bounds centre.
void GameManager::update() {
    engine::Object* shown = object().child(0);
    engine::Shape* look = shown ? renderer_of(*shown) : nullptr;
    if (!look || !TurnTable) return;
    const float degrees = Speed * static_cast<float>(engine::game_clock().delta_time()) * 10;
    spin_about(*shown, bounds_centre(*look), glm::vec3(0, 1, 0), degrees);
}

void GameManager::Back_Menu() {
    set_active(Char_selection, false);
    set_active(Vehicle_obj, true);
    set_active(Vehicle_selection, true);
}

void GameManager::Children(bool state) {
    if (engine::Object* shown = object().child(0)) shown->set_active(state);
}

void GameManager::ChangeToScene(std::string /*SceneName*/) {
    engine::runtime().scenes().load(GameScenes::kLevelName);
}

// The old copy goes at the end of the frame; the new one is placed at PosInMainScreen.
void GameManager::SelectedCharacter(engine::ObjectRef Item) {
    engine::Object* item = Item.get();
    if (!item) return;
    if (engine::Object* shown = object().child(0)) engine::world().destroy(shown);
    engine::Object* spot = PosInMainScreen.get();
    const glm::vec3 position =
        spot ? spot->transform().position() : object().transform().position();
    const glm::quat rotation = spot ? spot->transform().rotation() : glm::quat(1, 0, 0, 0);
    engine::Object& copy = engine::world().instantiate(*item, position, rotation, &object());
    if (engine::Shape* look = renderer_of(copy)) {
        const glm::vec3 centre = bounds_centre(*look);
        if (centre != position) copy.transform().translate(copy.transform().position() - centre);
    }
}

// The stored total is the one spent from: storing the working copy would bring back coins
// spent elsewhere since it was taken, or wipe coins earned since.
void GameManager::Purchase(int32_t amount) {
    take_stored_coins();
    if (int64_t{Coins} - amount < 0) return;
    Coins = saturating_sub(Coins, amount);
    CoinsSpent = saturating_add(CoinsSpent, amount);
    GameConstants::setCoins(Coins);
}

static const engine::Register<GameManager> registration("GameManager", [](auto& t) {
    using G = GameManager;
    t.field("Level", &G::Level);
    t.field("PosInMainScreen", &G::PosInMainScreen);
    t.field("TurnTable", &G::TurnTable);
    t.field("Speed", &G::Speed);
    t.field("Char_selection", &G::Char_selection);
    t.field("Vehicle_selection", &G::Vehicle_selection);
    t.field("Vehicle_obj", &G::Vehicle_obj);
    t.field("Coins", &G::Coins);
    t.field("CoinsSpent", &G::CoinsSpent);
    t.field("ItemSelected", &G::ItemSelected);
    t.op("Back_Menu", &G::Back_Menu);
    t.op("Children", &G::Children);
    t.op("ChangeToScene", &G::ChangeToScene);
    t.op("SelectedCharacter", &G::SelectedCharacter);
    t.op("Purchase", &G::Purchase);
});

}  // namespace curbside
