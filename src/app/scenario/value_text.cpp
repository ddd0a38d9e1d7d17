/*
 * Turns typed engine values into the words a script prints or compares, and script words back into
 * typed values. Writing is steered by what the Value holds, and the TypeDesc is asked only for
 * enum names and a list's element type. Reading is steered by the TypeDesc's kind, since the text
 * carries no type of its own. References are left to the caller's resolve function, while assets
 * are looked up by name through the runtime. Lists can be written but have no case for reading.
 */
#include "app/scenario/value_text.hpp"

#include <sstream>

#include "engine/assets.hpp"
#include "engine/number_format.hpp"
#include "engine/reflection.hpp"
#include "engine/runtime.hpp"

namespace scenario {

using namespace engine;

std::string value_text(const Value& v, const TypeDesc& type) {
    if (v.empty()) return "none";
    if (v.is<bool>()) return v.as<bool>() ? "true" : "false";
    if (v.is<int32_t>()) {
        int32_t i = v.as<int32_t>();
        // Enums travel as int32_t, so only the TypeDesc tells them from plain integers. With three
        // names, 1 prints the second name, while 3 or -1 falls through and prints as a number.
        if (type.kind == Kind::Enum && i >= 0 && i < static_cast<int32_t>(type.enum_names.size()))
            return type.enum_names[i];
        return format_number(i);
    }
    if (v.is<float>()) return format_number(v.as<float>());
    if (v.is<std::string>()) return v.as<std::string>();
    if (v.is<ObjectRef>()) {
        Object* o = v.as<ObjectRef>().get();
        // A reference that no longer leads to an object reads the same as an empty value, so a
        // script checks both with "none".
        return o ? o->path() : "none";
    }
    if (v.is<ComponentRef<Component>>()) {
        Component* c = v.as<ComponentRef<Component>>().get();
        return c ? c->object().path() : "none";
    }
    if (v.is<glm::vec2>()) {
        auto x = v.as<glm::vec2>();
        return format_number(x.x) + "," + format_number(x.y);
    }
    if (v.is<glm::vec3>()) {
        auto x = v.as<glm::vec3>();
        return format_number(x.x) + "," + format_number(x.y) + "," + format_number(x.z);
    }
    if (v.is<Color>()) {
        auto c = v.as<Color>();
        // Alpha is written even when it is 1, though value_from_text also accepts a colour without
        // it.
        return format_decimals3_list({c.r, c.g, c.b, c.a});
    }
    if (v.is<std::shared_ptr<Asset>>()) {
        auto& a = v.as<std::shared_ptr<Asset>>();
        return a ? a->name : "none";
    }
    if (v.is<std::shared_ptr<const Call>>()) {
        auto& c = v.as<std::shared_ptr<const Call>>();
        if (!c) return "none";
        Component* t = c->target.get();
        // A call whose target is gone still shows its operation, as "none." and the name; only a
        // null call is plain "none".
        return (t ? t->object().path() + ":" + type_name(*t) : std::string("none")) + "." +
               c->operation;
    }
    // Every other supported type has returned by now, so what remains is taken as a list.
    const auto& list = v.as<std::vector<Value>>();
    std::string out;
    TypeDesc element = type.element ? *type.element : TypeDesc{};
    // Nesting leaves no brackets: a list holding (1,2) and (3,4) reads 1,2,3,4. An empty list
    // gives empty text.
    for (size_t i = 0; i < list.size(); ++i) out += (i ? "," : "") + value_text(list[i], element);
    return out;
}

namespace {
// One part that does not parse refuses the whole text. The count is checked after splitting, and
// empty text has no parts, so it fails the minimum.
std::optional<std::vector<float>> floats(const std::string& text, size_t n_min, size_t n_max) {
    std::vector<float> out;
    std::stringstream ss(text);
    std::string part;
    while (std::getline(ss, part, ',')) {
        auto f = parse_float(part);
        if (!f) return std::nullopt;
        out.push_back(*f);
    }
    if (out.size() < n_min || out.size() > n_max) return std::nullopt;
    return out;
}
}  // namespace

// Every path that answers nullopt sets `error` first. `resolve` is called only for object and
// component types, and never for the word "none".
std::optional<Value> value_from_text(
    const std::string& text, const TypeDesc& type,
    const std::function<std::optional<Value>(const std::string&)>& resolve, std::string& error) {
    switch (type.kind) {
        case Kind::Bool:
            if (auto b = parse_bool(text)) return Value(*b);
            error = "expected true or false: " + text;
            return std::nullopt;
        case Kind::Int:
            if (auto i = parse_int32(text)) return Value(*i);
            error = "bad number: " + text;
            return std::nullopt;
        case Kind::Float:
            if (auto f = parse_float(text)) return Value(*f);
            error = "bad number: " + text;
            return std::nullopt;
        case Kind::String:
            return Value(text);
        case Kind::Enum:
            // Names are tried before numbers, so a name made of digits wins. A number needs no
            // matching name, which lets the numeric form that value_text prints for an unnamed
            // value be read back.
            for (size_t i = 0; i < type.enum_names.size(); ++i)
                if (type.enum_names[i] == text) return Value(static_cast<int32_t>(i));
            if (auto i = parse_int32(text)) return Value(*i);
            error = "unknown enum name: " + text;
            return std::nullopt;
        case Kind::Vec2:
            if (auto f = floats(text, 2, 2)) return Value(glm::vec2((*f)[0], (*f)[1]));
            error = "expected x,y: " + text;
            return std::nullopt;
        case Kind::Vec3:
            if (auto f = floats(text, 3, 3)) return Value(glm::vec3((*f)[0], (*f)[1], (*f)[2]));
            error = "expected x,y,z: " + text;
            return std::nullopt;
        case Kind::Color:
            if (auto f = floats(text, 3, 4))
                return Value(Color{(*f)[0], (*f)[1], (*f)[2], f->size() == 4 ? (*f)[3] : 1.0f});
            error = "expected r,g,b,a: " + text;
            return std::nullopt;
        case Kind::Object:
        case Kind::Component: {
            // An empty Value is the null reference, and value_text writes it back as "none".
            if (text == "none") return Value();
            auto target = resolve(text);
            if (!target) {
                error = "bad reference: " + text;
                return std::nullopt;
            }
            if (type.kind == Kind::Object) {
                try {
                    return Value(FieldTraits<ObjectRef>::from(*target));
                } catch (const ValueTypeError&) {
                }
            } else if (target->is<ComponentRef<Component>>() || target->is<ObjectRef>()) {
                // Either kind of reference is reduced to its object, and the wanted component is
                // then searched for there. A script can thus name just the object, or another
                // component on it, and still reach the right one.
                Object* o = target->is<ObjectRef>()
                                ? target->as<ObjectRef>().get()
                                : &target->as<ComponentRef<Component>>()->object();
                Component* c = o && type.find_component ? type.find_component(*o) : nullptr;
                if (c) return Value(c->ref<Component>());
            }
            error = "reference of the wrong type: " + text;
            return std::nullopt;
        }
        case Kind::Asset:
            if (text == "none") return Value();
            try {
                return Value(runtime().assets().find(type.type_name, text));
            } catch (const std::exception& e) {
                // A lookup that throws becomes an ordinary refusal, with the exception's message
                // as the reason.
                error = e.what();
                return std::nullopt;
            }
        default:
            error = "a value of this type cannot be written from a script";
            return std::nullopt;
    }
}

}  // namespace scenario
