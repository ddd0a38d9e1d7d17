#pragma once
// A field, argument or answer in a form that the scene loader, widget bindings and the
// scenario runner share. Each reflected field has a TypeDesc saying which alternative it holds.

#include <cstdint>
#include <memory>
#include <string>
#include <typeindex>
#include <variant>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/asset.hpp"
#include "engine/color.hpp"
#include "engine/object.hpp"

namespace engine {

struct Call;

struct Value {
    using Storage =
        std::variant<std::monostate, bool, int32_t, float, std::string, ObjectRef,
                     ComponentRef<Component>, glm::vec2, glm::vec3, Color, std::shared_ptr<Asset>,
                     std::shared_ptr<const Call>, std::vector<Value>>;
    Storage v;

    Value() = default;
    template <class T>
    Value(T x) : v(std::move(x)) {}

    template <class T>
    bool is() const {
        return std::holds_alternative<T>(v);
    }
    template <class T>
    const T& as() const {
        return std::get<T>(v);
    }
    bool empty() const { return is<std::monostate>(); }
};

enum class Kind {
    None,
    Bool,
    Int,
    Float,
    String,
    Enum,
    Object,
    Component,
    Vec2,
    Vec3,
    Color,
    Asset,
    Call,
    Array
};

class Object;
struct TypeDesc {
    TypeDesc(Kind k = Kind::None, std::string name = {}) : kind(k), type_name(std::move(name)) {}
    Kind kind = Kind::None;
    // Component: the registered type's name; Asset: the asset kind; Enum: the enum's name.
    std::string type_name;
    std::vector<std::string> enum_names;  // Enum: names by value (stored as Int)
    std::shared_ptr<TypeDesc> element;    // Array
    // Component: the first live component of the field's type on an object, or nullptr.
    Component* (*find_component)(Object&) = nullptr;
};

// A button's click or a slider's change binding: an operation of a component, with an
// optional argument converted to the operation's parameter type when the binding is made.
struct Call {
    ComponentRef<Component> target;
    std::string operation;
    Value argument;  // empty: no argument
};

}  // namespace engine
