/*
 * Converts between a UTC instant, a flagged 64-bit value and its decimal text. Encoding moves Unix
 * ticks to the year 1 epoch and sets the top bit; decoding masks, moves back and adds the zone
 * offset.
 */
#include "menus/claim_time.hpp"

#include <algorithm>
#include <cassert>
#include <charconv>

namespace curbside {

namespace {
constexpr uint64_t kLocalFlag = uint64_t{1} << 63;
constexpr uint64_t kTickMask = (uint64_t{1} << 62) - 1;  // bits 0 to 61
}  // namespace

int64_t encode_local_claim_time(engine::UtcTime instant) {
    const auto since_unix = std::chrono::duration_cast<ClaimTicks>(instant.time_since_epoch());
    int64_t ticks = since_unix.count() + kUnixEpochTicks;
    assert(ticks >= 0 && static_cast<uint64_t>(ticks) <= kTickMask);
    // Kept in range without asserts too, so the top bits always mean what they say.
    ticks = std::clamp<int64_t>(ticks, 0, static_cast<int64_t>(kTickMask));
    // Bit 63 is the sign bit, so even 0 ticks gives a negative number, the lowest int64_t.
    return static_cast<int64_t>(static_cast<uint64_t>(ticks) | kLocalFlag);
}

std::optional<int64_t> parse_claim_text(std::string_view text) {
    int64_t value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    // Parsing "12x" yields 12 without an error; only the end check rejects it.
    if (error != std::errc{} || stop != end) return std::nullopt;
    return value;
}

ClaimLocalTime decode_local_claim_time(int64_t stored, const engine::LocalClock& clock) {
    const auto ticks = static_cast<int64_t>(static_cast<uint64_t>(stored) & kTickMask);
    const std::chrono::sys_time<ClaimTicks> utc{ClaimTicks{ticks - kUnixEpochTicks}};
    // Only the offset lookup is rounded down to milliseconds; the sum keeps full ticks.
    const auto offset = clock.offset_at(std::chrono::floor<std::chrono::milliseconds>(utc));
    return ClaimLocalTime{(utc + offset).time_since_epoch()};
}

}  // namespace curbside
