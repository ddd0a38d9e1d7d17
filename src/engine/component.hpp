#pragma once
// A component: a class attached to an object that the runtime calls at fixed moments.
//   awake        once, when its object is first active in the hierarchy
//   onEnable     right after awake, and at every later activation, inside the activating call
//   start        once, before its first update, in the next start phase after it was enabled
//   update       every frame while enabled and active
//   fixedUpdate  every fixed physics step
//   onTrigger*   after each physics step (enter/exit per change, stay per step per collider)
//   onDisable    when deactivated or before destruction
//   onDestroy    when destroyed (only if awake ran)
// A component whose object is marked for destruction gets no further calls but onDisable and
// onDestroy.
// A new component class is registered next to it (engine/reflection.hpp), and so is every
// class-wide member it has: one registered nowhere would carry its value into the next run.

#include <memory>

#include "engine/handle.hpp"
#include "engine/routine.hpp"

namespace engine {

class Object;
class Transform;
class Collider;
struct TypeInfo;

class Component : public std::enable_shared_from_this<Component> {
  public:
    Component() = default;
    virtual ~Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    Object& object() const { return *object_; }
    Transform& transform() const;
    bool has_object() const { return object_ != nullptr; }

    bool enabled() const { return enabled_; }
    void set_enabled(bool enabled);
    bool is_active_and_enabled() const;
    bool destroyed() const { return destroyed_; }

    // The registered type, or nullptr for a type that never registered.
    const TypeInfo* type() const;

    virtual void awake() {}
    virtual void onEnable() {}
    virtual void start() {}
    // The frame loop and the trigger overlaps call these on every component until a component
    // reaches the empty ones below, then never again on that one: an override must not call them.
    virtual void update() { no_update_ = true; }
    virtual void fixedUpdate() { no_fixed_update_ = true; }
    virtual void onTriggerEnter(Collider&) { no_trigger_enter_ = true; }
    virtual void onTriggerStay(Collider&) { no_trigger_stay_ = true; }
    virtual void onTriggerExit(Collider&) { no_trigger_exit_ = true; }
    virtual void onDisable() {}
    virtual void onDestroy() {}

    // Runs the routine synchronously to its first wait; it is then resumed by the frame loop
    // until it ends or this component's object is deactivated or destroyed. On an object that
    // is not active in the hierarchy, logs a line and does nothing.
    void start_routine(Routine routine);
    void stop_all_routines();

    template <class T = Component>
    ComponentRef<T> ref() {
        return ComponentRef<T>(shared_from_this(), dynamic_cast<T*>(this));
    }

  private:
    friend class Object;
    friend class World;
    friend class TriggerOverlaps;
    Object* object_ = nullptr;
    mutable const TypeInfo* type_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool enable_called_ = false;  // onEnable ran and onDisable has not since
    bool start_queued_ = false;
    bool started_ = false;
    bool no_update_ = false;         // its update() is Component's own, which does nothing
    bool no_fixed_update_ = false;   // the same for fixedUpdate()
    bool no_trigger_enter_ = false;  // and for the trigger callbacks, which then are not called
    bool no_trigger_stay_ = false;
    bool no_trigger_exit_ = false;
    bool destroyed_ = false;
};

}  // namespace engine
