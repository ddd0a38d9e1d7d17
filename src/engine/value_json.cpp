/*
 * Turns a JSON value into the Value alternative that the field's TypeDesc calls for.
 * value_from_json chooses by kind and calls itself for list elements and call arguments, while
 * numbers pass through content_number and paths through object_at. A mismatch ends in bad(), which
 * throws. A resolver function left unset makes that lookup yield an empty reference after the form
 * has been checked.
 */
#include "engine/value_json.hpp"

#include <cmath>
#include <limits>
#include <stdexcept>

#include "engine/reflection.hpp"

namespace engine {

namespace {

using nlohmann::json;

// Marked noreturn so that a function with a result can end in a call to it, as value_from_json
// does.
[[noreturn]] void bad(const std::string& what) {
    throw std::runtime_error(what);
}

float number(const json& j) {
    return content_number(j);
}

// Both bounds are inclusive. Equal bounds shorten the message: 2 and 2 give "a list of 2 numbers",
// 3 and 4 give "a list of 3 to 4 numbers".
std::vector<float> numbers(const json& j, size_t min, size_t max) {
    if (!j.is_array() || j.size() < min || j.size() > max)
        bad("expected a list of " + std::to_string(min) +
            (min == max ? "" : " to " + std::to_string(max)) + " numbers");
    std::vector<float> out;
    for (auto& e : j) out.push_back(number(e));
    return out;
}

// nullptr comes back only when no object resolver is set; a path the resolver cannot find throws.
// Callers can therefore read nullptr as a check-only pass.
Object* object_at(const json& j, const JsonResolver& r) {
    if (!j.is_string()) bad("expected an object path");
    const std::string& path = j.get_ref<const std::string&>();
    if (path.empty() || path[0] != '/') bad("object path must start with '/': " + path);
    if (!r.object) return nullptr;
    Object* o = r.object(path);
    if (!o) bad("no object at " + path);
    return o;
}

}  // namespace

float content_number(const json& j) {
    if (!j.is_number()) bad("expected a number, found " + std::string(j.type_name()));
    const double d = j.get<double>();
    // Tested as a double, before narrowing: 1e39 does not fit a float, so a test after the cast
    // would come too late. The limit itself passes.
    if (!std::isfinite(d) || std::fabs(d) > kLargestContentNumber)
        bad("number out of range (" + j.dump() + "; content numbers are at most 1e6 either way)");
    return static_cast<float>(d);
}

namespace {

Value call_from_json(const json& j, const JsonResolver& r) {
    if (!j.is_object()) bad("expected {\"target\", \"type\", \"op\"}");
    // Unknown keys are refused so that a misspelt "arg" is named instead of being silently ignored
    // on an operation without parameters.
    for (auto& [key, v] : j.items())
        if (key != "target" && key != "type" && key != "op" && key != "arg")
            bad("unknown key in a call: " + key);
    if (!j.contains("target") || !j.contains("type") || !j.contains("op"))
        bad("a call needs \"target\", \"type\" and \"op\"");
    if (!j["type"].is_string() || !j["op"].is_string()) bad("call type and op must be strings");
    const std::string type = j["type"];
    const std::string op = j["op"];
    // Type, operation and argument are checked before the target is looked up, so a pass without
    // an object resolver still reports a wrong operation name.
    const TypeInfo* t = TypeRegistry::instance().find(type);
    if (!t) bad("unknown component type " + type);
    const OpInfo* o = t->op(op);
    if (!o) bad("no operation " + op + " on " + type);
    Call call;
    call.operation = op;
    if (j.contains("arg")) {
        if (o->params.size() != 1) bad(type + "." + op + " takes no argument");
        call.argument = value_from_json(j["arg"], o->params[0], r);
    } else if (!o->params.empty()) {
        bad(type + "." + op + " needs an argument");
    }
    // Without an object resolver the call is still returned, with its target reference empty.
    if (Object* target = object_at(j["target"], r)) {
        Component* found = nullptr;
        for (auto& c : target->components())
            if (c->type() == t) {
                found = c.get();
                break;
            }
        if (!found) bad("no " + type + " on " + j["target"].get<std::string>());
        call.target = found->ref<Component>();
    }
    return std::make_shared<const Call>(std::move(call));
}

}  // namespace

Value value_from_json(const json& j, const TypeDesc& type, const JsonResolver& r) {
    // Null is settled before the kinds are told apart. An empty list has to be written as [], yet
    // a list of references may hold null elements, since each comes through here again.
    if (j.is_null()) {
        switch (type.kind) {
            case Kind::Object:
            case Kind::Component:
            case Kind::Asset:
            case Kind::Call:
                return {};
            default:
                bad("null is only allowed for references");
        }
    }
    switch (type.kind) {
        case Kind::Bool:
            if (!j.is_boolean()) bad("expected true or false");
            return j.get<bool>();
        case Kind::Int: {
            if (!j.is_number_integer()) bad("expected an integer");
            // Read as 64 bits so that 2147483648 is refused instead of wrapping. A number written
            // 3.0 has already failed the integer test.
            auto v = j.get<int64_t>();
            if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max())
                bad("integer out of range");
            return static_cast<int32_t>(v);
        }
        case Kind::Float:
            return number(j);
        case Kind::String:
            if (!j.is_string()) bad("expected a string");
            return j.get<std::string>();
        case Kind::Enum: {
            if (!j.is_string()) bad("expected one of the enum's names");
            const std::string& name = j.get_ref<const std::string&>();
            // The stored number is the name's position: the third name gives 2.
            for (size_t i = 0; i < type.enum_names.size(); ++i)
                if (type.enum_names[i] == name) return static_cast<int32_t>(i);
            std::string all;
            for (auto& n : type.enum_names) all += (all.empty() ? "" : ", ") + n;
            bad("unknown name " + name + " (one of " + all + ")");
        }
        case Kind::Vec2: {
            auto n = numbers(j, 2, 2);
            return glm::vec2(n[0], n[1]);
        }
        case Kind::Vec3: {
            auto n = numbers(j, 3, 3);
            return glm::vec3(n[0], n[1], n[2]);
        }
        case Kind::Color: {
            auto n = numbers(j, 3, 4);
            // Three numbers mean an opaque color: [1, 0, 0] gets alpha 1.
            return Color{n[0], n[1], n[2], n.size() == 4 ? n[3] : 1.0f};
        }
        case Kind::Object: {
            Object* o = object_at(j, r);
            return o ? Value(o->ref()) : Value();
        }
        case Kind::Component: {
            Object* o = object_at(j, r);
            if (!o) return {};
            Component* c = type.find_component ? type.find_component(*o) : nullptr;
            if (!c)
                bad("the object at " + j.get<std::string>() +
                    " has no component of the field's type");
            return c->ref<Component>();
        }
        case Kind::Asset: {
            if (!j.is_string()) bad("expected the name of a " + type.type_name);
            if (!r.asset) return {};
            return r.asset(type.type_name, j.get<std::string>());
        }
        case Kind::Call:
            return call_from_json(j, r);
        case Kind::Array: {
            if (!j.is_array()) bad("expected a list");
            std::vector<Value> out;
            out.reserve(j.size());
            for (size_t i = 0; i < j.size(); ++i) {
                try {
                    out.push_back(value_from_json(j[i], *type.element, r));
                } catch (const std::runtime_error& e) {
                    // Each level of nesting puts its index in front, so a fault in a list of lists
                    // reads "[2]: [0]: expected a number, found string".
                    bad("[" + std::to_string(i) + "]: " + e.what());
                }
            }
            return out;
        }
        case Kind::None:
            break;
    }
    bad("field of a type content cannot set");
}

}  // namespace engine
