#include "engine/random.hpp"

namespace engine {

namespace {
constexpr uint64_t kMultiplier = 6364136223846793005ULL;
// Stream 54 of the reference generator: with it, seed 42 gives the published reference
// sequence, which the tests pin.
constexpr uint64_t kIncrement = (54ULL << 1) | 1ULL;
constexpr uint32_t kMax24 = (1u << 24) - 1;
}  // namespace

void Random::reseed(uint32_t seed) {
    seed_ = seed;
    state_ = 0;
    next_u32();
    state_ += seed;
    next_u32();
}

uint32_t Random::next_u32() {
    const uint64_t old = state_;
    state_ = old * kMultiplier + kIncrement;
    const auto xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
    const auto rot = static_cast<uint32_t>(old >> 59u);
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

int Random::range(int min, int max_exclusive) {
    if (max_exclusive <= min) return min;
    // The span fits 32 unsigned bits even for [INT_MIN, INT_MAX).
    const auto span = static_cast<uint32_t>(static_cast<int64_t>(max_exclusive) - min);
    // Outputs below `threshold` would make the low values more likely; draw again for them.
    const uint32_t threshold = (0u - span) % span;
    uint32_t r = next_u32();
    while (r < threshold) r = next_u32();
    return static_cast<int>(static_cast<int64_t>(min) + r % span);
}

float Random::range(float min, float max_inclusive) {
    const float v = value();
    if (v == 1.0f) return max_inclusive;
    // Two statements, so that the product is rounded before the sum: a fused multiply-add
    // would differ in the last bit between machines with and without the instruction. Clang
    // fuses only within one expression; GCC in ISO mode (-std=c++20, as we build) never does.
    const float scaled = (max_inclusive - min) * v;
    const float r = min + scaled;
    // Rounding may step just past the upper end.
    if (min <= max_inclusive) return r > max_inclusive ? max_inclusive : r;
    return r < max_inclusive ? max_inclusive : r;
}

float Random::value() {
    // 24 bits are exact in a float; the division is correctly rounded everywhere.
    return static_cast<float>(next_u32() >> 8) / static_cast<float>(kMax24);
}

}  // namespace engine
