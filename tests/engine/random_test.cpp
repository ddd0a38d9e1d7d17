/*
 * Pins down the engine's random generator: its exact raw outputs for a known seed, how reseeding
 * replays them, and how they map to int and float ranges. Each test builds its own generators from
 * fixed seeds, so no state passes between tests and a failure repeats exactly. The range tests
 * judge thousands of draws by bounds, coverage or averages, not by exact values.
 */
#include "engine/random.hpp"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

namespace engine {
namespace {

TEST(Random, SeedFortyTwoGivesThePublishedPcg32Sequence) {
    // The reference generator's demo output for seed 42 on stream 54.
    Random r(42);
    const std::vector<uint32_t> expected = {0xa15c02b7, 0x7b47f409, 0xba1d3330,
                                            0x83d2f293, 0xbfa4784b, 0xcbed606e};
    for (uint32_t want : expected) EXPECT_EQ(r.next_u32(), want);
}

TEST(Random, ReseedingRestartsTheSequenceAndSeedsDiffer) {
    Random a;  // seed 1
    Random b(1);
    Random c(2);
    std::vector<uint32_t> first;
    for (int i = 0; i < 8; ++i) first.push_back(a.next_u32());
    bool differs = false;
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(b.next_u32(), first[i]);
        // One differing output in eight is enough, since two seeds may agree on a single draw by
        // chance.
        differs |= c.next_u32() != first[i];
    }
    EXPECT_TRUE(differs);
    a.reseed(1);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(a.next_u32(), first[i]);
    // Eight draws after the reseed, seed() must still give the starting seed, not the advanced
    // state.
    EXPECT_EQ(a.seed(), 1u);
}

TEST(Random, IntRangeWithoutRoomAnswersMin) {
    struct Case {
        int min, max;
    };
    // Reversed ends must be caught before a span is computed: 3 - 7 taken as unsigned would be
    // 2^32 - 4, nearly every int.
    for (Case c : {Case{5, 5}, Case{7, 3}, Case{0, 0}, Case{INT_MAX, INT_MIN}}) {
        Random r(3);
        for (int i = 0; i < 20; ++i)
            EXPECT_EQ(r.range(c.min, c.max), c.min) << c.min << " " << c.max;
    }
}

TEST(Random, IntRangeCoversEveryValueAndNeverTheUpperEnd) {
    struct Case {
        int min, max;
    };
    for (Case c : {Case{0, 1}, Case{0, 2}, Case{-3, 3}, Case{10, 17}}) {
        Random r(7);
        std::vector<int> seen(c.max - c.min, 0);
        for (int i = 0; i < 2000; ++i) {
            const int v = r.range(c.min, c.max);
            // These stop the test before a stray value indexes outside seen; for {-3, 3}, values
            // -3 to 2 map to slots 0 to 5.
            ASSERT_GE(v, c.min);
            ASSERT_LT(v, c.max);
            ++seen[v - c.min];
        }
        for (int n : seen) EXPECT_GT(n, 0) << c.min << " " << c.max;
    }
}

TEST(Random, IntRangeHasNoModuloBiasOnAWideSpan) {
    // A span of 3 * 2^30: reducing raw 32-bit outputs modulo the span would make the lowest
    // third come up half the time instead of a third.
    Random r(11);
    const int min = INT_MIN;
    const int max = 1 << 30;
    // -2^31 + 2^30 = -2^30, the end of the lowest third.
    const int64_t third_end = static_cast<int64_t>(min) + (int64_t{1} << 30);
    int low = 0;
    const int draws = 30000;
    for (int i = 0; i < draws; ++i) {
        const int v = r.range(min, max);
        ASSERT_LT(v, max);
        low += v < third_end;
    }
    EXPECT_NEAR(static_cast<double>(low) / draws, 1.0 / 3.0, 0.02);
}

TEST(Random, FloatRangeStaysBetweenItsEnds) {
    struct Case {
        float min, max;
    };
    for (Case c : {Case{0.f, 1.f}, Case{-2.5f, 4.f}, Case{3.f, 3.f}, Case{5.f, -5.f},
                   Case{1e-7f, 2e-7f}, Case{-1e30f, 1e30f}}) {
        Random r(5);
        // Float ends may come reversed, unlike int ends, so {5, -5} is checked as -5 to 5, both
        // ends allowed.
        const float lo = c.min < c.max ? c.min : c.max;
        const float hi = c.min < c.max ? c.max : c.min;
        double sum = 0;
        const int draws = 4000;
        for (int i = 0; i < draws; ++i) {
            const float v = r.range(c.min, c.max);
            ASSERT_GE(v, lo) << c.min << " " << c.max;
            ASSERT_LE(v, hi) << c.min << " " << c.max;
            sum += v;
        }
        // Uniform: the mean sits near the middle.
        const double mid = (static_cast<double>(lo) + hi) / 2;
        // Allows 3% of the width; for {3, 3} that is zero, leaving just the 1e-9.
        EXPECT_NEAR(sum / draws, mid, (static_cast<double>(hi) - lo) * 0.03 + 1e-9);
    }
}

TEST(Random, ValueIsWithinTheUnitInterval) {
    Random r(9);
    double sum = 0;
    for (int i = 0; i < 4000; ++i) {
        const float v = r.value();
        ASSERT_GE(v, 0.f);
        ASSERT_LE(v, 1.f);
        sum += v;
    }
    EXPECT_NEAR(sum / 4000, 0.5, 0.02);
}

}  // namespace
}  // namespace engine
