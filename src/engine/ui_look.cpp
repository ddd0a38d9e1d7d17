/*
 * Finds the text that a widget's icon has to share its space with, and registers the look's fields
 * under their string names.
 */
#include "engine/ui_look.hpp"

#include "engine/object.hpp"
#include "engine/reflection.hpp"
#include "engine/widgets.hpp"

namespace engine {

Text* look_label(Object& o) {
    if (auto* t = o.get_component<Text>(); t && t->enabled()) return t;
    for (size_t i = 0; i < o.child_count(); ++i) {
        Object& c = *o.child(i);
        if (!c.active_self()) continue;
        auto* rect = c.get_component<UiRect>();
        // A child without a UiRect takes its parent's whole rectangle, so it covers too. A
        // stretched child with any offset does not count, and the search goes on.
        const bool covers =
            !rect || (rect->anchor_min == glm::vec2(0, 0) && rect->anchor_max == glm::vec2(1, 1) &&
                      rect->offset_min == glm::vec2(0, 0) && rect->offset_max == glm::vec2(0, 0));
        if (auto* t = c.get_component<Text>(); t && t->enabled() && covers) return t;
    }
    return nullptr;
}

static const Register<UiLook> ui_look_registration("UiLook", [](auto& t) {
    t.field("style", &UiLook::style);
    t.field("icon", &UiLook::icon);
    t.field("icon_place", &UiLook::icon_place);
});

}  // namespace engine
