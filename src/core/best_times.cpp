/*
 * Keeps one best time per level in the engine store and formats times for display. An offered time
 * is compared with what the store holds at that moment, and nothing is cached here between calls.
 */
#include "core/best_times.hpp"

#include <cmath>
#include <cstdio>

#include "engine/runtime.hpp"
#include "engine/store.hpp"

namespace curbside {

std::string BestTimes::key(int level) {
    return "BestTime_" + std::to_string(level);
}

std::optional<float> BestTimes::best(int level) {
    engine::Store& store = engine::store();
    const std::string k = key(level);
    if (!store.has_key(k)) return std::nullopt;
    const float seconds = store.get_float(k, 0);
    // A value edited into nonsense counts as none, so the next run replaces it.
    if (!std::isfinite(seconds) || seconds <= 0) return std::nullopt;
    return seconds;
}

bool BestTimes::offer(int level, float seconds) {
    if (!std::isfinite(seconds) || seconds <= 0) return false;
    const std::optional<float> before = best(level);
    // A tie keeps the stored time and answers false.
    if (before && *before <= seconds) return false;
    engine::store().set_float(key(level), seconds);
    return true;
}

std::string race_time_text(float seconds) {
    if (!std::isfinite(seconds) || seconds < 0) seconds = 0;
    // Counts whole tenths, 600 to a minute: 38.25 gives 382, shown as 0:38.2, and 725 gives 7250,
    // shown as 12:05.0.
    const long long tenths = static_cast<long long>(std::floor(seconds * 10.0 + 1e-3));
    char text[32];
    std::snprintf(text, sizeof text, "%lld:%02lld.%lld", tenths / 600, tenths / 10 % 60,
                  tenths % 10);
    return text;
}

}  // namespace curbside
