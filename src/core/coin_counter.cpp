/*
 * Copies the stored coin total into the label at creation and at every update, keeping no figure
 * of its own.
 */
#include "core/coin_counter.hpp"

#include <string>

#include "core/game_constants.hpp"
#include "engine/object.hpp"
#include "engine/reflection.hpp"
#include "engine/widgets.hpp"

namespace curbside {

void CoinCounter::awake() {
    show_total();
}

void CoinCounter::update() {
    show_total();
}

void CoinCounter::show_total() {
    // An object without a Text is passed over silently.
    if (engine::Text* label = object().get_component<engine::Text>())
        label->text = std::to_string(GameConstants::getCoins());
}

static const engine::Register<CoinCounter> registration("CoinCounter", [](auto&) {});

}  // namespace curbside
