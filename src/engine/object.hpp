#pragma once
// A scene object: name, tag, own active flag, ordered children, transform and components.
// Objects are owned by their parent (roots by the world) and referred to through ObjectRef,
// which compares equal to none once the object is destroyed. Children are addressed by index:
// "child 1 of its child 0" is a contract between code and content.

#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/handle.hpp"
#include "engine/transform.hpp"

namespace engine {

class Component;
class World;

class Object : public std::enable_shared_from_this<Object> {
  public:
    Object(World& world, std::string name);
    ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::string& name() const { return name_; }
    void set_name(std::string name);
    const std::string& tag() const { return tag_; }
    void set_tag(std::string tag);

    bool active_self() const { return active_self_; }
    bool active_in_hierarchy() const { return active_in_hierarchy_; }
    // Activation runs awake and onEnable of the components that become active, inside this
    // call; deactivation runs onDisable and stops the routines of the objects it hides.
    // Setting the flag it already has does nothing.
    void set_active(bool active);

    Object* parent() const { return parent_; }
    size_t child_count() const { return children_.size(); }
    Object* child(size_t index) const;  // nullptr when out of range
    ObjectRef child_ref(size_t index) const;
    const std::vector<std::shared_ptr<Object>>& children() const { return children_; }
    // Moves this object under `parent` (nullptr: a root of the active scene), at the end of
    // the child list, keeping its local transform.
    void set_parent(Object* parent);
    Object* find_child(std::string_view name) const;  // direct child by name
    Object* root();

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    const std::vector<std::shared_ptr<Component>>& components() const { return components_; }
    template <class T>
    T* get_component() const;
    template <class T>
    T* get_component_in_children() const;  // this object first, then descendants, pre-order
    template <class T>
    T* get_component_in_parent() const;  // this object first, then ancestors
    template <class T>
    void get_components_in_children(std::vector<T*>& out) const;
    template <class T, class... Args>
    T& add_component(Args&&... args);
    // Takes ownership of a component made elsewhere (by the scene loader, through reflection).
    Component& add_component(std::shared_ptr<Component> component);

    ObjectRef ref() { return ObjectRef(shared_from_this(), this); }
    World& world() const { return world_; }

    // Lifecycle state, read by the world and the handles.
    bool live() const { return live_; }
    bool destroy_pending() const { return destroy_pending_; }
    bool destroyed() const { return destroyed_; }
    bool kept_across_loads() const { return kept_; }

    // Slash-separated names from the root, e.g. "/Canvas/ObjectiveDialog".
    std::string path() const;

  private:
    friend class World;
    World& world_;
    std::string name_;
    std::string tag_;
    bool active_self_ = true;
    bool active_in_hierarchy_ = true;
    bool live_ = false;  // false while a loader builds it: no lifecycle calls yet
    bool destroy_pending_ = false;
    bool destroyed_ = false;
    bool kept_ = false;
    Object* parent_ = nullptr;
    std::vector<std::shared_ptr<Object>> children_;
    std::vector<std::shared_ptr<Component>> components_;
    Transform transform_{*this};
};

}  // namespace engine

#include "engine/component.hpp"

namespace engine {

template <class T>
T* Object::get_component() const {
    for (auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed()) return t;
    return nullptr;
}

template <class T>
T* Object::get_component_in_children() const {
    if (T* t = get_component<T>()) return t;
    for (auto& child : children_)
        if (T* t = child->get_component_in_children<T>()) return t;
    return nullptr;
}

template <class T>
T* Object::get_component_in_parent() const {
    for (const Object* o = this; o; o = o->parent_)
        if (T* t = o->get_component<T>()) return t;
    return nullptr;
}

template <class T>
void Object::get_components_in_children(std::vector<T*>& out) const {
    for (auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed()) out.push_back(t);
    for (auto& child : children_) child->get_components_in_children<T>(out);
}

template <class T, class... Args>
T& Object::add_component(Args&&... args) {
    auto c = std::make_shared<T>(std::forward<Args>(args)...);
    T& ref = *c;
    add_component(std::shared_ptr<Component>(std::move(c)));
    return ref;
}

}  // namespace engine
