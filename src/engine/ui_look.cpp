#include "engine/ui_look.hpp"

#include "engine/reflection.hpp"

namespace engine {

static const Register<UiLook> ui_look_registration("UiLook", [](auto& t) {
    t.field("style", &UiLook::style);
    t.field("icon", &UiLook::icon);
    t.field("icon_place", &UiLook::icon_place);
});

}  // namespace engine
