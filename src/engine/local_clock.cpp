#include "engine/local_clock.hpp"

#include <cmath>
#include <cstdlib>
#include <string>

namespace engine {

namespace {

namespace chr = std::chrono;

// The years every clock stays within, so that stored claim times and calendar arithmetic
// never leave their ranges.
constexpr chr::sys_days kEarliest = chr::sys_days{chr::year{1} / 1 / 1};
constexpr chr::sys_days kEnd = chr::sys_days{chr::year{10000} / 1 / 1};
// A little more than the whole allowed span, in seconds; larger steps are refused before any
// conversion can overflow.
constexpr double kLongestStep = 4e11;

template <class Duration>
void check_range(chr::sys_time<Duration> t) {
    if (t < kEarliest || t >= kEnd) throw ClockError("time outside the years 1 to 9999");
}

int digits(std::string_view text, size_t at, size_t count) {
    int value = 0;
    for (size_t i = at; i < at + count; ++i) {
        if (text[i] < '0' || text[i] > '9') return -1;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

}  // namespace

SystemClock::SystemClock() {
    if (const char* tz = std::getenv("TZ"); tz && *tz) {
        std::string_view name = tz;
        if (name.front() == ':') name.remove_prefix(1);
        if (const size_t at = name.find("zoneinfo/"); at != std::string_view::npos)
            name.remove_prefix(at + 9);
        try {
            set_zone(TimeZone::named(name));
            return;
        } catch (const ClockError&) {
            // A POSIX rule such as "CET-1CEST" or a zone we lack: fall back to the system's.
        }
    }
    try {
        set_zone(TimeZone::of_system());
    } catch (const ClockError&) {
        // No /etc/localtime, or no database: UTC, as set by the base.
    }
}

UtcTime SystemClock::now_utc() const {
    return chr::floor<chr::milliseconds>(chr::system_clock::now());
}

ScriptedClock::ScriptedClock() : base_(chr::sys_days{chr::year{2026} / 1 / 15} + chr::hours{12}) {}

ScriptedClock::ScriptedClock(LocalTime local, std::string_view zone_name) : ScriptedClock() {
    set(local, zone_name);
}

void ScriptedClock::set(LocalTime local, std::string_view zone_name) {
    // A day of slack either side covers every zone offset; the instant is checked exactly
    // below. The early check keeps absurd times away from the zone arithmetic.
    if (local < LocalTime{kEarliest.time_since_epoch()} - chr::days{1} ||
        local >= LocalTime{kEnd.time_since_epoch()} + chr::days{1})
        throw ClockError("time outside the years 1 to 9999");
    TimeZone zone = TimeZone::named(zone_name);
    const UtcTime utc = zone.to_utc(local);
    check_range(utc);
    set_zone(std::move(zone));
    base_ = utc;
    fraction_ = 0;
}

void ScriptedClock::set_utc(UtcTime utc) {
    check_range(utc);
    base_ = utc;
    fraction_ = 0;
}

void ScriptedClock::advance(double seconds) {
    if (!std::isfinite(seconds)) throw ClockError("clock step is not a finite number of seconds");
    if (std::abs(seconds) > kLongestStep) throw ClockError("time outside the years 1 to 9999");
    // Whole seconds move the base exactly; only the fraction is carried in floating point.
    const double total = fraction_ + seconds;
    const double whole = std::floor(total);
    const auto next_base = base_ + chr::seconds{static_cast<int64_t>(whole)};
    check_range(next_base);
    base_ = next_base;
    fraction_ = total - whole;
}

UtcTime ScriptedClock::now_utc() const {
    // Rounded to the microsecond first, so that a sum of frame steps that should be whole
    // (60 x 1/60 s) and lands a hair below reads as whole.
    const chr::microseconds part{std::llround(fraction_ * 1e6)};
    return chr::floor<chr::milliseconds>(base_ + part);
}

std::optional<LocalTime> parse_local_date_time(std::string_view text) {
    if (text.size() != 19 || text[4] != '-' || text[7] != '-' || text[10] != 'T' ||
        text[13] != ':' || text[16] != ':')
        return std::nullopt;
    const int y = digits(text, 0, 4), mo = digits(text, 5, 2), d = digits(text, 8, 2);
    const int h = digits(text, 11, 2), mi = digits(text, 14, 2), s = digits(text, 17, 2);
    if (y < 1 || mo < 0 || d < 0 || h < 0 || h > 23 || mi < 0 || mi > 59 || s < 0 || s > 59)
        return std::nullopt;
    const chr::year_month_day date{chr::year{y}, chr::month{static_cast<unsigned>(mo)},
                                   chr::day{static_cast<unsigned>(d)}};
    if (!date.ok()) return std::nullopt;
    return LocalTime{(chr::sys_days{date} + chr::hours{h} + chr::minutes{mi} + chr::seconds{s})
                         .time_since_epoch()};
}

}  // namespace engine
