/*
 * Flips one stored int and writes the button's caption from it. No copy is kept in the component,
 * so toggle() must store the new value before show() reads it back.
 */
#include "menus/minimap_setting.hpp"

#include "engine/object.hpp"
#include "engine/reflection.hpp"
#include "engine/runtime.hpp"
#include "engine/store.hpp"
#include "engine/widgets.hpp"
#include "platform/hud_guide.hpp"

namespace curbside {

namespace {

bool rotates() {
    // Any stored value but 1 counts as north up, so toggle() would turn a 2 into 1.
    return engine::store().get_int(engine::kMinimapRotatesKey, 0) == 1;
}

}  // namespace

void MinimapSetting::start() {
    show();
}

void MinimapSetting::toggle() {
    engine::store().set_int(engine::kMinimapRotatesKey, rotates() ? 0 : 1);
    show();
}

void MinimapSetting::show() const {
    engine::Object* label = object().child(0);
    auto* text = label ? label->get_component<engine::Text>() : nullptr;
    if (text) text->text = rotates() ? "Map: turns with car" : "Map: north up";
}

static const engine::Register<MinimapSetting> registration("MinimapSetting", [](auto& t) {
    t.op("toggle", &MinimapSetting::toggle);
});

}  // namespace curbside
