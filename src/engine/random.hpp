#pragma once
// The engine's random number generator.
// Needs: a 32-bit seed (1 unless the program or a scenario names another).
// Gives: the same sequence for the same seed on every platform and standard library, so a
// scenario that draws random hints or traffic plays identically everywhere.
// How: PCG32 (O'Neill's permuted congruential generator, XSH-RR output, 64-bit state) on a
// fixed stream; ranges are cut from its 32-bit outputs by our own arithmetic, never by
// std:: distributions, whose results differ between library implementations.

#include <cstdint>

namespace engine {

class Random {
  public:
    explicit Random(uint32_t seed = 1) { reseed(seed); }

    // Starts the sequence of `seed` again from its beginning.
    void reseed(uint32_t seed);
    uint32_t seed() const { return seed_; }

    // The next raw 32-bit output.
    uint32_t next_u32();

    // Uniform in [min, max_exclusive); min when max_exclusive <= min. Every value of the range
    // is equally likely (no modulo bias), for any span up to the whole int range.
    int range(int min, int max_exclusive);
    // Uniform in [min, max_inclusive], both ends reachable; min when the two are equal. With
    // max_inclusive < min the value lies between them, as if the ends were swapped.
    float range(float min, float max_inclusive);
    // Uniform in [0, 1], both ends included, in steps of 1 / (2^24 - 1).
    float value();

  private:
    uint64_t state_ = 0;
    uint32_t seed_ = 1;
};

}  // namespace engine
