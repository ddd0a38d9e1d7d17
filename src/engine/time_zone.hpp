#pragma once
// An IANA time zone: the offset from UTC at any instant, and wall-clock time both ways.
// Needs: the system's compiled zone files in /usr/share/zoneinfo (Debian's tzdata), read by
// date/tz built to use them; nothing is ever downloaded.
// Gives: offsets for every instant of the years 1 to 9999, including those past the last
// change listed in the zone's file (2037 for most zones), and local-to-UTC conversion with one
// documented rule for skipped and repeated local times.
// How: date/tz answers from the file's list of changes. For instants past its last change,
// where date/tz would keep the last offset forever, the zone file's closing POSIX rule
// ("CET-1CEST,M3.5.0,M10.5.0/3") takes over, evaluated by date/tz's POSIX zone.

#include <chrono>
#include <memory>
#include <stdexcept>
#include <string_view>

namespace engine {

using UtcTime = std::chrono::sys_time<std::chrono::milliseconds>;
using LocalTime = std::chrono::local_time<std::chrono::milliseconds>;

// An unknown or unreadable time zone, or a time outside the years 1 to 9999.
class ClockError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class TimeZone {
  public:
    // UTC without the database, so that a machine without tzdata still has a working clock.
    TimeZone() = default;
    // Throws ClockError for a name the database does not have, or a zone it cannot read.
    static TimeZone named(std::string_view name);
    // The zone /etc/localtime names (TZ is not consulted); throws ClockError when there is none.
    static TimeZone of_system();

    // The IANA name as the database knows it ("Europe/Berlin", "UTC").
    std::string_view name() const;
    // Local minus UTC at that instant: +1 h in Berlin in winter, +2 h in summer.
    std::chrono::seconds offset_at(UtcTime utc) const;
    LocalTime to_local(UtcTime utc) const {
        return LocalTime{(utc + offset_at(utc)).time_since_epoch()};
    }
    // The instant at which the wall clock shows `local`. A local time that the zone skips
    // (02:30 in Berlin on 2026-03-29) gives the instant the gap ends (03:00 summer time); one
    // that it shows twice (02:30 on 2026-10-25) gives the first, earlier occurrence.
    UtcTime to_utc(LocalTime local) const;

  private:
    struct Rules;
    std::shared_ptr<const Rules> rules_;  // immutable, shared by copies; null is UTC
};

}  // namespace engine
