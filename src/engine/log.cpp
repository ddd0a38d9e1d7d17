/*
 * Stores each line, then calls the sinks in the order they were added.
 */
#include "engine/log.hpp"

#include <algorithm>

namespace engine {

int Log::add_sink(Sink sink) {
    sinks_.emplace_back(next_id_, std::move(sink));
    return next_id_++;
}

void Log::remove_sink(int id) {
    std::erase_if(sinks_, [id](const auto& s) { return s.first == id; });
}

void Log::write(std::string_view line) {
    lines_.emplace_back(line);
    // A sink must not add or remove sinks meanwhile.
    for (auto& [id, sink] : sinks_) sink(line);
}

}  // namespace engine
