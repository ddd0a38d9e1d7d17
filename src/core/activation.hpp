#pragma once
// Switching scene objects that game code holds by reference. A reference the scene left
// empty, or whose object is gone, is skipped: content decides what exists, and a missing
// panel must not stop the rest of a handler.

#include "engine/handle.hpp"
#include "engine/object.hpp"

namespace curbside {

inline void set_active(const engine::ObjectRef& ref, bool active) {
    if (engine::Object* o = ref.get()) o->set_active(active);
}

// False for a missing object.
inline bool active_in_hierarchy(const engine::ObjectRef& ref) {
    engine::Object* o = ref.get();
    return o && o->active_in_hierarchy();
}

}  // namespace curbside
