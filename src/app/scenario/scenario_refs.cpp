/*
 * Turns the text of a script reference into a Target by reading it once from left to right. A base
 * is looked up in the live world by path, tag or component type, and each #N or .FIELD step after
 * it replaces the Target with what the step leads to. The helpers share one read position, so each
 * must leave it just past what it consumed. Malformed text and unknown types or fields throw
 * BadReference, while a lookup that finds nothing gives an empty Target that later steps pass
 * along. Lookups go through runtime(), so a game has to be running.
 */
#include "app/scenario/scenario_refs.hpp"

#include "app/scenario/value_text.hpp"
#include "engine/number_format.hpp"
#include "engine/reflection.hpp"
#include "engine/runtime.hpp"
#include "engine/tree_walk.hpp"

namespace scenario {

using namespace engine;

// A Target that holds only text has neither pointer and answers null.
Object* Target::as_object() const {
    return component ? &component->object() : object;
}

namespace {

// These characters end a name, so an object called Item.2 cannot be spelt in a path.
bool is_name_char(char c) {
    return c != '.' && c != '#' && c != '/' && c != '[' && c != '{';
}

// Precondition: names is not empty, because visit reads names[matched] before it compares any
// count. The walk goes on after a dead end, so /A/B can still be found under a second A when the
// first has no B.
Object* find_path(const std::vector<std::string>& names) {
    // The state handed down: how many of the names the objects above have matched.
    Object* hit = nullptr;
    auto visit = [&](Object& o, size_t& matched) {
        if (o.destroyed() || o.name() != names[matched]) return Walk::Skip;
        if (++matched < names.size()) return Walk::Into;
        hit = &o;
        return Walk::Stop;
    };
    for (Object* root : runtime().world().roots())
        if (walk_tree(*root, size_t{0}, visit)) break;
    return hit;
}

// Compares the exact TypeInfo, so a component of a derived type is not listed. Nothing here drops
// inactive objects, so their components count in TYPE[N] too.
std::vector<Component*> components_of(const TypeInfo& type) {
    std::vector<Component*> out;
    runtime().world().for_each_object([&](Object& o) {
        if (o.destroy_pending()) return;
        for (auto& c : o.components())
            if (!c->destroyed() && c->type() == &type) out.push_back(c.get());
    });
    return out;
}

// Compares as text, so a filter value must be written just as value_text prints the field; a
// number in another notation does not match.
bool matches(Component& c, const std::vector<std::pair<std::string, std::string>>& filters) {
    for (auto& [field, want] : filters) {
        const FieldInfo* f = c.type()->field(field);
        if (!f) throw BadReference("no field " + field + " on " + c.type()->name);
        if (value_text(f->get(c), f->type) != want) return false;
    }
    return true;
}

// Falls back to the first inactive entry, so a null answer means that the list was empty.
Component* prefer_active(const std::vector<Component*>& list) {
    for (Component* c : list)
        if (c->object().active_in_hierarchy()) return c;
    return list.empty() ? nullptr : list.front();
}

class Parser {
  public:
    explicit Parser(const std::string& s) : s_(s) {}

    // For Shop.items[2]#0, base() reads Shop, the '.' step reads items and its [2] in follow(),
    // and the '#' step takes child 0 of the result.
    Target parse() {
        Target t = base();
        while (pos_ < s_.size()) {
            char c = s_[pos_++];
            if (c == '#') {
                int n = number();
                Object* o = t.as_object();
                // A null object gives an empty Target instead of an error, so the rest of the text
                // is still read and checked for syntax.
                t = Target{o ? o->child(n) : nullptr, nullptr, std::nullopt};
            } else if (c == '.') {
                t = follow(t, name());
            } else {
                throw BadReference("unexpected '" + std::string(1, c) + "' in " + s_);
            }
        }
        return t;
    }

  private:
    Target base() {
        if (s_.rfind("/", 0) == 0) {
            std::vector<std::string> names;
            while (pos_ < s_.size() && s_[pos_] == '/') {
                ++pos_;
                size_t start = pos_;
                while (pos_ < s_.size() && is_name_char(s_[pos_])) ++pos_;
                // /Root/Child gives Root and Child. A slash at the end adds an empty last name,
                // which is then matched like the others.
                names.push_back(s_.substr(start, pos_ - start));
            }
            if (names.empty() || names[0].empty()) throw BadReference("empty path in " + s_);
            return Target{find_path(names), nullptr, std::nullopt};
        }
        if (s_.rfind("tag:", 0) == 0) {
            pos_ = 4;
            std::string tag = name();
            return Target{runtime().world().find_with_tag(tag), nullptr, std::nullopt};
        }
        std::string type_name = name();
        const TypeInfo* type = TypeRegistry::instance().find(type_name);
        if (!type) throw BadReference("unknown component type " + type_name);
        auto list = components_of(*type);
        if (pos_ < s_.size() && s_[pos_] == '[') {
            ++pos_;
            int n = number();
            expect(']');
            // N counts active and inactive components alike, unlike the other two forms. An N past
            // the end names nothing and is no error.
            return Target{nullptr, n < static_cast<int>(list.size()) ? list[n] : nullptr,
                          std::nullopt};
        }
        if (pos_ < s_.size() && s_[pos_] == '{') {
            ++pos_;
            // The first '}' closes the filter, so a value cannot contain one, nor a comma; dots,
            // slashes and brackets are fine inside.
            size_t close = s_.find('}', pos_);
            if (close == std::string::npos) throw BadReference("missing '}' in " + s_);
            std::vector<std::pair<std::string, std::string>> filters;
            std::string body = s_.substr(pos_, close - pos_);
            pos_ = close + 1;
            size_t at = 0;
            // With <= an empty last part is still looked at, so {} and {A=1,} are refused for
            // lacking '='. For A=1,B=2 the comma is at 3 and the second part starts at 4.
            while (at <= body.size()) {
                size_t comma = body.find(',', at);
                std::string part =
                    body.substr(at, comma == std::string::npos ? std::string::npos : comma - at);
                // Only the first '=' splits, so the value may contain more of them.
                size_t eq = part.find('=');
                if (eq == std::string::npos) throw BadReference("filter without '=' in " + s_);
                filters.emplace_back(part.substr(0, eq), part.substr(eq + 1));
                if (comma == std::string::npos) break;
                at = comma + 1;
            }
            std::vector<Component*> hits;
            for (Component* c : list)
                if (matches(*c, filters)) hits.push_back(c);
            return Target{nullptr, prefer_active(hits), std::nullopt};
        }
        return Target{nullptr, prefer_active(list), std::nullopt};
    }

    Target follow(const Target& from, const std::string& field_name) {
        std::optional<int> index;
        // The index is consumed before the source is examined, so the position is past ']' even
        // when an empty Target is returned below.
        if (pos_ < s_.size() && s_[pos_] == '[') {
            ++pos_;
            index = number();
            expect(']');
        }
        Component* c = from.component;
        if (!c) {
            if (!from.found()) return {};
            throw BadReference("a field (" + field_name +
                               ") is read from a component, not an object");
        }
        const FieldInfo* f = c->type()->field(field_name);
        if (!f) throw BadReference("no field " + field_name + " on " + c->type()->name);
        Value v = f->get(*c);
        if (index) {
            if (!v.is<std::vector<Value>>()) throw BadReference(field_name + " is not a list");
            auto& list = v.as<std::vector<Value>>();
            if (*index >= static_cast<int>(list.size())) return {};
            // Copied out first, because list refers to the vector held in v and assigning to v
            // replaces that vector.
            Value e = list[*index];
            v = e;
        }
        // A plain string field answers text as well, not just an item of a list.
        if (v.is<std::string>()) return Target{nullptr, nullptr, v.as<std::string>()};
        if (v.is<ObjectRef>()) return Target{v.as<ObjectRef>().get(), nullptr, std::nullopt};
        if (v.is<ComponentRef<Component>>())
            return Target{nullptr, v.as<ComponentRef<Component>>().get(), std::nullopt};
        if (v.empty()) return {};
        throw BadReference(field_name + " is not a reference");
    }

    std::string name() {
        size_t start = pos_;
        while (pos_ < s_.size() && is_name_char(s_[pos_])) ++pos_;
        if (pos_ == start) throw BadReference("a name is missing in " + s_);
        return s_.substr(start, pos_ - start);
    }
    // Only digits are collected, so a minus sign leaves nothing to parse and counts as a missing
    // number. Callers rely on this when they check an index against the upper bound only.
    int number() {
        size_t start = pos_;
        while (pos_ < s_.size() && isdigit(static_cast<unsigned char>(s_[pos_]))) ++pos_;
        auto n = parse_int32(s_.substr(start, pos_ - start));
        if (!n) throw BadReference("a number is missing in " + s_);
        return *n;
    }
    void expect(char c) {
        if (pos_ >= s_.size() || s_[pos_] != c)
            throw BadReference("expected '" + std::string(1, c) + "' in " + s_);
        ++pos_;
    }

    // A reference, not a copy: the string must outlive the parser, as it does within resolve_ref.
    const std::string& s_;
    size_t pos_ = 0;
};

}  // namespace

Target resolve_ref(const std::string& ref) {
    if (ref.empty()) throw BadReference("empty reference");
    return Parser(ref).parse();
}

}  // namespace scenario
