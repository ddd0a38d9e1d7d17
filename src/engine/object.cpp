/*
 * Edits an object's or component's own state and then tells the world, so the world's handlers
 * already see the new value. Setting a flag to the value it has ends before that call, while a
 * name or tag is reported even when equal.
 */
#include "engine/object.hpp"

#include "engine/world.hpp"

namespace engine {

Object::Object(World& world, std::string name) : world_(world), name_(std::move(name)) {}
Object::~Object() = default;

void Object::set_name(std::string name) {
    name_ = std::move(name);
    world_.on_renamed();
}

void Object::set_tag(std::string tag) {
    tag_ = std::move(tag);
    world_.on_tag_changed();
}

void Object::set_active(bool active) {
    if (destroyed_ || active_self_ == active) return;
    active_self_ = active;
    world_.on_set_active(*this, active);
}

Object* Object::child(size_t index) const {
    return index < children_.size() ? children_[index].get() : nullptr;
}

ObjectRef Object::child_ref(size_t index) const {
    Object* c = child(index);
    return c ? c->ref() : ObjectRef();
}

// Skips destroyed children that are still listed, whereas child(index) counts and returns them.
Object* Object::find_child(std::string_view name) const {
    for (auto& c : children_)
        if (c->name_ == name && !c->destroyed_) return c.get();
    return nullptr;
}

Object* Object::root() {
    Object* o = this;
    while (o->parent_) o = o->parent_;
    return o;
}

Component& Object::add_component(std::shared_ptr<Component> component) {
    // Taken before the move below, which leaves the pointer empty.
    Component& c = *component;
    components_.push_back(std::move(component));
    world_.on_component_added(*this, c);
    return c;
}

void Object::set_parent(Object* parent) {
    // Keeps the object alive while it changes owner, since the old parent's list may hold the only
    // other reference.
    std::shared_ptr<Object> self = shared_from_this();
    if (parent_ == parent) return;
    world_.attach_unborn(self, parent);  // detaches first, keeps live state
}

std::string Object::path() const {
    std::string p = parent_ ? parent_->path() : std::string();
    return p + "/" + name_;
}

Transform& Component::transform() const {
    return object_->transform();
}

// False too for a component not yet attached to an object.
bool Component::is_active_and_enabled() const {
    return object_ && enabled_ && !destroyed_ && object_->active_in_hierarchy() &&
           !object_->destroy_pending();
}

void Component::set_enabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (object_) object_->world().on_set_enabled(*this, enabled);
}

}  // namespace engine
