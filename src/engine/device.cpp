// Low-memory watchers of a device.
// Needs: handlers added and removed on the main thread, also from inside a warning.
// Gives: every added handler hears each warning once, in the order added.
// How: a warning walks a snapshot of the ids it started with and calls a copy of each
// handler still listed, so a handler may add or remove handlers (itself included) as it runs.
#include "engine/device.hpp"

#include <algorithm>

namespace engine {

Device::LowMemoryHandlerId Device::LowMemoryHandlers::add(std::function<void()> handler) {
    const LowMemoryHandlerId id = next_id++;
    if (handler) handlers.emplace_back(id, std::move(handler));
    return id;
}

void Device::LowMemoryHandlers::remove(LowMemoryHandlerId id) {
    std::erase_if(handlers, [id](const auto& entry) { return entry.first == id; });
}

void Device::LowMemoryHandlers::call_all() const {
    std::vector<LowMemoryHandlerId> ids;
    ids.reserve(handlers.size());
    for (const auto& entry : handlers) ids.push_back(entry.first);
    for (LowMemoryHandlerId id : ids) {
        auto it = std::find_if(handlers.begin(), handlers.end(),
                               [id](const auto& entry) { return entry.first == id; });
        if (it == handlers.end()) continue;  // removed by an earlier handler of this warning
        std::function<void()> handler = it->second;
        handler();
    }
}

// The fallback for a device with only the one-handler slot: the slot calls the list.
Device::LowMemoryHandlerId Device::add_low_memory_handler(std::function<void()> handler) {
    const bool was_empty = low_memory_list_.empty();
    const LowMemoryHandlerId id = low_memory_list_.add(std::move(handler));
    if (was_empty && !low_memory_list_.empty())
        set_low_memory_handler([this] { low_memory_list_.call_all(); });
    return id;
}

void Device::remove_low_memory_handler(LowMemoryHandlerId id) {
    if (low_memory_list_.empty()) return;
    low_memory_list_.remove(id);
    if (low_memory_list_.empty()) set_low_memory_handler(nullptr);
}

}  // namespace engine
