#pragma once
// Reflection: every component type (and every class with only class-wide members) registers
// its name, its scene-settable fields, its public operations and its class-wide members, next
// to its class:
//
//   static const engine::Register<PickDropTrigger> registration("PickDropTrigger", [](auto& t) {
//       t.enum_field("type", &PickDropTrigger::type, {"PickUp", "DropOff"});
//       t.field("DropTarget", &PickDropTrigger::DropTarget);
//       t.op("Reached", &PickDropTrigger::Reached);
//   });
//
// The scene loader builds components from it, widgets call operations through it and the
// scenario runner reads, writes and calls with it. Class-wide members are snapshotted when they
// register and put back at the start of every run, so a run starts as a new process would.
//
// The rule for a newcomer: every class-wide (static) member of a class is registered next to
// that class, in its registration: a member scripts may read with t.static_member (or
// t.static_constant), any other class-wide state (a counter, a test hook) with
// t.reset_each_run. A class-wide member registered nowhere keeps its value from one run into
// the next, which no new process would.

#include <functional>
#include <map>
#include <span>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/component.hpp"
#include "engine/value.hpp"

namespace engine {

struct FieldInfo {
    std::string name;
    TypeDesc type;
    std::function<Value(const Component&)> get;
    std::function<void(Component&, const Value&)> set;  // Value already of `type`
    bool read_only = false;  // run-time state shown as text; set throws ValueTypeError
};

struct OpInfo {
    std::string name;
    std::vector<TypeDesc> params;
    TypeDesc result;                                                  // Kind::None for void
    std::function<Value(Component*, std::span<const Value>)> invoke;  // args of `params` types
    bool class_wide = false;  // invoke takes no component (nullptr); otherwise it needs one
};

struct StaticInfo {
    std::string name;
    TypeDesc type;
    std::function<Value()> get;
    std::function<void(const Value&)> set;
    std::function<void()> reset;  // back to the value it had at registration
};

struct TypeInfo {
    std::string name;
    std::type_index type = typeid(void);
    std::function<std::shared_ptr<Component>()> create;  // empty for class-wide-only classes
    std::vector<FieldInfo> fields;
    std::vector<OpInfo> ops;
    std::vector<StaticInfo> statics;
    std::vector<std::function<void()>> resets;  // class-wide state no script reads

    const FieldInfo* field(std::string_view n) const;
    const OpInfo* op(std::string_view n) const;
    // The operation of that name taking `arity` arguments (operations may share a name and
    // differ in their argument count); otherwise the first of that name.
    const OpInfo* op(std::string_view n, size_t arity) const;
    const StaticInfo* static_member(std::string_view n) const;
};

class TypeRegistry {
  public:
    static TypeRegistry& instance();
    TypeInfo& add(std::string name, std::type_index type);
    const TypeInfo* find(std::string_view name) const;
    const TypeInfo* find(std::type_index type) const;
    void reset_statics() const;
    const std::map<std::string, TypeInfo, std::less<>>& types() const { return by_name_; }

  private:
    std::map<std::string, TypeInfo, std::less<>> by_name_;
    std::map<std::type_index, TypeInfo*> by_type_;
};

// Thrown by conversions when a value does not fit the declared type (a programmer error in a
// binding, or a bad argument from outside that the caller turns into a message).
struct ValueTypeError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// --- how C++ field types map to values -------------------------------------------------------

template <class T, class = void>
struct FieldTraits;

template <>
struct FieldTraits<bool> {
    static TypeDesc desc() { return {Kind::Bool}; }
    static Value to(bool x) { return x; }
    static bool from(const Value& v);
};
template <>
struct FieldTraits<int32_t> {
    static TypeDesc desc() { return {Kind::Int}; }
    static Value to(int32_t x) { return x; }
    static int32_t from(const Value& v);
};
template <>
struct FieldTraits<float> {
    static TypeDesc desc() { return {Kind::Float}; }
    static Value to(float x) { return x; }
    static float from(const Value& v);
};
template <>
struct FieldTraits<std::string> {
    static TypeDesc desc() { return {Kind::String}; }
    static Value to(const std::string& x) { return x; }
    static std::string from(const Value& v);
};
template <>
struct FieldTraits<glm::vec2> {
    static TypeDesc desc() { return {Kind::Vec2}; }
    static Value to(glm::vec2 x) { return x; }
    static glm::vec2 from(const Value& v);
};
template <>
struct FieldTraits<glm::vec3> {
    static TypeDesc desc() { return {Kind::Vec3}; }
    static Value to(glm::vec3 x) { return x; }
    static glm::vec3 from(const Value& v);
};
template <>
struct FieldTraits<Color> {
    static TypeDesc desc() { return {Kind::Color}; }
    static Value to(Color x) { return x; }
    static Color from(const Value& v);
};
template <>
struct FieldTraits<ObjectRef> {
    static TypeDesc desc() { return {Kind::Object}; }
    static Value to(const ObjectRef& x) { return x; }
    static ObjectRef from(const Value& v);
};
template <>
struct FieldTraits<Call> {
    static TypeDesc desc() { return {Kind::Call}; }
    static Value to(const Call& x) { return std::make_shared<const Call>(x); }
    static Call from(const Value& v);
};

const TypeInfo* registered_type(std::type_index t);

template <class C>
struct FieldTraits<ComponentRef<C>> {
    static TypeDesc desc() {
        TypeDesc d{Kind::Component};
        d.type_name = typeid(C).name();  // replaced by the registered name on first lookup
        d.find_component = [](Object& o) -> Component* { return o.get_component<C>(); };
        return d;
    }
    static Value to(const ComponentRef<C>& x) {
        C* c = x.get();
        return c ? Value(c->template ref<Component>()) : Value(ComponentRef<Component>());
    }
    static ComponentRef<C> from(const Value& v) {
        if (v.empty()) return {};
        if (!v.is<ComponentRef<Component>>()) throw ValueTypeError("expected a component");
        Component* c = v.as<ComponentRef<Component>>().get();
        if (!c) return {};
        if (!dynamic_cast<C*>(c)) throw ValueTypeError("component of another type");
        return c->template ref<C>();
    }
};

template <class A>
struct FieldTraits<std::shared_ptr<A>, std::enable_if_t<std::is_base_of_v<Asset, A>>> {
    static TypeDesc desc() { return {Kind::Asset, A::kKind}; }
    static Value to(const std::shared_ptr<A>& x) { return std::shared_ptr<Asset>(x); }
    static std::shared_ptr<A> from(const Value& v) {
        if (v.empty()) return nullptr;
        if (!v.is<std::shared_ptr<Asset>>()) throw ValueTypeError("expected an asset");
        auto& a = v.as<std::shared_ptr<Asset>>();
        if (!a) return nullptr;
        auto t = std::dynamic_pointer_cast<A>(a);
        if (!t) throw ValueTypeError(std::string("expected a ") + A::kKind);
        return t;
    }
};

template <class E>
struct FieldTraits<E, std::enable_if_t<std::is_enum_v<E>>> {
    static TypeDesc desc() { return {Kind::Enum}; }
    static Value to(E x) { return static_cast<int32_t>(x); }
    static E from(const Value& v) { return static_cast<E>(FieldTraits<int32_t>::from(v)); }
};

template <class X>
struct FieldTraits<std::vector<X>> {
    static TypeDesc desc() {
        TypeDesc d{Kind::Array};
        d.element = std::make_shared<TypeDesc>(FieldTraits<X>::desc());
        return d;
    }
    static Value to(const std::vector<X>& xs) {
        std::vector<Value> out;
        out.reserve(xs.size());
        for (const auto& x : xs) out.push_back(FieldTraits<X>::to(x));
        return out;
    }
    static std::vector<X> from(const Value& v) {
        if (v.empty()) return {};
        if (!v.is<std::vector<Value>>()) throw ValueTypeError("expected a list");
        std::vector<X> out;
        for (const auto& e : v.as<std::vector<Value>>()) out.push_back(FieldTraits<X>::from(e));
        return out;
    }
};

template <class T>
using Traits = FieldTraits<std::remove_cvref_t<T>>;

// --- registration -----------------------------------------------------------------------------

template <class T>
class TypeBuilder {
  public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    template <class M>
    TypeBuilder& field(std::string name, M T::*member) {
        info_.fields.push_back({std::move(name), Traits<M>::desc(),
                                [member](const Component& c) {
                                    return Traits<M>::to(static_cast<const T&>(c).*member);
                                },
                                [member](Component& c, const Value& v) {
                                    static_cast<T&>(c).*member = Traits<M>::from(v);
                                }});
        return *this;
    }

    // Run-time state with no scene form (an SDK ad handle, a callback, a time span), read as
    // the text `text` makes of it; never written, never copied with the component.
    template <class M, class F>
    TypeBuilder& text_field(std::string name, M T::*member, F text) {
        info_.fields.push_back(
            {std::move(name), TypeDesc{Kind::String},
             [member, text](const Component& c) {
                 return Value(text(static_cast<const T&>(c).*member));
             },
             [](Component&, const Value&) { throw ValueTypeError("read only (run-time state)"); },
             true});
        return *this;
    }

    template <class E>
    TypeBuilder& enum_field(std::string name, E T::*member, std::vector<std::string> names) {
        field(std::move(name), member);
        info_.fields.back().type.enum_names = std::move(names);
        return *this;
    }

    template <class R, class... A>
    TypeBuilder& op(std::string name, R (T::*fn)(A...)) {
        info_.ops.push_back(make_op<R, A...>(std::move(name), [fn](Component* c, auto&&... a) {
            return (static_cast<T*>(c)->*fn)(std::forward<decltype(a)>(a)...);
        }));
        return *this;
    }
    template <class R, class... A>
    TypeBuilder& op(std::string name, R (T::*fn)(A...) const) {
        info_.ops.push_back(make_op<R, A...>(std::move(name), [fn](Component* c, auto&&... a) {
            return (static_cast<const T*>(c)->*fn)(std::forward<decltype(a)>(a)...);
        }));
        return *this;
    }
    template <class R, class... A>
    TypeBuilder& static_op(std::string name, R (*fn)(A...)) {
        info_.ops.push_back(make_op<R, A...>(std::move(name), [fn](Component*, auto&&... a) {
            return fn(std::forward<decltype(a)>(a)...);
        }));
        info_.ops.back().class_wide = true;
        return *this;
    }

    template <class M>
    TypeBuilder& static_member(std::string name, M* member) {
        M initial = *member;
        info_.statics.push_back({std::move(name), Traits<M>::desc(),
                                 [member] { return Traits<M>::to(*member); },
                                 [member](const Value& v) { *member = Traits<M>::from(v); },
                                 [member, initial] { *member = initial; }});
        return *this;
    }

    // Class-wide state that is no member a script reads (an id counter, a test hook): `reset`
    // puts it back at the start of every run, with the class-wide members.
    TypeBuilder& reset_each_run(std::function<void()> reset) {
        info_.resets.push_back(std::move(reset));
        return *this;
    }

    // A class-wide constant (a key name): read like any class-wide member, never written.
    template <class M>
    TypeBuilder& static_constant(std::string name, const M* member) {
        info_.statics.push_back({std::move(name), Traits<M>::desc(),
                                 [member] { return Traits<M>::to(*member); },
                                 [](const Value&) { throw ValueTypeError("a constant"); }, [] {}});
        return *this;
    }

  private:
    template <class R, class... A, class F>
    static OpInfo make_op(std::string name, F call) {
        OpInfo op{std::move(name), {Traits<A>::desc()...}, {}, {}, false};
        if constexpr (!std::is_void_v<R>) op.result = Traits<R>::desc();
        op.invoke = [call](Component* c, std::span<const Value> args) -> Value {
            if (args.size() != sizeof...(A)) throw ValueTypeError("wrong number of arguments");
            return invoke_with<R, A...>(call, c, args, std::index_sequence_for<A...>{});
        };
        return op;
    }
    template <class R, class... A, class F, size_t... I>
    static Value invoke_with(F& call, Component* c, std::span<const Value> args,
                             std::index_sequence<I...>) {
        if constexpr (std::is_void_v<R>) {
            call(c, Traits<A>::from(args[I])...);
            return {};
        } else {
            return Traits<R>::to(call(c, Traits<A>::from(args[I])...));
        }
    }
    TypeInfo& info_;
};

template <class T>
struct Register {
    Register(std::string name, void (*describe)(TypeBuilder<T>&)) {
        TypeInfo& info = TypeRegistry::instance().add(std::move(name), typeid(T));
        if constexpr (std::is_base_of_v<Component, T> && std::is_default_constructible_v<T> &&
                      !std::is_abstract_v<T>)
            info.create = [] { return std::shared_ptr<Component>(std::make_shared<T>()); };
        TypeBuilder<T> builder(info);
        describe(builder);
    }
};

// The registered name of a component's type ("?" when unregistered).
const std::string& type_name(const Component& c);

}  // namespace engine
