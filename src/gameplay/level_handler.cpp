/*
 * Copies the chosen vehicle template into the scene at the spawn point's position and rotation
 * when the component starts; a choice that cannot be met is logged and nothing is placed.
 */
#include "gameplay/level_handler.hpp"

#include <string>

#include "core/game_constants.hpp"
#include "engine/log.hpp"
#include "engine/object.hpp"
#include "engine/reflection.hpp"
#include "engine/scene_loader.hpp"

namespace curbside {

void LevelHandler::start() {
    CarNumber = GameConstants::carNumber;
    // With three templates, 0 to 2 pass while -1 and 3 fail; the test below checks this before it
    // indexes Car.
    const bool known = CarNumber >= 0 && static_cast<size_t>(CarNumber) < Car.size();
    engine::Object* spawn = PlayerPos.get();
    if (!known || !Car[CarNumber] || !spawn) {
        // Content that lacks the chosen vehicle or the spawn point: the level runs without one.
        engine::log("LevelHandler: no vehicle " + std::to_string(CarNumber) +
                    (spawn ? "" : " and no spawn point"));
        return;
    }
    const engine::Transform& at = spawn->transform();
    engine::instantiate(*Car[CarNumber], at.position(), at.rotation());
}

static const engine::Register<LevelHandler> registration("LevelHandler", [](auto& t) {
    t.field("Car", &LevelHandler::Car);
    t.field("CarNumber", &LevelHandler::CarNumber);
    t.field("PlayerPos", &LevelHandler::PlayerPos);
});

}  // namespace curbside
