/*
 * Checks how a claim instant becomes stored decimal text and comes back as wall-clock time. The
 * round-trip tests set a scripted clock to a local time and zone, encode its UTC instant, then
 * decode with a clock that supplies the zone for reading. The stored number holds UTC ticks under
 * a flag bit, so one claim reads differently in another zone. Day counts build on the decoded
 * times, and the last test pins down which texts the parser takes.
 */
#include "menus/claim_time.hpp"

#include <gtest/gtest.h>

#include <climits>

namespace curbside {
namespace {

namespace chr = std::chrono;
using engine::LocalTime;
using engine::ScriptedClock;

// A bad literal is reported without stopping the test, since the ASSERT macros need a void
// function; the fallback keeps the return value defined.
LocalTime local(std::string_view text) {
    const auto t = engine::parse_local_date_time(text);
    EXPECT_TRUE(t) << text;
    return t.value_or(LocalTime{});
}

// Expected times use the same tick unit as decoded ones, so the two compare exactly.
ClaimLocalTime claim_local(std::string_view text) {
    return chr::time_point_cast<ClaimTicks>(local(text));
}

TEST(ClaimTime, KnownClaimsGiveTheirStoredTextAndReadBack) {
    struct Case {
        const char* local;
        const char* zone;
        const char* text;
    };
    // The number counts UTC time, not wall time: from the first row to the second the Berlin clock
    // moves 24.5 hours across the spring change, yet the values differ by 846,000,000,000 ticks of
    // 100 ns, which is 23.5 hours.
    const Case cases[] = {
        {"2026-03-28T10:00:00", "Europe/Berlin", "-8584269184854775808"},
        {"2026-03-29T10:30:00", "Europe/Berlin", "-8584268338854775808"},
        {"2026-12-23T08:15:30", "America/New_York", "-8584035751554775808"},
        // The first instant the format holds: only the local flag is set.
        {"0001-01-01T00:00:00", "UTC", "-9223372036854775808"},
        // The Unix epoch is tick 621,355,968,000,000,000.
        {"1970-01-01T00:00:00", "UTC", "-8602016068854775808"},
    };
    for (const Case& c : cases) {
        const ScriptedClock clock(local(c.local), c.zone);
        const int64_t stored = encode_local_claim_time(clock.now_utc());
        EXPECT_EQ(claim_text(stored), c.text) << c.local << " " << c.zone;
        const auto parsed = parse_claim_text(c.text);
        ASSERT_TRUE(parsed) << c.text;
        EXPECT_EQ(decode_local_claim_time(*parsed, clock), claim_local(c.local)) << c.text;
    }
}

TEST(ClaimTime, KeepsMillisecondsAndReadsBackWithTheOffsetOfTheClaimInstant) {
    ScriptedClock clock(local("2026-01-10T09:00:00"), "Europe/Berlin");
    clock.advance(0.25);
    const int64_t winter_claim = encode_local_claim_time(clock.now_utc());
    EXPECT_EQ(decode_local_claim_time(winter_claim, clock),
              claim_local("2026-01-10T09:00:00") + chr::milliseconds{250});

    // Read in summer, the claim keeps its winter offset.
    clock.set(local("2026-07-01T12:00:00"), "Europe/Berlin");
    EXPECT_EQ(decode_local_claim_time(winter_claim, clock),
              claim_local("2026-01-10T09:00:00") + chr::milliseconds{250});
    // Read in another zone, it is that zone's wall clock at the claim instant.
    clock.set(local("2026-07-01T12:00:00"), "Asia/Kolkata");
    // In January 09:00 in Berlin is 08:00 UTC, and Kolkata is 5:30 ahead of UTC, hence 13:30.
    EXPECT_EQ(decode_local_claim_time(winter_claim, clock),
              claim_local("2026-01-10T13:30:00") + chr::milliseconds{250});
}

TEST(ClaimTime, DecodingClearsBothTopBits) {
    const ScriptedClock clock(local("2026-03-28T10:00:00"), "Europe/Berlin");
    const int64_t stored = encode_local_claim_time(clock.now_utc());
    const uint64_t bit62 = uint64_t{1} << 62;
    const uint64_t bit63 = uint64_t{1} << 63;
    const auto bits = static_cast<uint64_t>(stored);
    // The stored value has bit 63 set and bit 62 clear, so the four variants cover each
    // combination of the two bits over the same ticks.
    for (uint64_t variant : {bits, bits | bit62, bits & ~bit63, (bits | bit62) & ~bit63}) {
        EXPECT_EQ(decode_local_claim_time(static_cast<int64_t>(variant), clock),
                  claim_local("2026-03-28T10:00:00"))
            << variant;
    }
}

TEST(ClaimTime, DaysBetweenClaimAndNowFollowTheWallClock) {
    struct Case {
        const char* claim;  // local, Europe/Berlin
        double real_hours_later;
        int64_t days;
    };
    // Negative spans round toward zero: -23 hours is 0 days and -25 is -1, where rounding down
    // would give -1 and -2.
    const Case cases[] = {
        {"2026-01-10T09:00:00", 23.99, 0},
        {"2026-01-10T09:00:00", 24, 1},
        {"2026-01-10T09:00:00", 47 + 59.0 / 60, 1},
        {"2026-01-10T09:00:00", 48, 2},
        {"2026-01-10T09:00:00", -23, 0},
        {"2026-01-10T09:00:00", -25, -1},
        // Across the spring change the wall clock gains an hour: 23.5 real hours count as a day.
        {"2026-03-28T11:00:00", 23.5, 1},
        // Across the autumn change it loses one: 24.5 real hours are not yet a day.
        {"2026-10-24T11:00:00", 24.5, 0},
    };
    for (const Case& c : cases) {
        ScriptedClock clock(local(c.claim), "Europe/Berlin");
        const std::string text = claim_text(encode_local_claim_time(clock.now_utc()));
        clock.advance(c.real_hours_later * 3600);
        const ClaimLocalTime claimed = decode_local_claim_time(*parse_claim_text(text), clock);
        EXPECT_EQ(whole_days(claim_local_now(clock) - claimed), c.days)
            << c.claim << " + " << c.real_hours_later << " h";
    }
}

TEST(ClaimTime, TextIsReadStrictly) {
    struct Good {
        const char* text;
        int64_t value;
    };
    // Leading zeros and a minus before zero are accepted, and both ends of the signed 64-bit range
    // must fit.
    for (const Good& g : {Good{"-8584269184854775808", -8584269184854775807 - 1}, Good{"0", 0},
                          Good{"-0", 0}, Good{"007", 7}, Good{"9223372036854775807", LLONG_MAX},
                          Good{"-9223372036854775808", LLONG_MIN}}) {
        EXPECT_EQ(parse_claim_text(g.text), g.value) << g.text;
    }
    // Nothing may stand around the digits, and a value one past either end of the range is
    // refused, not wrapped or clamped.
    for (const char* bad :
         {"", "-", "+1", " 1", "1 ", "\t1", "1\n", "1e5", "0x10", "12a", "--1", "1,000", "1.0",
          "9223372036854775808", "-9223372036854775809", "99999999999999999999999", "\xd9\xa1"}) {
        EXPECT_EQ(parse_claim_text(bad), std::nullopt) << bad;
    }
}

}  // namespace
}  // namespace curbside
