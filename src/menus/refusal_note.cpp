/*
 * Turns one ownership test into two messages: afterBuy() and afterStart() both ask on_show_owned()
 * and differ only in the text they pass to say().
 */
#include "menus/refusal_note.hpp"

#include "core/game_constants.hpp"
#include "engine/object.hpp"
#include "engine/reflection.hpp"
#include "engine/widgets.hpp"
#include "menus/menus_script_handler.hpp"

namespace curbside {

bool RefusalNote::on_show_owned() const {
    const auto* browser = object().get_component<Menus_Script_Handler>();
    // With no browser on this object the answer is true, which keeps both handlers quiet.
    return !browser || GameConstants::unlockedCars(browser->carNumber) == 1;
}

void RefusalNote::afterBuy() {
    if (!on_show_owned()) say("Not enough coins");
}

void RefusalNote::afterStart() {
    if (!on_show_owned()) say("Unlock first");
}

void RefusalNote::say(const char* text) {
    engine::Object* o = toast.get();
    if (!o) return;
    engine::Text* label = o->get_component<engine::Text>();
    // A Text on the toast itself wins; the first child is tried only when there is none. Without
    // either, the toast still appears with its text untouched.
    if (!label && o->child_count() > 0) label = o->child(0)->get_component<engine::Text>();
    if (label) label->text = text;
    // Off and on again, so that its timer starts afresh on a second refusal.
    o->set_active(false);
    o->set_active(true);
}

static const engine::Register<RefusalNote> registration("RefusalNote", [](auto& t) {
    t.field("toast", &RefusalNote::toast);
    t.op("afterBuy", &RefusalNote::afterBuy);
    t.op("afterStart", &RefusalNote::afterStart);
});

}  // namespace curbside
