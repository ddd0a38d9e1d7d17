#pragma once
// The live object trees of one run: the active scene's roots and the roots kept across scene
// loads. It drives the lifecycle (awake/onEnable at activation, start before the first update,
// onDisable/onDestroy at deactivation and destruction) and keeps the per-frame component list.

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/object.hpp"

namespace engine {

class Scheduler;
struct TypeInfo;
const TypeInfo* registered_type(std::type_index t);  // engine/reflection.hpp

class World {
  public:
    explicit World(Scheduler& scheduler);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // A new active root object of the active scene; live at once (its components get awake
    // and onEnable as they are added).
    Object& create_object(std::string name, Object* parent = nullptr);
    // An object for a loader to fill in: no lifecycle calls until bring_to_life.
    std::shared_ptr<Object> create_unborn(std::string name);
    void attach_unborn(std::shared_ptr<Object> object, Object* parent);
    // Takes an unborn object out of its parent (a loader's holder), attached nowhere.
    void detach_unborn(Object& object) { detach(object); }
    // Makes a loaded tree live: awake and onEnable of every active component, root first.
    void bring_to_life(Object& root);

    // Marks the object and its subtree for destruction at the end of the frame; their
    // routines stop now. Destroying what is already marked, or none, does nothing.
    void destroy(Object* object);
    void destroy(Component* component);
    // Keeps a root object (and its subtree) when the next scene loads.
    void keep_across_loads(Object& root);

    // Copy of an object tree: fields are copied through reflection, references into the copied
    // tree point at the copy. The copy is a root of the active scene (or a child of `parent`)
    // and its active components get awake and onEnable inside this call.
    Object& instantiate(const Object& original, glm::vec3 position, glm::quat rotation,
                        Object* parent = nullptr);

    const std::vector<std::shared_ptr<Object>>& scene_roots() const { return scene_roots_; }
    const std::vector<std::shared_ptr<Object>>& kept_roots() const { return kept_roots_; }
    // Every root of every loaded scene, active scene first.
    std::vector<Object*> roots() const;

    // The first active object with this tag, in hierarchy order; nullptr when none. Answered
    // from the last search for that tag while revision() has not moved.
    Object* find_with_tag(std::string_view tag) const;
    // Calls fn for every live object, pre-order, active scene first.
    void for_each_object(const std::function<void(Object&)>& fn) const;
    // On every object for_each_object visits, in its order, the first component whose
    // registered type is `type` itself (a derived class is a type of its own), whether or not
    // the object is active or marked for destruction: what get_component of that class finds
    // on each object. The list is made by one walk of the trees for every type asked for since,
    // the first time it is asked for after shape_revision() moved, and is kept until it moves
    // again; a caller may keep what it read from it while shape_revision() stays, and must not
    // change the trees while iterating it.
    const std::vector<Component*>& components_of_type(const TypeInfo* type) const;
    // The same for a registered class T; each element is a T.
    template <class T>
    const std::vector<Component*>& components_of() const {
        static const TypeInfo* const type = registered_type(typeid(T));
        return components_of_type(type);
    }

    // Frame phases (called by the frame loop).
    void run_start_phase();
    void run_update_phase();
    void run_fixed_update_phase();
    void end_of_frame();  // destroys what was marked
    // Destroys every root of the active scene (not the kept ones), as a scene load does.
    void unload_scene();
    void destroy_everything();  // end of a run

    // Lifecycle plumbing used by Object and Component.
    void on_component_added(Object& object, Component& component);
    void on_set_active(Object& object, bool active);
    void on_set_enabled(Component& component, bool enabled);
    void on_reparent() { note_change(); }
    void on_tag_changed() { ++revision_; }
    void on_renamed() {
        ++revision_;
        ++shape_revision_;
    }

    // Counts changes to the object trees that lookups depend on: objects made, moved between
    // parents, activated, deactivated, renamed, tagged or marked for destruction; components
    // added, enabled, disabled or removed. What was found by searching the trees stays true while
    // it reads the same (transforms and component fields are not counted).
    uint64_t revision() const { return revision_; }
    // Counts the changes of what the trees hold and where: objects made, attached, moved between
    // parents, renamed or kept across loads, objects and components gone at the end of their
    // frame; components added. Not activation, enabling, tags or marks for destruction: what is
    // found by a walk that reads none of those (paths of names, get_component, parents and
    // children) stays true, and its pointers valid, while this reads the same. It never moves
    // without revision().
    uint64_t shape_revision() const { return shape_revision_; }
    Scheduler& scheduler() { return scheduler_; }

  private:
    void set_hierarchy_flags(Object& o, bool parent_active, std::vector<Object*>& changed);
    void activate_component(Component& c);
    void disable_component(Component& c);
    void finish_destroy(Object& o, bool run_hooks);
    void detach(Object& o);
    void refresh_phase_lists();
    void note_change() {
        list_dirty_ = true;
        ++revision_;
        ++shape_revision_;
    }

    Scheduler& scheduler_;
    std::vector<std::shared_ptr<Object>> scene_roots_;
    std::vector<std::shared_ptr<Object>> kept_roots_;
    std::vector<std::weak_ptr<Component>> pending_start_;
    std::vector<std::shared_ptr<Object>> pending_destroy_;
    std::vector<std::shared_ptr<Component>> pending_component_destroy_;
    // The components each phase calls, in hierarchy order: every one but those found to have
    // Component's own empty update() (or fixedUpdate()). Made again by a walk when the trees
    // change; a component newly found empty is only taken out, without a walk.
    std::vector<Component*> update_list_;
    std::vector<Component*> fixed_list_;
    bool list_dirty_ = true;
    bool list_trim_ = false;  // a component in a list turned out empty
    int iterating_ = 0;       // > 0 while a phase walks its list
    uint64_t revision_ = 0;
    uint64_t shape_revision_ = 0;
    // Recent tag searches; `found` is valid while `revision` equals revision_ (a destruction
    // moves it before the object goes).
    struct TagLookup {
        std::string tag;
        Object* found;
        uint64_t revision;
    };
    static constexpr size_t kTagLookups = 8;
    mutable std::vector<TagLookup> tag_lookups_;
    // The lists components_of_type gave, all valid while `type_lists_revision_` equals
    // shape_revision_ (a deque: a list added later leaves the others where they are).
    struct TypeList {
        const TypeInfo* type;
        std::vector<Component*> found;
    };
    void fill_type_lists(size_t from) const;
    mutable std::deque<TypeList> type_lists_;
    mutable uint64_t type_lists_revision_ = 0;
};

}  // namespace engine
