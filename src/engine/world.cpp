/*
 * Holds the object trees and takes components through their lifecycle: activation calls awake and
 * onEnable and queues start, the frame phases call start, update and fixedUpdate, and end_of_frame
 * carries out the destructions asked for earlier. Flags on objects and components record how far
 * each has got, which keeps hooks from running twice. Two counters, revision_ and shape_revision_,
 * tell the tag lookups and type lists when they are out of date. Hooks may change the world while
 * it is being walked, so many loops work on copied or moved lists or read sizes and flags again at
 * each step.
 */
#include "engine/world.hpp"

#include <algorithm>
#include <map>

#include "engine/reflection.hpp"
#include "engine/scheduler.hpp"
#include "engine/tree_walk.hpp"

namespace engine {

World::World(Scheduler& scheduler) : scheduler_(scheduler) {}

World::~World() {
    // Hooks and scheduler calls still run from here, so the scheduler, held by reference, must
    // outlive the world.
    destroy_everything();
}

void Component::start_routine(Routine routine) {
    assert(object_ && "a routine needs a component on an object");
    object_->world().scheduler().start(*this, std::move(routine));
}

void Component::stop_all_routines() {
    if (object_) object_->world().scheduler().stop_owned_by(this);
}

// --- creation --------------------------------------------------------------------------------

std::shared_ptr<Object> World::create_unborn(std::string name) {
    return std::make_shared<Object>(*this, std::move(name));
}

// The caller must hold a shared_ptr to the object: the list dropped here may own the last other
// one, and o is still written to afterwards.
void World::detach(Object& o) {
    auto drop = [&o](std::vector<std::shared_ptr<Object>>& list) {
        std::erase_if(list, [&o](const std::shared_ptr<Object>& p) { return p.get() == &o; });
    };
    if (o.parent_)
        drop(o.parent_->children_);
    else {
        // An object without a parent may be in either root list, or in neither if it was never
        // attached; then nothing is removed.
        drop(scene_roots_);
        drop(kept_roots_);
    }
    o.parent_ = nullptr;
    o.transform_.parent_changed();
    note_change();
}

void World::attach_unborn(std::shared_ptr<Object> object, Object* parent) {
    Object& o = *object;
    // Read before set_hierarchy_flags overwrites it; it tells below whether the changed objects
    // were switched on or off.
    const bool was_active = o.active_in_hierarchy_;
    detach(o);
    o.parent_ = parent;
    o.transform_.parent_changed();
    if (parent)
        parent->children_.push_back(std::move(object));
    else
        scene_roots_.push_back(std::move(object));
    note_change();
    std::vector<Object*> changed;
    set_hierarchy_flags(o, !parent || parent->active_in_hierarchy_, changed);
    // An unborn tree gets its flags here but no hooks; those wait for bring_to_life.
    if (!o.live_ || changed.empty()) return;
    // A hook may add components or switch the object off, so the size and the flag are read again
    // for each component.
    if (!was_active)
        for (Object* c : changed)
            for (size_t i = 0; i < c->components_.size() && c->active_in_hierarchy_; ++i)
                activate_component(*c->components_[i]);
    else {
        for (Object* c : changed)
            for (auto& comp : c->components_) disable_component(*comp);
        scheduler_.stop_inactive();
    }
}

Object& World::create_object(std::string name, Object* parent) {
    auto o = create_unborn(std::move(name));
    Object& ref = *o;
    ref.live_ = true;
    attach_unborn(std::move(o), parent);
    return ref;
}

void World::bring_to_life(Object& root) {
    // The whole tree is marked live and listed before the first hook runs. Hooks may call
    // destroy() meanwhile, as it only marks objects, so the pointers in this list stay usable.
    std::vector<Object*> order;
    walk_tree(root, [&](Object& o) {
        o.live_ = true;
        order.push_back(&o);
    });
    std::vector<Object*> changed;
    // The loop below goes by order, not by changed: attach_unborn may already have set these
    // flags, as it does in instantiate, and changed is then empty although no hook has run.
    set_hierarchy_flags(root, !root.parent_ || root.parent_->active_in_hierarchy_, changed);
    note_change();
    for (Object* o : order) {
        for (size_t i = 0; i < o->components_.size(); ++i) {
            if (!o->active_in_hierarchy_ || o->destroy_pending_) break;
            activate_component(*o->components_[i]);
        }
    }
}

void World::on_component_added(Object& object, Component& component) {
    // Set before activation, which reaches the object through this pointer. On an unborn or
    // inactive object nothing more happens now; the component is activated along with its object.
    component.object_ = &object;
    note_change();
    if (object.live_ && object.active_in_hierarchy_ && !object.destroy_pending_)
        activate_component(component);
}

// --- activation ------------------------------------------------------------------------------

void World::set_hierarchy_flags(Object& o, bool parent_active, std::vector<Object*>& changed) {
    // True only when the object and all its ancestors are switched on: a child switched off under
    // an active root passes false down its whole subtree. No hook is called here, so callers run
    // them when all flags are settled, parents before children.
    bool now = parent_active && o.active_self_;
    if (now != o.active_in_hierarchy_) {
        o.active_in_hierarchy_ = now;
        changed.push_back(&o);
    }
    for (auto& c : o.children_) set_hierarchy_flags(*c, now, changed);
}

void World::activate_component(Component& c) {
    if (c.destroyed_) return;
    Object& o = *c.object_;
    // The flag is set before the call, so awake runs once in a component's life even if it leads
    // back here. A disabled component on an active object gets awake too, but not onEnable.
    if (!c.awoken_) {
        c.awoken_ = true;
        c.awake();
    }
    // Tested after awake, which may itself have disabled the component, switched its object off or
    // destroyed it.
    if (c.enabled_ && !c.enable_called_ && o.active_in_hierarchy_ && !o.destroy_pending_) {
        c.enable_called_ = true;
        // A component switched off and on again before the start phase keeps its single queue
        // entry, and one already started is not queued again.
        if (!c.started_ && !c.start_queued_) {
            c.start_queued_ = true;
            pending_start_.push_back(c.weak_from_this());
        }
        c.onEnable();
    }
}

void World::disable_component(Component& c) {
    // Only an outstanding onEnable is answered, so callers may pass every component without
    // checking its state.
    if (!c.enable_called_) return;
    c.enable_called_ = false;
    c.onDisable();
}

void World::on_set_active(Object& o, bool active) {
    // Activation leaves the shape of the trees alone, so the phase lists and type lists stay
    // valid; inactive components remain in them and are passed over when a phase reaches them.
    ++revision_;
    std::vector<Object*> changed;
    set_hierarchy_flags(o, !o.parent_ || o.parent_->active_in_hierarchy_, changed);
    // Switching an object on under an inactive parent flips no flag, so changed is empty and no
    // hook runs.
    if (!o.live_ || changed.empty()) return;
    if (active) {
        for (Object* c : changed)
            for (size_t i = 0; i < c->components_.size(); ++i) {
                if (!c->active_in_hierarchy_ || c->destroy_pending_) break;
                activate_component(*c->components_[i]);
            }
    } else {
        for (Object* c : changed)
            for (size_t i = 0; i < c->components_.size(); ++i)
                disable_component(*c->components_[i]);
        scheduler_.stop_inactive();
    }
}

void World::on_set_enabled(Component& c, bool enabled) {
    ++revision_;
    Object& o = *c.object_;
    // No hook is due yet on an unborn or inactive object; activate_component reads enabled_ once
    // the object becomes active.
    if (!o.live_ || !o.active_in_hierarchy_ || o.destroy_pending_) return;
    if (enabled)
        activate_component(c);
    else
        disable_component(c);
}

// --- destruction -----------------------------------------------------------------------------

void World::destroy(Object* o) {
    if (!o || o->destroy_pending_ || o->destroyed_) return;
    walk_tree(*o, [](Object& x) { x.destroy_pending_ = true; });
    ++revision_;
    // The queue shares ownership, so the object outlives a scene unload that finishes it first;
    // end_of_frame then sees destroyed_ and skips it.
    pending_destroy_.push_back(o->shared_from_this());
    scheduler_.stop_inactive();
}

void World::destroy(Component* c) {
    if (!c || c->destroyed_) return;
    ++revision_;
    // No mark is set on the component, so it keeps running until end_of_frame. Destroying it twice
    // queues it twice, and the second entry is skipped there.
    pending_component_destroy_.push_back(c->shared_from_this());
}

// Works in passes over the whole subtree: every onDisable comes before the first onDestroy, and
// destroyed_ is set only after the last hook, so hooks can still reach the other objects of the
// tree. Callers pass live_ as run_hooks, so a tree that never came to life goes without any.
void World::finish_destroy(Object& root, bool run_hooks) {
    std::vector<Object*> order;
    walk_tree(root, [&](Object& o) { order.push_back(&o); });
    // A scene unload gets here without destroy(), so the mark is set now; it keeps
    // activate_component from enabling these components again while the hooks run.
    for (Object* o : order) o->destroy_pending_ = true;
    ++revision_;
    scheduler_.stop_inactive();
    if (run_hooks) {
        for (Object* o : order)
            for (size_t i = 0; i < o->components_.size(); ++i)
                disable_component(*o->components_[i]);
        for (Object* o : order)
            for (size_t i = 0; i < o->components_.size(); ++i) {
                Component& c = *o->components_[i];
                // A component whose object was never active has had no awake, and so gets no
                // onDestroy.
                if (c.awoken_ && !c.destroyed_) c.onDestroy();
            }
    }
    std::shared_ptr<Object> keep_alive = root.shared_from_this();
    for (Object* o : order) {
        o->destroyed_ = true;
        o->active_in_hierarchy_ = false;
        for (auto& c : o->components_) c->destroyed_ = true;
    }
    // Only the root is unlinked. The objects below stay attached to it and are released with it,
    // unless something else holds them.
    detach(root);
}

void World::end_of_frame() {
    // onDisable and onDestroy may destroy more, so the queues are drained until both are empty and
    // nothing is left for the next frame.
    while (!pending_destroy_.empty() || !pending_component_destroy_.empty()) {
        // Hooks may push to the member while the loop runs, so the batch is moved out first;
        // clear() then gives the moved-from vector a known empty state.
        auto components = std::move(pending_component_destroy_);
        pending_component_destroy_.clear();
        for (auto& c : components) {
            if (c->destroyed_) continue;
            scheduler_.stop_owned_by(c.get());
            disable_component(*c);
            if (c->awoken_) c->onDestroy();
            c->destroyed_ = true;
            auto& list = c->object_->components_;
            // The batch still holds the component, so removing it from its object does not free it
            // in the middle of this loop.
            std::erase_if(list, [&c](const std::shared_ptr<Component>& p) { return p == c; });
            note_change();
        }
        auto objects = std::move(pending_destroy_);
        pending_destroy_.clear();
        for (auto& o : objects)
            if (!o->destroyed_) finish_destroy(*o, o->live_);
    }
    // What was enabled this frame and then destroyed leaves the start queue (the queue holds
    // weak references: a scene unload frees components without going through it).
    std::erase_if(pending_start_, [](const std::weak_ptr<Component>& w) {
        auto c = w.lock();
        return !c || c->destroyed_;
    });
}

void World::unload_scene() {
    // Copied because finish_destroy detaches each root, which erases it from scene_roots_ during
    // the loop.
    auto roots = scene_roots_;
    for (auto& r : roots)
        if (!r->destroyed_) finish_destroy(*r, r->live_);
    // Carries out what the hooks marked on the way, in kept trees as well.
    end_of_frame();
}

void World::destroy_everything() {
    // The scene goes before the kept roots, so its hooks can still reach kept objects.
    unload_scene();
    auto kept = kept_roots_;
    for (auto& r : kept)
        if (!r->destroyed_) finish_destroy(*r, r->live_);
    end_of_frame();
    pending_start_.clear();
    // These lists hold raw pointers into the trees just released.
    update_list_.clear();
    fixed_list_.clear();
}

void World::keep_across_loads(Object& o) {
    if (o.parent_ || o.kept_) return;  // only a root can be kept
    auto it = std::find_if(scene_roots_.begin(), scene_roots_.end(),
                           [&o](const std::shared_ptr<Object>& p) { return p.get() == &o; });
    if (it == scene_roots_.end()) return;
    o.kept_ = true;
    // Added to the new list before it leaves the old one, so the object is owned throughout.
    kept_roots_.push_back(*it);
    scene_roots_.erase(it);
    // Kept roots are walked after scene roots, so the move changes the hierarchy order that the
    // cached lists follow.
    note_change();
}

// --- queries ---------------------------------------------------------------------------------

std::vector<Object*> World::roots() const {
    std::vector<Object*> out;
    for (auto& r : scene_roots_) out.push_back(r.get());
    for (auto& r : kept_roots_) out.push_back(r.get());
    return out;
}

void World::for_each_object(const std::function<void(Object&)>& fn) const {
    auto visit = [&](Object& o) {
        if (o.destroyed_) return Walk::Skip;
        fn(o);
        return Walk::Into;
    };
    for (Object* r : roots()) walk_tree(*r, visit);
}

const std::vector<Component*>& World::components_of_type(const TypeInfo* type) const {
    assert(type && "components_of_type needs a registered type");
    // A type joins type_lists_ when first asked for and stays there. After a shape change, asking
    // for any one type refills all the lists in a single walk, and the next request for another
    // known type needs none.
    if (type_lists_revision_ != shape_revision_) {
        fill_type_lists(0);
        type_lists_revision_ = shape_revision_;
    }
    for (const TypeList& list : type_lists_)
        if (list.type == type) return list.found;
    type_lists_.push_back({type, {}});
    // Fills the new list alone, leaving the others as callers may be reading them.
    fill_type_lists(type_lists_.size() - 1);
    return type_lists_.back().found;
}

void World::fill_type_lists(size_t from) const {
    if (from >= type_lists_.size()) return;
    for (size_t i = from; i < type_lists_.size(); ++i) type_lists_[i].found.clear();
    auto visit = [&](Object& o) {
        if (o.destroyed_) return Walk::Skip;
        for (size_t k = 0; k < o.components_.size(); ++k) {
            Component* c = o.components_[k].get();
            if (c->destroyed_) continue;
            const TypeInfo* t = c->type();
            bool first = true;  // of its type on this object
            // Only the first component of a type that is not destroyed counts: with components A,
            // B, A, the third meets the first at j = 0 and is passed over.
            for (size_t j = 0; j < k && first; ++j)
                first = o.components_[j]->destroyed_ || o.components_[j]->type() != t;
            if (!first) continue;
            for (size_t i = from; i < type_lists_.size(); ++i)
                if (type_lists_[i].type == t) type_lists_[i].found.push_back(c);
        }
        return Walk::Into;
    };
    for (auto* roots : {&scene_roots_, &kept_roots_})
        for (const auto& r : *roots) walk_tree(*r, visit);
}

Object* World::find_with_tag(std::string_view tag) const {
    // A search that found nothing is remembered too, so repeating it costs no walk.
    for (const TagLookup& l : tag_lookups_)
        if (l.revision == revision_ && l.tag == tag) return l.found;
    Object* found = nullptr;
    auto visit = [&](Object& o) {
        // Nothing below an inactive object can be active, so its subtree is skipped whole.
        if (!o.active_in_hierarchy_ || o.destroyed_) return Walk::Skip;
        if (o.tag_ == tag && !o.destroy_pending_) {
            found = &o;
            return Walk::Stop;
        }
        return Walk::Into;
    };
    for (Object* r : roots())
        if (walk_tree(*r, visit)) break;
    // Outdated entries make room first. If eight current ones remain, the result is returned
    // without being stored.
    std::erase_if(tag_lookups_, [&](const TagLookup& l) { return l.revision != revision_; });
    if (tag_lookups_.size() < kTagLookups)
        tag_lookups_.push_back({std::string(tag), found, revision_});
    return found;
}

// --- frame phases ----------------------------------------------------------------------------

void World::refresh_phase_lists() {
    // A phase started inside another must not change a list that is being walked by index. The
    // flags stay set, so a later refresh does the work.
    if (iterating_ != 0) return;
    if (list_dirty_) {
        update_list_.clear();
        fixed_list_.clear();
        for_each_object([this](Object& o) {
            for (auto& c : o.components_) {
                if (!c->no_update_) update_list_.push_back(c.get());
                if (!c->no_fixed_update_) fixed_list_.push_back(c.get());
            }
        });
    } else if (list_trim_) {
        std::erase_if(update_list_, [](const Component* c) { return c->no_update_; });
        std::erase_if(fixed_list_, [](const Component* c) { return c->no_fixed_update_; });
    }
    list_dirty_ = list_trim_ = false;
}

// Asked right before each call, so a component that an earlier one has just disabled, or whose
// object it destroyed, is passed over in the same phase.
static bool runs_this_frame(const Component* c) {
    const Object* o = &c->object();
    return c->enabled() && !c->destroyed() && o->active_in_hierarchy() && !o->destroy_pending();
}

void World::run_start_phase() {
    while (!pending_start_.empty()) {
        // start may create or enable further components, which queue themselves anew; the outer
        // loop starts those too before the phase returns.
        auto batch = std::move(pending_start_);
        pending_start_.clear();
        for (auto& weak : batch) {
            // Keeps the component alive through start, even if start unloads the scene.
            std::shared_ptr<Component> held = weak.lock();
            Component* c = held.get();
            if (!c) continue;
            // An entry that cannot run now is dropped, not kept. With this flag cleared, the next
            // activation queues the component again.
            c->start_queued_ = false;
            if (c->started_ || !runs_this_frame(c)) continue;
            c->started_ = true;
            c->start();
        }
    }
}

void World::run_update_phase() {
    refresh_phase_lists();
    const auto& list = update_list_;
    ++iterating_;
    for (size_t i = 0; i < list.size(); ++i) {
        Component* c = list[i];
        // A component enabled during this phase has not been started, so its first update waits
        // for a start phase.
        if (!c->no_update_ && c->started_ && runs_this_frame(c)) {
            c->update();
            // The flag may turn true during the call. The entry is taken out at a later refresh,
            // since erasing it here would shift the list under the index.
            if (c->no_update_) list_trim_ = true;
        }
    }
    --iterating_;
}

// Has its own list and skip flag, so a component can drop out of the fixed updates and still be
// updated, or the other way round.
void World::run_fixed_update_phase() {
    refresh_phase_lists();
    const auto& list = fixed_list_;
    ++iterating_;
    for (size_t i = 0; i < list.size(); ++i) {
        Component* c = list[i];
        if (!c->no_fixed_update_ && c->started_ && runs_this_frame(c)) {
            c->fixedUpdate();
            if (c->no_fixed_update_) list_trim_ = true;
        }
    }
    --iterating_;
}

// --- copies ----------------------------------------------------------------------------------

namespace {

// Turns references into the copied tree towards the copies and leaves others alone: a button bound
// to a sibling gets the sibling's copy, while a binding to a component outside the tree keeps its
// target.
struct CopyMap {
    std::map<const Object*, Object*> objects;
    std::map<const Component*, Component*> components;

    Value remap(const Value& v) const {
        if (v.is<ObjectRef>()) {
            Object* o = v.as<ObjectRef>().get();
            auto it = objects.find(o);
            return it == objects.end() ? v : Value(it->second->ref());
        }
        if (v.is<ComponentRef<Component>>()) {
            Component* c = v.as<ComponentRef<Component>>().get();
            // Null is never a key, so a reference to nothing comes back as it was.
            auto it = components.find(c);
            return it == components.end() ? v : Value(it->second->ref<Component>());
        }
        if (v.is<std::shared_ptr<const Call>>() && v.as<std::shared_ptr<const Call>>()) {
            // The Call is shared and const, so its target is changed in a copy and the original's
            // binding stays as it is.
            Call call = *v.as<std::shared_ptr<const Call>>();
            Value target = remap(Value(call.target));
            call.target = target.as<ComponentRef<Component>>();
            return std::make_shared<const Call>(std::move(call));
        }
        if (v.is<std::vector<Value>>()) {
            std::vector<Value> out;
            for (auto& e : v.as<std::vector<Value>>()) out.push_back(remap(e));
            return out;
        }
        return v;
    }
};

}  // namespace

// The copy is built unborn, filled, attached and placed before it is brought to life, so awake
// already sees its final fields, parent and position.
Object& World::instantiate(const Object& original, glm::vec3 position, glm::quat rotation,
                           Object* parent) {
    CopyMap map;
    std::vector<std::pair<const Component*, Component*>> pairs;
    std::function<std::shared_ptr<Object>(const Object&)> copy = [&](const Object& src) {
        auto dst = create_unborn(src.name_);
        dst->tag_ = src.tag_;
        dst->active_self_ = src.active_self_;
        dst->transform_.set_local_position(src.transform_.local_position());
        dst->transform_.set_local_rotation(src.transform_.local_rotation());
        dst->transform_.set_local_scale(src.transform_.local_scale());
        map.objects[&src] = dst.get();
        for (auto& c : src.components_) {
            const TypeInfo* t = c->type();
            if (!t || !t->create) continue;  // code-only components are not copied
            auto made = t->create();
            made->enabled_ = c->enabled_;
            map.components[c.get()] = made.get();
            pairs.emplace_back(c.get(), made.get());
            // Added directly, without on_component_added, as the copy is not live; attach_unborn
            // counts the change for the whole tree.
            dst->components_.push_back(std::move(made));
            dst->components_.back()->object_ = dst.get();
        }
        for (auto& child : src.children_) {
            if (child->destroyed_) continue;
            auto c = copy(*child);
            c->parent_ = dst.get();
            c->transform_.parent_changed();
            dst->children_.push_back(std::move(c));
        }
        return dst;
    };
    auto root = copy(original);
    // Fields are set in a second pass because one may refer to an object copied later; the maps
    // must be complete before remap can find it.
    for (auto& [src, dst] : pairs)
        for (auto& f : src->type()->fields)
            if (!f.read_only) f.set(*dst, map.remap(f.get(*src)));
    Object& ref = *root;
    attach_unborn(std::move(root), parent);
    // Replaces the position copied from the original root, as the next line does the rotation; the
    // scale and the children's local placement stay as copied.
    ref.transform_.set_position(position);
    ref.transform_.set_rotation(rotation);
    bring_to_life(ref);
    return ref;
}

}  // namespace engine
