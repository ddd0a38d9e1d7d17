/*
 * Lowers the render resolution when a device with little memory reports pressure. Starting keeps
 * the object across scene loads and may subscribe a handler, each warning shrinks the current
 * size, and destruction gives the subscription back.
 */
#include "menus/low_memory.hpp"

#include "engine/object.hpp"
#include "engine/reflection.hpp"
#include "engine/runtime.hpp"
#include "engine/world.hpp"
#include "menus/resolution_step.hpp"

namespace curbside {

void LowMemory::start() {
    engine::world().keep_across_loads(*object().root());
    engine::Device& device = engine::device();
    // Returning here leaves subscribed_ false, so onDestroy has nothing to remove.
    if (device.system_memory_mb() > kMaxWatchedMemoryMb) return;
    // The handler holds a handle, so a warning after this watcher is gone does nothing.
    subscription_ = device.add_low_memory_handler([self = ref<LowMemory>()] {
        if (LowMemory* watcher = self.get()) watcher->lowMemoryWarning();
    });
    subscribed_ = true;
}

void LowMemory::lowMemoryWarning() {
    engine::Device& device = engine::device();
    const engine::Resolution now = device.render_resolution();
    // Warnings compound, since each starts from the current size: 1920x1080 becomes 1632x918, then
    // 1387x780.
    const engine::Resolution smaller =
        scaled_resolution(static_cast<float>(now.width), static_cast<float>(now.height), kShrink);
    device.set_resolution(smaller.width, smaller.height, false);
}

void LowMemory::onDestroy() {
    // At shutdown the runtime may already be gone, and the device is reached through it.
    if (subscribed_ && engine::has_runtime())
        engine::device().remove_low_memory_handler(subscription_);
    subscribed_ = false;
}

static const engine::Register<LowMemory> registration("LowMemory", [](auto&) {});

}  // namespace curbside
