#pragma once
// Sums of stored 32-bit totals (coins, unlocked levels) that stop at the ends of the range
// instead of wrapping: a player at the top keeps the top, never a negative balance.

#include <algorithm>
#include <cstdint>
#include <limits>

namespace curbside {

constexpr int32_t clamped(int64_t v) {
    return static_cast<int32_t>(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

constexpr int32_t saturating_add(int32_t a, int32_t b) {
    return clamped(int64_t{a} + b);
}

constexpr int32_t saturating_sub(int32_t a, int32_t b) {
    return clamped(int64_t{a} - b);
}

}  // namespace curbside
