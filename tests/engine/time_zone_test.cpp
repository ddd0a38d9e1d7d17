/*
 * Checks conversion between UTC instants and wall-clock times through tables of known pairs. The
 * zone under test is looked up by name, then asked for the local time and offset at an instant, or
 * for the instant of a local time. Both sides of a comparison are built from text by two helpers,
 * so a row reads as plain dates. Dates past 2037 are mixed in to exercise the zone's closing rule
 * as well as its listed changes. The last cases cover rejected names and the default zone.
 */
#include "engine/time_zone.hpp"

#include <gtest/gtest.h>

#include <string>

#include "engine/local_clock.hpp"

namespace engine {
namespace {

namespace chr = std::chrono;

// A text that does not parse is recorded as a failure and replaced by the epoch, so the test goes
// on instead of reading an empty optional.
LocalTime local(std::string_view text) {
    const auto t = parse_local_date_time(text);
    EXPECT_TRUE(t) << text;
    return t.value_or(LocalTime{});
}

// Takes the digits as UTC without applying any offset: the parsed count since the epoch is kept
// and only its clock type changes. "2026-01-15T12:00:00" thus means 12:00 UTC.
UtcTime utc(std::string_view text) {
    return UtcTime{local(text).time_since_epoch()};
}

// Offsets are local minus UTC, so zones west of Greenwich are negative. St. John's at -210 minutes
// turns 02:00 on 1 January into 22:30 on 31 December. Some offsets are not whole hours, and Lord
// Howe's summer shift is 30 minutes (630 to 660), so neither may be assumed to be an hour.
TEST(TimeZone, OffsetsAndLocalTimesAtAnInstant) {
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
        {"America/New_York", "2026-07-04T03:00:00", "2026-07-03T23:00:00", -240},
        {"Asia/Kolkata", "2026-03-01T00:00:00", "2026-03-01T05:30:00", 330},
        {"America/St_Johns", "2026-01-01T02:00:00", "2025-12-31T22:30:00", -210},
        {"Pacific/Chatham", "2026-01-01T00:00:00", "2026-01-01T13:45:00", 825},
        {"Australia/Lord_Howe", "2026-07-01T00:00:00", "2026-07-01T10:30:00", 630},
        {"Australia/Lord_Howe", "2026-01-01T00:00:00", "2026-01-01T11:00:00", 660},
        {"UTC", "2026-06-01T09:00:00", "2026-06-01T09:00:00", 0},
        // Past the zone files' list of changes (2037), the closing rule still knows summer.
        {"Europe/Berlin", "2045-07-01T12:00:00", "2045-07-01T14:00:00", 120},
        {"Europe/Berlin", "2045-12-01T12:00:00", "2045-12-01T13:00:00", 60},
        {"America/New_York", "2050-07-01T12:00:00", "2050-07-01T08:00:00", -240},
        {"America/New_York", "2050-01-15T12:00:00", "2050-01-15T07:00:00", -300},
        {"Australia/Sydney", "2060-01-01T00:00:00", "2060-01-01T11:00:00", 660},
        {"Asia/Kolkata", "2090-03-01T00:00:00", "2090-03-01T05:30:00", 330},
    };
    for (const Case& c : cases) {
        const TimeZone zone = TimeZone::named(c.zone);
        EXPECT_EQ(zone.name(), c.zone);
        EXPECT_EQ(zone.to_local(utc(c.utc)), local(c.local)) << c.zone << " " << c.utc;
        EXPECT_EQ(zone.offset_at(utc(c.utc)), chr::minutes{c.offset_minutes})
            << c.zone << " " << c.utc;
    }
}

TEST(TimeZone, BerlinChangesItsOffsetAtTheExactInstant) {
    const TimeZone berlin = TimeZone::named("Europe/Berlin");
    struct Case {
        const char* utc;
        // Milliseconds taken off the instant in utc: 1 gives the last moment of the old offset, 0
        // the first moment of the new one.
        int ms_before;
        const char* local;
        int offset_hours;
    };
    const Case cases[] = {
        // Spring: at 01:00 UTC the wall clock jumps from 02:00 to 03:00.
        {"2026-03-29T01:00:00", 1, "2026-03-29T01:59:59", 1},
        {"2026-03-29T01:00:00", 0, "2026-03-29T03:00:00", 2},
        // Autumn: at 01:00 UTC it falls back from 03:00 to 02:00.
        {"2026-10-25T01:00:00", 1, "2026-10-25T02:59:59", 2},
        {"2026-10-25T01:00:00", 0, "2026-10-25T02:00:00", 1},
        // The same, worked out from the closing rule.
        {"2045-03-26T01:00:00", 1, "2045-03-26T01:59:59", 1},
        {"2045-03-26T01:00:00", 0, "2045-03-26T03:00:00", 2},
        {"2045-10-29T01:00:00", 1, "2045-10-29T02:59:59", 2},
        {"2045-10-29T01:00:00", 0, "2045-10-29T02:00:00", 1},
    };
    for (const Case& c : cases) {
        const UtcTime at = utc(c.utc) - chr::milliseconds{c.ms_before};
        // One millisecond before 01:00:00 UTC is 00:59:59.999, which is 01:59:59.999 in Berlin.
        // Flooring to seconds lets the table say 01:59:59.
        EXPECT_EQ(chr::floor<chr::seconds>(berlin.to_local(at)), local(c.local)) << c.local;
        EXPECT_EQ(berlin.offset_at(at), chr::hours{c.offset_hours}) << c.local;
    }
}

// A skipped time maps to the instant the gap ends, so Berlin's 02:30 and 03:00 on 29 March 2026
// both give 01:00 UTC. A repeated time takes its first pass, still on summer time: 02:30 on 25
// October minus two hours is 00:30 UTC. 03:00 that day occurs once, after the change, and gives
// 02:00 UTC.
TEST(TimeZone, SkippedAndRepeatedLocalTimesTakeTheEarliestInstant) {
    struct Case {
        const char* zone;
        const char* local;
        const char* utc;
    };
    const Case cases[] = {
        {"Europe/Berlin", "2026-03-29T02:30:00", "2026-03-29T01:00:00"},  // skipped: gap's end
        {"Europe/Berlin", "2026-10-25T02:30:00", "2026-10-25T00:30:00"},  // twice: the first
        {"Europe/Berlin", "2026-03-29T01:59:59", "2026-03-29T00:59:59"},
        {"Europe/Berlin", "2026-03-29T03:00:00", "2026-03-29T01:00:00"},
        {"Europe/Berlin", "2026-10-25T03:00:00", "2026-10-25T02:00:00"},
        {"Europe/Berlin", "2045-03-26T02:30:00", "2045-03-26T01:00:00"},
        {"Europe/Berlin", "2045-10-29T02:30:00", "2045-10-29T00:30:00"},
        {"America/New_York", "2026-03-08T02:30:00", "2026-03-08T07:00:00"},
        {"America/New_York", "2026-11-01T01:30:00", "2026-11-01T05:30:00"},
        {"UTC", "2026-03-29T02:30:00", "2026-03-29T02:30:00"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TimeZone::named(c.zone).to_utc(local(c.local)), utc(c.utc))
            << c.zone << " " << c.local;
    }
}

// Names must match a zone exactly: wrong case, stray whitespace, a bare region, a path, another
// file of the zone folder, a rule string and an overlong name all throw ClockError.
TEST(TimeZone, UnknownNamesAreClockErrors) {
    for (const std::string& name :
         {std::string(""), std::string("Mars/Olympus_Mons"), std::string("europe/berlin"),
          std::string("Europe/Berlin\n"), std::string(" Europe/Berlin"), std::string("Europe"),
          std::string("../../etc/passwd"), std::string("/usr/share/zoneinfo/Europe/Berlin"),
          std::string("zone.tab"), std::string("posixrules"), std::string("right/UTC"),
          std::string("CET-1CEST,M3.5.0,M10.5.0/3"), std::string(5000, 'A')}) {
        EXPECT_THROW(TimeZone::named(name), ClockError) << name;
    }
    try {
        // The newline in the name must come out as a question mark, which keeps the error message
        // on one line.
        TimeZone::named("Mars/Olympus\nMons");
        ADD_FAILURE() << "no error";
    } catch (const ClockError& e) {
        EXPECT_STREQ(e.what(), "unknown time zone \"Mars/Olympus?Mons\"");
    }
}

// A default-constructed zone has a zero offset even in July, so local and UTC digits are the same.
TEST(TimeZone, DefaultIsUtcWithoutTheDatabase) {
    const TimeZone zone;
    EXPECT_EQ(zone.name(), "UTC");
    EXPECT_EQ(zone.offset_at(utc("2026-07-01T00:00:00")), chr::seconds{0});
    EXPECT_EQ(zone.to_utc(local("2026-07-01T00:00:00")), utc("2026-07-01T00:00:00"));
}

}  // namespace
}  // namespace engine
