#pragma once
// The device's clock: the current instant and the local wall-clock time in an IANA time zone.
// Needs: the system's time-zone database in /usr/share/zoneinfo (Debian's tzdata), read by
// date/tz built to use it; nothing is ever downloaded.
// Gives: now_utc, and the local time and UTC offset of the clock's zone at any instant.
// SystemClock reads the real clock and the system's zone; ScriptedClock is set and advanced
// by a script or a test, never reads the wall clock and never touches the process's TZ.
// How: a TimeZone (time_zone.hpp) answers offsets; the clocks only say what instant it is.

#include <chrono>
#include <optional>
#include <string_view>

#include "engine/time_zone.hpp"

namespace engine {

class LocalClock {
  public:
    virtual ~LocalClock() = default;

    virtual UtcTime now_utc() const = 0;

    const TimeZone& zone() const { return zone_; }
    std::string_view zone_name() const { return zone_.name(); }
    // Wall-clock time in the zone at that instant, with the offset in force then.
    LocalTime local_time_at(UtcTime utc) const { return zone_.to_local(utc); }
    // Local minus UTC at that instant.
    std::chrono::seconds offset_at(UtcTime utc) const { return zone_.offset_at(utc); }
    LocalTime now_local() const { return local_time_at(now_utc()); }

  protected:
    LocalClock() = default;  // UTC
    void set_zone(TimeZone zone) { zone_ = std::move(zone); }

  private:
    TimeZone zone_;
};

// The real clock in the system's zone: the zone named by TZ (":Europe/Berlin" or
// "Europe/Berlin"), else /etc/localtime, else UTC when neither names a zone the database has.
class SystemClock : public LocalClock {
  public:
    SystemClock();
    // The real clock in a chosen zone; throws ClockError for an unknown zone.
    explicit SystemClock(std::string_view zone_name) { set_zone(TimeZone::named(zone_name)); }
    UtcTime now_utc() const override;
};

// A clock that moves only when told to.
class ScriptedClock : public LocalClock {
  public:
    // 2026-01-15T12:00:00 UTC, where a scenario starts unless told otherwise.
    ScriptedClock();
    // Throws ClockError like set().
    ScriptedClock(LocalTime local, std::string_view zone_name);

    // The clock now shows `local` in that zone. A local time that the zone skips (a spring
    // change, 02:30 in Berlin on 2026-03-29) becomes the instant the gap ends (03:00 summer
    // time); one that the zone shows twice (an autumn change, 02:30 on 2026-10-25) becomes its
    // first, earlier occurrence (summer time): TimeZone::to_utc. Throws ClockError, and leaves
    // the clock unchanged, for an unknown zone or an instant outside the years 1 to 9999.
    void set(LocalTime local, std::string_view zone_name);
    // The clock now shows that instant; the zone stays. Throws ClockError outside 1 to 9999.
    void set_utc(UtcTime utc);
    // Moves the clock by real seconds (negative moves it back). Fractions accumulate exactly
    // enough that 60 steps of 1/60 s make one whole second. Throws ClockError, and leaves the
    // clock unchanged, for a non-finite step or one that leaves the years 1 to 9999.
    void advance(double seconds);

    UtcTime now_utc() const override;

  private:
    std::chrono::sys_time<std::chrono::microseconds> base_;
    double fraction_ = 0;  // seconds past base_, kept in [0, 1)
};

// Reads "YYYY-MM-DDTHH:MM:SS" exactly (a real calendar date, 00:00:00 to 23:59:59); nothing
// else is accepted.
std::optional<LocalTime> parse_local_date_time(std::string_view text);

}  // namespace engine
