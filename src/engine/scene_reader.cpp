// Scene and prefab files read into checked definitions.
// Needs: the type registry (components and their fields), the run's assets.
// Gives: definitions in which every component type and field is known and every value of its
// field's type (unknown component, unknown field, wrong value type, malformed file: a LoadError
// naming file, object path and field).
// How: a recursive reader with a depth limit; a prefab expands into a copy of its definition
// with a fresh scope, so that its references resolve inside the copy.

#include "engine/scene_reader.hpp"

#include <algorithm>
#include <map>
#include <sstream>

#include "engine/assets.hpp"
#include "engine/file_text.hpp"
#include "engine/reflection.hpp"
#include "engine/tree_walk.hpp"
#include "engine/value_json.hpp"

namespace engine {

LoadError LoadError::at(const std::string& file, const std::string& path, const std::string& field,
                        const std::string& reason) {
    std::string s = file + ": " + (path.empty() ? "/" : path);
    if (!field.empty()) s += ": " + field;
    return LoadError(s + ": " + reason);
}

namespace {

using nlohmann::json;
constexpr int kMaxDepth = 64;  // levels of objects below a root, prefab expansions included
// Objects one scene or prefab file may expand to, its prefabs' objects included: a scene of
// hundreds of thousands loads, prefabs that each include the one before twice do not grow to
// gigabytes before they are refused.
constexpr size_t kMaxObjects = 500'000;
// Objects copied out of prefab instances in one load, the prefab files read on the way
// included: however the includes nest (each file including the next, or one prefab many times),
// copying stays in proportion to this budget, not to the depth times the size.
constexpr size_t kMaxCopiedObjects = 100'000;

[[noreturn]] void fail(const std::string& file, const std::string& path, const std::string& field,
                       const std::string& reason) {
    throw LoadError::at(file, path, field, reason);
}

// Arrays and objects nested in a file, counted while parsing, so that a hostile file is refused
// before a deep tree exists for any recursive code to walk. An object nests two levels per
// child (the object and its "children" list) and its fields a few more.
constexpr int kMaxJsonDepth = 4 * kMaxDepth;

// A first pass over the text that only counts nesting (the library's callback parser costs
// time quadratic in the length of a list, so it is not used). Linear in the text.
class NestingCheck : public json::json_sax_t {
  public:
    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override { return enter(); }
    bool key(string_t&) override { return true; }
    bool end_object() override { return leave(); }
    bool start_array(std::size_t) override { return enter(); }
    bool end_array() override { return leave(); }
    bool parse_error(std::size_t, const std::string&, const json::exception& e) override {
        error = std::string("malformed file: ") + e.what();
        return false;
    }

    std::string error;  // empty when the text is well formed and not too deep

  private:
    bool enter() {
        if (++depth_ <= kMaxJsonDepth) return true;
        error = "malformed file: nested deeper than " + std::to_string(kMaxJsonDepth) + " levels";
        return false;
    }
    bool leave() {
        --depth_;
        return true;
    }
    int depth_ = 0;
};

json parse_json(std::string_view text, const std::string& file) {
    NestingCheck check;
    json::sax_parse(text.begin(), text.end(), &check);
    if (!check.error.empty()) fail(file, "", "", check.error);
    try {
        return json::parse(text.begin(), text.end());
    } catch (const json::exception& e) {
        fail(file, "", "", std::string("malformed file: ") + e.what());
    }
}

json read_json(const std::filesystem::path& path, const std::string& label) {
    return parse_json(read_file<LoadError>(path, label), label);
}

glm::vec3 vec3_of(const json& j, const std::string& file, const std::string& path,
                  const char* key) {
    if (!j.is_array() || j.size() != 3) fail(file, path, key, "expected [x, y, z]");
    glm::vec3 v;
    for (int i = 0; i < 3; ++i) {
        if (!j[i].is_number()) fail(file, path, key, "expected [x, y, z]");
        try {
            v[i] = content_number(j[i]);
        } catch (const std::runtime_error& e) {
            fail(file, path, key, e.what());
        }
    }
    return v;
}

class Reader {
  public:
    Reader(Assets& assets, std::string file) : assets_(assets), file_(std::move(file)) {
        if (!assets_.reading_prefab()) assets_.copied_in_load() = 0;
    }

    ObjectDef object(const json& j, const std::string& parent_path, int depth,
                     const std::shared_ptr<Scope>& scope) {
        if (depth > kMaxDepth)
            fail(file_, parent_path, "", "objects nested deeper than " + std::to_string(kMaxDepth));
        if (!j.is_object()) fail(file_, parent_path, "", "an object must be a JSON object");
        if (j.contains("name") && !j["name"].is_string())
            fail(file_, parent_path, "name", "expected a string");
        std::string name = j.value("name", std::string());
        std::string path = parent_path + "/" + name;

        ObjectDef def;
        if (j.contains("prefab")) {
            if (!j["prefab"].is_string()) fail(file_, path, "prefab", "expected a file name");
            def = expand_prefab(j["prefab"].get<std::string>(), path, depth);
            if (!name.empty()) def.name = name;
            if (name.empty()) path = parent_path + "/" + def.name;
        } else {
            count_objects(1, path);
            def.name = name;
            def.file = file_;
        }
        for (auto& [key, v] : j.items()) {
            if (key == "name" || key == "prefab" || key == "components" || key == "children" ||
                key == "overrides")
                continue;
            if (key == "tag") {
                if (!v.is_string()) fail(file_, path, key, "expected a string");
                def.tag = v;
            } else if (key == "active") {
                if (!v.is_boolean()) fail(file_, path, key, "expected true or false");
                def.active = v;
            } else if (key == "position") {
                def.position = vec3_of(v, file_, path, "position");
            } else if (key == "rotation") {
                def.rotation = vec3_of(v, file_, path, "rotation");
            } else if (key == "scale") {
                def.scale = vec3_of(v, file_, path, "scale");
            } else {
                fail(file_, path, key, "unknown key");
            }
        }
        if (j.contains("overrides")) apply_overrides(def, j["overrides"], path, scope);
        if (j.contains("components")) {
            const json& list = j["components"];
            if (!list.is_array()) fail(file_, path, "components", "expected a list");
            for (auto& c : list) def.components.push_back(component(c, path, scope));
        }
        if (j.contains("children")) {
            const json& list = j["children"];
            if (!list.is_array()) fail(file_, path, "children", "expected a list");
            for (auto& c : list) def.children.push_back(object(c, path, depth + 1, scope));
        }
        def.height = 1;
        def.objects = 1;
        for (const auto& c : def.children) {
            def.height = std::max(def.height, c.height + 1);
            def.objects += c.objects;
        }
        return def;
    }

  private:
    ComponentDef component(const json& j, const std::string& path,
                           const std::shared_ptr<Scope>& scope) {
        if (!j.is_object() || !j.contains("type") || !j["type"].is_string())
            fail(file_, path, "components", "each component needs a \"type\"");
        const std::string type = j["type"];
        ComponentDef def;
        def.type = TypeRegistry::instance().find(type);
        if (!def.type || !def.type->create)
            fail(file_, path, type, "unknown component type " + type);
        for (auto& [key, v] : j.items()) {
            if (key == "type") continue;
            if (key == "fields") {  // for fields whose names are "type", "enabled" or "fields"
                if (!v.is_object()) fail(file_, path, type + ".fields", "expected an object");
                for (auto& [name, value] : v.items()) set_field(def, name, value, path, scope);
                continue;
            }
            if (key == "enabled") {
                if (!v.is_boolean()) fail(file_, path, type + ".enabled", "expected true or false");
                def.enabled = v;
                continue;
            }
            set_field(def, key, v, path, scope);
        }
        return def;
    }

    void set_field(ComponentDef& def, const std::string& key, const json& v,
                   const std::string& path, const std::shared_ptr<Scope>& scope) {
        const std::string label = def.type->name + "." + key;
        const FieldInfo* f = def.type->field(key);
        if (!f) fail(file_, path, label, "unknown field");
        try {  // check the value now; references are resolved when built
            JsonResolver check;
            check.asset = [this](std::string_view kind, const std::string& name) {
                return assets_.find(kind, name);
            };
            value_from_json(v, f->type, check);
        } catch (const LoadError& e) {
            fail(file_, path, label, e.what());
        } catch (const std::runtime_error& e) {
            fail(file_, path, label, e.what());
        }
        std::erase_if(def.fields, [f](const FieldDef& d) { return d.field == f; });
        def.fields.push_back({f, v, scope, file_});
    }

    // Before anything is copied: the expansion must fit under the depth and object limits and
    // the load's copy budget. Each include copies the prefab's expanded tree once.
    ObjectDef expand_prefab(const std::string& prefab_file, const std::string& path, int depth) {
        std::shared_ptr<Prefab> prefab;
        try {
            prefab = assets_.prefab(prefab_file);
        } catch (const LoadError& e) {
            fail(file_, path, "prefab", e.what());
        }
        if (depth + prefab->root->height - 1 > kMaxDepth)
            fail(file_, path, "prefab",
                 prefab_file + " makes objects nested deeper than " + std::to_string(kMaxDepth));
        count_objects(prefab->root->objects, path);
        size_t& copied = assets_.copied_in_load();
        copied += prefab->root->objects;
        if (copied > kMaxCopiedObjects)
            fail(file_, path, "prefab",
                 prefab_file + ": prefab instances copy more than " +
                     std::to_string(kMaxCopiedObjects) + " objects in one load");
        ObjectDef copy = *prefab->root;
        renew_scopes(copy);
        return copy;
    }

    // A copy of a prefab gets scopes of its own, so its references resolve inside the copy.
    static void renew_scopes(ObjectDef& def) {
        std::map<Scope*, std::shared_ptr<Scope>> renamed;
        auto renew = [&renamed](std::shared_ptr<Scope>& scope) {
            if (!scope) return;
            auto& n = renamed[scope.get()];
            if (!n) n = std::make_shared<Scope>();
            scope = n;
        };
        walk_tree(def, [&](ObjectDef& d) {
            for (auto& s : d.scope_roots) renew(s);
            for (auto& c : d.components)
                for (auto& f : c.fields) renew(f.scope);
        });
    }

    void apply_overrides(ObjectDef& def, const json& overrides, const std::string& path,
                         const std::shared_ptr<Scope>& scope) {
        if (!overrides.is_object()) fail(file_, path, "overrides", "expected an object");
        for (auto& [key, fields] : overrides.items()) {
            auto colon = key.rfind(':');
            if (colon == std::string::npos)
                fail(file_, path, "overrides", "key must be \"child/path:Type\": " + key);
            std::string rel = key.substr(0, colon), type = key.substr(colon + 1);
            ObjectDef* target = &def;
            std::string target_path = path;
            std::stringstream parts(rel);
            std::string part;
            while (std::getline(parts, part, '/')) {
                if (part.empty()) continue;
                target_path += "/" + part;
                ObjectDef* next = nullptr;
                for (auto& c : target->children)
                    if (c.name == part) {
                        next = &c;
                        break;
                    }
                if (!next) fail(file_, target_path, "overrides", "no such child in the prefab");
                target = next;
            }
            ComponentDef* comp = nullptr;
            for (auto& c : target->components)
                if (c.type->name == type) {
                    comp = &c;
                    break;
                }
            if (!comp) fail(file_, target_path, type, "no such component to override");
            if (!fields.is_object()) fail(file_, target_path, type, "expected an object of fields");
            for (auto& [fname, v] : fields.items()) {
                if (fname == "enabled") {
                    if (!v.is_boolean())
                        fail(file_, target_path, type + ".enabled", "expected true or false");
                    comp->enabled = v;
                    continue;
                }
                set_field(*comp, fname, v, target_path, scope);
            }
        }
    }

    void count_objects(size_t n, const std::string& path) {
        objects_ += n;
        if (objects_ > kMaxObjects)
            fail(file_, path, "",
                 "more than " + std::to_string(kMaxObjects) + " objects, prefabs included");
    }

    Assets& assets_;
    std::string file_;
    size_t objects_ = 0;  // read so far from this file, its prefabs' expansions included
};

}  // namespace

SceneDef parse_scene_text(std::string_view text, const std::string& label, Assets& assets) {
    json j = parse_json(text, label);
    if (!j.is_object()) fail(label, "", "", "a scene file holds a JSON object");
    SceneDef scene;
    scene.file = label;
    for (auto& [key, v] : j.items())
        if (key != "name" && key != "objects") fail(label, "", key, "unknown key");
    if (!j.contains("name") || !j["name"].is_string())
        fail(label, "", "name", "expected the scene's name");
    scene.name = j["name"];
    if (!j.contains("objects") || !j["objects"].is_array())
        fail(label, "", "objects", "expected a list");
    Reader reader(assets, label);
    for (auto& o : j["objects"]) scene.roots.push_back(reader.object(o, "", 0, nullptr));
    return scene;
}

SceneDef read_scene_file(const std::filesystem::path& file, Assets& assets) {
    std::string label = assets.label_of(file);
    return parse_scene_text(read_file<LoadError>(file, label), label, assets);
}

ObjectDef read_prefab_file(const std::filesystem::path& file, Assets& assets) {
    std::string label = assets.label_of(file);
    json j = read_json(file, label);
    auto scope = std::make_shared<Scope>();
    Reader reader(assets, label);
    ObjectDef def = reader.object(j, "", 0, scope);
    def.scope_roots.push_back(scope);
    return def;
}

}  // namespace engine
