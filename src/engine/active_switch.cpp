/*
 * Carries out switches that content asks for: an object on or off, now or after a wait, a scene
 * load, a root kept for the next scene. A target is looked up at the moment of switching, and one
 * that is gone is skipped. The static registrations at the end tie these types to the names
 * content uses.
 */
#include "engine/active_switch.hpp"

#include "engine/reflection.hpp"
#include "engine/runtime.hpp"
#include "engine/scene_manager.hpp"

namespace engine {

void ActiveSwitch::set_active(bool active) {
    if (Object* o = target.get()) o->set_active(active);
}

void ActiveSwitch::toggle() {
    if (Object* o = target.get()) o->set_active(!o->active_self());
}

void TimedSwitch::onEnable() {
    start_routine(switch_later());
}

Routine TimedSwitch::switch_later() {
    // `target` and `active` are read after the wait, so changes made meanwhile count.
    co_await wait_seconds(seconds);
    if (Object* o = target.get()) o->set_active(active);
}

void SceneSwitch::load_scene(int build_index) {
    runtime().scenes().load(build_index);
}

void KeepAcrossLoads::awake() {
    object().world().keep_across_loads(*object().root());
}

static const Register<SceneSwitch> scene_switch("SceneSwitch", [](auto& t) {
    t.op("load_scene", &SceneSwitch::load_scene);
});

static const Register<KeepAcrossLoads> keep("KeepAcrossLoads", [](auto&) {});

static const Register<ActiveSwitch> active_switch("ActiveSwitch", [](auto& t) {
    t.field("target", &ActiveSwitch::target);
    t.op("set_active", &ActiveSwitch::set_active);
    t.op("toggle", &ActiveSwitch::toggle);
});

static const Register<TimedSwitch> timed_switch("TimedSwitch", [](auto& t) {
    t.field("target", &TimedSwitch::target);
    t.field("seconds", &TimedSwitch::seconds);
    t.field("active", &TimedSwitch::active);
});

}  // namespace engine
