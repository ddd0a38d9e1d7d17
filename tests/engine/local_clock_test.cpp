/*
 * Checks two clocks through their common LocalClock interface: one that stands still until a test
 * sets or advances it, and one that reads the machine's time. Expected moments are written as text
 * and go through parse_local_date_time by way of two small helpers, so nearly every check leans on
 * that parser, which the last test checks against a value built from calendar types. The refusal
 * tests record the instant first, then require both instant and zone to be unchanged after the
 * throw.
 */
#include "engine/local_clock.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

namespace engine {
namespace {

namespace chr = std::chrono;

// Text that does not parse fails the test without stopping it; the epoch then stands in for the
// missing value.
LocalTime local(std::string_view text) {
    const auto t = parse_local_date_time(text);
    EXPECT_TRUE(t) << text;
    return t.value_or(LocalTime{});
}

UtcTime utc(std::string_view text) {
    // Keeps the digits and changes only the clock type, with no zone conversion:
    // "2026-01-15T12:00:00" becomes 12:00 UTC.
    return UtcTime{local(text).time_since_epoch()};
}

// Keeps TZ as it was around a test that changes it.
class TzGuard {
  public:
    TzGuard() {
        // Copied, because a later setenv may invalidate the pointer getenv returned.
        if (const char* tz = std::getenv("TZ")) saved_ = tz;
    }
    ~TzGuard() {
        if (saved_) {
            setenv("TZ", saved_->c_str(), 1);
        } else {
            unsetenv("TZ");
        }
    }

  private:
    // Empty means TZ was not set at all, which is a different state from being set to an empty
    // string.
    std::optional<std::string> saved_;
};

TEST(LocalClock, AnswersForItsZone) {
    struct Case {
        const char* zone;
        const char* utc;
        const char* local;
        int offset_minutes;
    };
    const Case cases[] = {
        {"Europe/Berlin", "2026-01-15T12:00:00", "2026-01-15T13:00:00", 60},
        {"Europe/Berlin", "2026-07-01T12:00:00", "2026-07-01T14:00:00", 120},
        {"America/New_York", "2026-12-23T13:15:30", "2026-12-23T08:15:30", -300},
        {"Asia/Kolkata", "2026-03-01T00:00:00", "2026-03-01T05:30:00", 330},
        {"UTC", "2026-06-01T09:00:00", "2026-06-01T09:00:00", 0},
    };
    for (const Case& c : cases) {
        // The clock stands in January, yet the July row expects 120 minutes: the offset must
        // follow the instant asked about, not the clock's own.
        const ScriptedClock scripted(local("2026-01-01T00:00:00"), c.zone);
        const SystemClock system(c.zone);
        for (const LocalClock* clock :
             {static_cast<const LocalClock*>(&scripted), static_cast<const LocalClock*>(&system)}) {
            EXPECT_EQ(clock->zone_name(), c.zone);
            EXPECT_EQ(clock->local_time_at(utc(c.utc)), local(c.local)) << c.zone;
            EXPECT_EQ(clock->offset_at(utc(c.utc)), chr::minutes{c.offset_minutes}) << c.zone;
        }
    }
}

TEST(ScriptedClock, StartsAtTheScenarioDefault) {
    const ScriptedClock clock;
    EXPECT_EQ(clock.zone_name(), "UTC");
    EXPECT_EQ(clock.now_utc(), utc("2026-01-15T12:00:00"));
    EXPECT_EQ(clock.now_local(), local("2026-01-15T12:00:00"));
}

TEST(ScriptedClock, SettingASkippedOrRepeatedTimeTakesTheEarliestInstant) {
    struct Case {
        const char* local;
        const char* utc;
        const char* shown;
    };
    // On 29 March Berlin jumps from 02:00 to 03:00 at 01:00 UTC. On 25 October 02:30 happens at
    // 00:30 UTC (+2) and again at 01:30 UTC (+1).
    const Case cases[] = {
        {"2026-03-29T02:30:00", "2026-03-29T01:00:00", "2026-03-29T03:00:00"},  // gap: its end
        {"2026-10-25T02:30:00", "2026-10-25T00:30:00", "2026-10-25T02:30:00"},  // first of two
    };
    for (const Case& c : cases) {
        const ScriptedClock clock(local(c.local), "Europe/Berlin");
        EXPECT_EQ(clock.now_utc(), utc(c.utc)) << c.local;
        EXPECT_EQ(clock.now_local(), local(c.shown)) << c.local;
    }
}

TEST(ScriptedClock, AdvancingMovesTheInstantNotTheWallClockByTheSameAmount) {
    ScriptedClock clock(local("2026-03-28T10:00:00"), "Europe/Berlin");
    // 10:00 at +1 is 09:00 UTC; a day later 09:00 UTC reads 11:00 at +2.
    clock.advance(24 * 3600);
    // One real day across the spring change shows 25 hours later on the wall.
    EXPECT_EQ(clock.now_local(), local("2026-03-29T11:00:00"));
    EXPECT_EQ(clock.offset_at(clock.now_utc()), chr::hours{2});
    // Steps may be negative and fractional: 11:00:00 less 3600.5 s is 09:59:59.5, and the text
    // form has no fractions, hence the added 500 ms.
    clock.advance(-3600.5);
    EXPECT_EQ(clock.now_local(), local("2026-03-29T09:59:59") + chr::milliseconds{500});
    EXPECT_EQ(clock.zone_name(), "Europe/Berlin");
}

TEST(ScriptedClock, FrameStepsAddUpToWholeSeconds) {
    ScriptedClock clock;
    const UtcTime start = clock.now_utc();
    for (int frame = 1; frame <= 60 * 3600; ++frame) {
        clock.advance(1.0 / 60.0);
        if (frame % 60 == 0) {
            // Rounding each 16.67 ms frame to 17 ms by itself would give 1020 ms after 60 frames,
            // so the remainder has to carry over. ASSERT stops at the first drift instead of
            // reporting it for every later second.
            ASSERT_EQ(clock.now_utc() - start, chr::seconds{frame / 60}) << frame;
        }
    }
    for (int i = 0; i < 10; ++i) clock.advance(0.1);
    EXPECT_EQ(clock.now_utc() - start, chr::seconds{3601});
}

TEST(ScriptedClock, BadStepsAndTimesAreRefusedAndChangeNothing) {
    ScriptedClock clock(local("2026-03-28T10:00:00"), "Europe/Berlin");
    const UtcTime before = clock.now_utc();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // The finite steps leave years 1 to 9999: 400e9 s is about 12,700 years ahead, -70e9 s about
    // 2,200 years back.
    for (double step : {nan, inf, -inf, 1e12, -1e12, 400e9, -70e9}) {
        EXPECT_THROW(clock.advance(step), ClockError) << step;
        EXPECT_EQ(clock.now_utc(), before) << step;
    }
    // Both texts parse, but their instants fall outside the range in UTC: Berlin is ahead, so this
    // one lands in the year before 1, and 23:00 in New York is already 04:00 on the first day of
    // year 10000.
    EXPECT_THROW(clock.set(local("0001-01-01T00:30:00"), "Europe/Berlin"), ClockError);
    EXPECT_THROW(clock.set(local("9999-12-31T23:00:00"), "America/New_York"), ClockError);
    EXPECT_THROW(clock.set_utc(UtcTime{} - chr::days{800'000}), ClockError);
    EXPECT_EQ(clock.now_utc(), before);
    EXPECT_EQ(clock.zone_name(), "Europe/Berlin");
    // The ends themselves are fine.
    clock.set(local("0001-01-01T00:00:00"), "UTC");
    clock.set(local("9999-12-31T23:59:59"), "UTC");
    EXPECT_EQ(clock.now_local(), local("9999-12-31T23:59:59"));
}

TEST(ScriptedClock, UnknownZonesAreErrorsThatLeaveTheClockAlone) {
    ScriptedClock clock(local("2026-03-28T10:00:00"), "Europe/Berlin");
    const UtcTime before = clock.now_utc();
    // Names are case-sensitive, and zone.tab is a file of the zone database but not a zone.
    for (const std::string& zone : {std::string("Mars/Olympus_Mons"), std::string(""),
                                    std::string("europe/berlin"), std::string("zone.tab")}) {
        EXPECT_THROW(clock.set(local("2026-06-01T00:00:00"), zone), ClockError) << zone;
        EXPECT_EQ(clock.now_utc(), before);
        EXPECT_EQ(clock.zone_name(), "Europe/Berlin");
    }
    EXPECT_THROW(SystemClock("Mars/Olympus_Mons"), ClockError);
}

TEST(SystemClock, TakesItsZoneFromTzElseTheSystem) {
    // Must come before unsetenv, or the original TZ would be lost.
    TzGuard guard;
    unsetenv("TZ");
    const std::string system_zone(SystemClock().zone_name());
    EXPECT_FALSE(system_zone.empty());
    struct Case {
        const char* tz;
        std::string zone;
    };
    // A leading colon or the zoneinfo directory is stripped; a POSIX rule or an unknown name falls
    // back to the system zone found above.
    for (const Case& c : {Case{"Asia/Tokyo", "Asia/Tokyo"}, Case{":Europe/Berlin", "Europe/Berlin"},
                          Case{"/usr/share/zoneinfo/America/New_York", "America/New_York"},
                          Case{"CET-1CEST", system_zone}, Case{"Nowhere/Town", system_zone},
                          Case{"", system_zone}}) {
        setenv("TZ", c.tz, 1);
        EXPECT_EQ(SystemClock().zone_name(), c.zone) << c.tz;
    }
}

TEST(SystemClock, ReadsTheRealClock) {
    const SystemClock clock("Europe/Berlin");
    const auto real = chr::system_clock::now();
    // The two readings are taken moments apart, so a minute leaves room for a slow machine.
    EXPECT_LT(chr::abs(clock.now_utc() - chr::floor<chr::milliseconds>(real)), chr::minutes{1});
}

TEST(LocalDateTime, ParsesOnlyTheExactForm) {
    EXPECT_EQ(
        parse_local_date_time("2026-03-28T10:00:00"),
        LocalTime{(chr::local_days{chr::year{2026} / 3 / 28} + chr::hours{10}).time_since_epoch()});
    for (const char* good : {"0001-01-01T00:00:00", "9999-12-31T23:59:59", "2024-02-29T12:00:00"}) {
        EXPECT_TRUE(parse_local_date_time(good)) << good;
    }
    // Several of these have the right 19 characters, such as the ones with a leading space, a plus
    // sign or "-1" as the hour, so a length check with lenient number parsing would let them
    // through.
    for (const char* bad :
         {"", "2026-02-29T00:00:00", "2026-13-01T00:00:00", "2026-00-10T00:00:00",
          "2026-01-32T00:00:00", "2026-04-31T00:00:00", "2026-01-01T24:00:00",
          "2026-01-01T23:60:00", "2026-01-01T23:59:60", "2026-1-01T00:00:00", "2026-01-01 00:00:00",
          "2026-01-01T00:00:00Z", " 2026-01-01T00:00:0", "+026-01-01T00:00:00",
          "0000-01-01T00:00:00", "2026-01-01T00:00:0a", "2026-01-01T-1:00:00"}) {
        EXPECT_FALSE(parse_local_date_time(bad)) << bad;
    }
}

}  // namespace
}  // namespace engine
