/*
 * Polls the carousel's `current` each frame and turns its lock state into text, so nothing has to
 * notify the label.
 */
#include "menus/showroom_price.hpp"

#include <string>

#include "engine/object.hpp"
#include "engine/reflection.hpp"
#include "engine/widgets.hpp"
#include "menus/items_manager.hpp"
#include "menus/selector_manager.hpp"

namespace curbside {

void ShowroomPrice::update() {
    engine::Text* label = object().get_component<engine::Text>();
    if (!label) return;
    const SelectorManager* s = selector.get();
    const ItemsManager* front = s ? s->current.get() : nullptr;
    // A missing carousel, or one with no current item, blanks the label instead of leaving an old
    // price.
    if (!front) {
        label->text.clear();
    } else if (front->Locked) {
        label->text = std::to_string(front->value) + " coins";
    } else {
        label->text = "Owned";
    }
}

static const engine::Register<ShowroomPrice> registration("ShowroomPrice", [](auto& t) {
    t.field("selector", &ShowroomPrice::selector);
});

}  // namespace curbside
