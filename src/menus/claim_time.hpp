#pragma once
// The stored form of the daily reward's claim time ("DAILY_BONUS_LAST_TIME_").
// Needs: the claim instant, and the device's clock to read a stored value back.
// Gives: the signed 64-bit value and its decimal text, a strict reader for that text, and the
// local wall-clock time it stands for.
// How: bits 0 to 61 count 100-nanosecond ticks of the UTC instant since 0001-01-01 00:00:00;
// bit 62 is 0; bit 63 is 1 and marks the value as a local time, so the text is always
// negative. Reading back clears the two top bits and adds the clock zone's offset at that
// instant (not today's offset: a winter claim reads back in winter time in July).

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/local_clock.hpp"

namespace curbside {

// One tick is 100 ns, the unit of the stored value.
using ClaimTicks = std::chrono::duration<int64_t, std::ratio<1, 10'000'000>>;
using ClaimLocalTime = std::chrono::local_time<ClaimTicks>;

inline constexpr int64_t kTicksPerDay = 864'000'000'000;
// 1970-01-01 00:00:00 counted in ticks from 0001-01-01 00:00:00.
inline constexpr int64_t kUnixEpochTicks = 621'355'968'000'000'000;

// The stored value of a claim made at that instant. The instant lies within the years 1 to
// 9999, as every engine clock's does.
int64_t encode_local_claim_time(engine::UtcTime instant);

// The text the store keeps: plain decimal, as std::to_string writes it.
inline std::string claim_text(int64_t stored) {
    return std::to_string(stored);
}

// Reads that text back: an optional '-' and decimal digits, nothing else (no blanks, no '+'),
// within the signed 64-bit range. Anything else is nullopt.
std::optional<int64_t> parse_claim_text(std::string_view text);

// The local wall-clock time on `clock` at the stored instant, to the tick.
ClaimLocalTime decode_local_claim_time(int64_t stored, const engine::LocalClock& clock);

// The clock's local time now, in the same unit, for measuring against a decoded claim.
inline ClaimLocalTime claim_local_now(const engine::LocalClock& clock) {
    return std::chrono::time_point_cast<ClaimTicks>(clock.now_local());
}

// Whole days in a span, truncated toward zero: 47 h 59 min is 1, -25 h is -1, -23 h is 0.
inline int64_t whole_days(ClaimTicks span) {
    return span.count() / kTicksPerDay;
}

}  // namespace curbside
