/*
 * Holds the lookups over registered types and the checked conversions from a Value to a C++ type.
 * Registrations fill the one TypeRegistry, which finds the same TypeInfo by name or by C++ type.
 * Component::type and type_name go through the type index, while the FieldTraits conversions throw
 * ValueTypeError when a value does not fit.
 */
#include "engine/reflection.hpp"

#include <cassert>

namespace engine {

const FieldInfo* TypeInfo::field(std::string_view n) const {
    for (auto& f : fields)
        if (f.name == n) return &f;
    return nullptr;
}
const OpInfo* TypeInfo::op(std::string_view n) const {
    for (auto& o : ops)
        if (o.name == n) return &o;
    return nullptr;
}
const OpInfo* TypeInfo::op(std::string_view n, size_t arity) const {
    for (auto& o : ops)
        if (o.name == n && o.params.size() == arity) return &o;
    // No overload has this arity, so the caller may get one with other parameters, or nullptr if
    // the name is unknown; invoke still checks the count.
    return op(n);
}
const StaticInfo* TypeInfo::static_member(std::string_view n) const {
    for (auto& s : statics)
        if (s.name == n) return &s;
    return nullptr;
}

TypeRegistry& TypeRegistry::instance() {
    // Built on first use, so registrations running as static initialisers find it ready in
    // whatever order their files start.
    static TypeRegistry registry;
    return registry;
}

// The name must be new. The returned reference and the pointer in by_type_ stay valid as more
// types arrive, because map nodes do not move.
TypeInfo& TypeRegistry::add(std::string name, std::type_index type) {
    assert(!by_name_.count(name) && "a type registered twice");
    TypeInfo& info = by_name_[name];
    info.name = std::move(name);
    info.type = type;
    by_type_[type] = &info;
    return info;
}

const TypeInfo* TypeRegistry::find(std::string_view name) const {
    auto it = by_name_.find(name);
    return it == by_name_.end() ? nullptr : &it->second;
}

const TypeInfo* TypeRegistry::find(std::type_index type) const {
    auto it = by_type_.find(type);
    return it == by_type_.end() ? nullptr : it->second;
}

// Const because only the registry stays unchanged: the stored functions write to variables outside
// it. Each must be callable, which is why constants register an empty reset.
void TypeRegistry::reset_statics() const {
    for (auto& [name, info] : by_name_) {
        for (auto& s : info.statics) s.reset();
        for (auto& reset : info.resets) reset();
    }
}

const TypeInfo* registered_type(std::type_index t) {
    return TypeRegistry::instance().find(t);
}

const TypeInfo* Component::type() const {
    // typeid gives the most derived class, so this works through a base reference. Only a found
    // type is cached; an unregistered one is looked up again on each call.
    if (!type_) type_ = registered_type(typeid(*this));
    return type_;
}

const std::string& type_name(const Component& c) {
    // Static because the function returns a reference that must outlive the call.
    static const std::string unknown = "?";
    const TypeInfo* t = c.type();
    return t ? t->name : unknown;
}

bool FieldTraits<bool>::from(const Value& v) {
    if (v.is<bool>()) return v.as<bool>();
    throw ValueTypeError("expected true or false");
}

int32_t FieldTraits<int32_t>::from(const Value& v) {
    if (v.is<int32_t>()) return v.as<int32_t>();
    throw ValueTypeError("expected an integer");
}

float FieldTraits<float>::from(const Value& v) {
    if (v.is<float>()) return v.as<float>();
    // Whole numbers are accepted too, so 3 can fill a float field; the integer conversion above
    // does not take a float in return.
    if (v.is<int32_t>()) return static_cast<float>(v.as<int32_t>());
    throw ValueTypeError("expected a number");
}

std::string FieldTraits<std::string>::from(const Value& v) {
    if (v.is<std::string>()) return v.as<std::string>();
    // An empty Value counts as an empty string, whereas booleans, numbers, vectors and colours
    // reject it.
    if (v.empty()) return {};
    throw ValueTypeError("expected a string");
}

glm::vec2 FieldTraits<glm::vec2>::from(const Value& v) {
    if (v.is<glm::vec2>()) return v.as<glm::vec2>();
    throw ValueTypeError("expected a 2-vector");
}

glm::vec3 FieldTraits<glm::vec3>::from(const Value& v) {
    if (v.is<glm::vec3>()) return v.as<glm::vec3>();
    throw ValueTypeError("expected a 3-vector");
}

Color FieldTraits<Color>::from(const Value& v) {
    if (v.is<Color>()) return v.as<Color>();
    throw ValueTypeError("expected a colour");
}

ObjectRef FieldTraits<ObjectRef>::from(const Value& v) {
    if (v.empty()) return {};
    if (v.is<ObjectRef>()) return v.as<ObjectRef>();
    // A component stands for the object it sits on; if its reference no longer resolves, the
    // result is an empty reference and not an error.
    if (v.is<ComponentRef<Component>>()) {
        Component* c = v.as<ComponentRef<Component>>().get();
        return c ? c->object().ref() : ObjectRef();
    }
    throw ValueTypeError("expected an object");
}

Call FieldTraits<Call>::from(const Value& v) {
    if (v.empty()) return {};
    // The pointer is tested before it is dereferenced, so a null one ends in the error below,
    // unlike an empty Value.
    if (v.is<std::shared_ptr<const Call>>() && v.as<std::shared_ptr<const Call>>())
        return *v.as<std::shared_ptr<const Call>>();
    throw ValueTypeError("expected a call binding");
}

}  // namespace engine
