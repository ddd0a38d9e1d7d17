// Scene and prefab definitions built into objects.
// Needs: checked definitions (scene_reader.hpp), the world, the run's assets.
// Gives: unborn objects whose references resolve inside their scope (the scene, or one prefab
// expansion); a reference that resolves nowhere is a LoadError naming file, object path and
// field, and then nothing of the build remains.
// How: two passes over the tree: make the objects and components, then set the fields once
// every object of the tree exists.

#include "engine/scene_builder.hpp"

#include <map>
#include <sstream>

#include "engine/assets.hpp"
#include "engine/reflection.hpp"
#include "engine/runtime.hpp"
#include "engine/value_json.hpp"
#include "engine/world.hpp"

namespace engine {

namespace {

class Builder {
  public:
    Builder(World& world, Assets& assets) : world_(world), assets_(assets) {}

    // `parent_path` is the parent's path in the scene (empty for a root): the objects are built
    // under a holder, so their own path() would name it in messages.
    std::shared_ptr<Object> make(const ObjectDef& def, Object* parent,
                                 const std::string& parent_path = "") {
        const std::string path = parent_path + "/" + def.name;
        auto o = world_.create_unborn(def.name);
        for (auto& scope : def.scope_roots) scope_roots_[scope.get()] = o.get();
        o->set_tag(def.tag);
        o->set_active(def.active);
        o->transform().set_local_position(def.position);
        o->transform().set_local_euler_angles(def.rotation);
        o->transform().set_local_scale(def.scale);
        world_.attach_unborn(o, parent);
        for (auto& c : def.components) {
            auto made = c.type->create();
            made->set_enabled(c.enabled);
            Component& comp = o->add_component(made);
            pending_.push_back({&c, &comp, path});
        }
        for (auto& child : def.children) make(child, o.get(), path);
        return o;
    }

    void set_fields(const std::vector<Object*>& scene_roots) {
        JsonResolver r;
        r.asset = [this](std::string_view kind, const std::string& name) {
            return assets_.find(kind, name);
        };
        for (auto& p : pending_) {
            for (auto& f : p.def->fields) {
                r.object = [&](const std::string& path) -> Object* {
                    return resolve(path, f.scope ? scope_roots_[f.scope.get()] : nullptr,
                                   scene_roots);
                };
                try {
                    f.field->set(*p.component, value_from_json(f.value, f.field->type, r));
                } catch (const std::runtime_error& e) {
                    throw LoadError::at(f.file, p.path, p.def->type->name + "." + f.field->name,
                                        e.what());
                }
            }
        }
    }

  private:
    static Object* resolve(const std::string& path, Object* scope_root,
                           const std::vector<Object*>& scene_roots) {
        std::stringstream parts(path);
        std::string part;
        std::getline(parts, part, '/');  // the empty part before the leading slash
        Object* at = scope_root;
        bool first = true;
        while (std::getline(parts, part, '/')) {
            if (part.empty()) continue;
            if (!at && first) {
                for (Object* r : scene_roots)
                    if (r->name() == part) {
                        at = r;
                        break;
                    }
            } else {
                at = at ? at->find_child(part) : nullptr;
            }
            first = false;
            if (!at) return nullptr;
        }
        return at;
    }

    struct Pending {
        const ComponentDef* def;
        Component* component;
        std::string path;
    };
    World& world_;
    Assets& assets_;
    std::map<Scope*, Object*> scope_roots_;
    std::vector<Pending> pending_;
};

}  // namespace

std::vector<std::shared_ptr<Object>> build_scene(World& world, Assets& assets,
                                                 const SceneDef& scene) {
    // The new roots are built under a holder, so that nothing joins the active scene until
    // every reference resolved.
    auto holder = world.create_unborn("<loading>");
    Builder builder(world, assets);
    std::vector<std::shared_ptr<Object>> roots;
    std::vector<Object*> raw;
    for (auto& def : scene.roots) {
        roots.push_back(builder.make(def, holder.get()));
        raw.push_back(roots.back().get());
    }
    builder.set_fields(raw);
    for (auto& r : roots) world.detach_unborn(*r);
    return roots;
}

Object& instantiate(const Prefab& prefab, glm::vec3 position, glm::quat rotation, Object* parent) {
    Runtime& rt = runtime();
    auto holder = rt.world().create_unborn("<instantiating>");
    Builder builder(rt.world(), rt.assets());
    auto root = builder.make(*prefab.root, holder.get());
    builder.set_fields({});
    rt.world().attach_unborn(root, parent);
    root->transform().set_position(position);
    root->transform().set_rotation(rotation);
    rt.world().bring_to_life(*root);
    return *root;
}

}  // namespace engine
