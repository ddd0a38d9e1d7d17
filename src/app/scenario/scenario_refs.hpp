#pragma once
// References of scenario scripts to objects and components of the running game:
//   /Root/Child        by names from a root of any loaded scene (first match in hierarchy order)
//   tag:NAME           the first active object with that tag
//   TYPE, TYPE[N]      the first (preferring an active object) / the N-th live component
//   TYPE{F=V,G=W}      the first whose fields read as those values, preferring an active one
//   REF.FIELD[N]       follow a reference field (object, component, or a string of a list)
//   REF#N              child N of the object

#include <optional>
#include <stdexcept>
#include <string>

namespace engine {
class Object;
class Component;
}  // namespace engine

namespace scenario {

struct BadReference : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct Target {
    engine::Object* object = nullptr;
    engine::Component* component = nullptr;
    std::optional<std::string> text;  // a string reached through a list field

    bool found() const { return object || component || text; }
    // A component stands for its object where an object is needed.
    engine::Object* as_object() const;
    template <class T>
    T* get() const;  // the component itself when it is a T, else the object's first T
};

// Throws BadReference for a reference that cannot be read (bad syntax, unknown type or field);
// answers an empty Target when it names nothing.
Target resolve_ref(const std::string& ref);

}  // namespace scenario

#include "engine/object.hpp"

template <class T>
T* scenario::Target::get() const {
    if (auto* t = dynamic_cast<T*>(component)) return t;
    engine::Object* o = as_object();
    return o ? o->get_component<T>() : nullptr;
}
