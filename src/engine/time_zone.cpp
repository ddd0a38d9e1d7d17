#include "engine/time_zone.hpp"

#include <date/tz.h>
// date 3.0.1's ptz.h names hh_mm_ss unqualified after `using namespace date; using namespace
// std::chrono;`, which C++20's own std::chrono::hh_mm_ss makes ambiguous. A declaration in its
// namespace is found first and settles it.
namespace Posix {
using date::hh_mm_ss;
}
#include <date/ptz.h>

#include <algorithm>
#include <fstream>
#include <optional>
#include <string>

// Debian's libdate-tz is built with USE_OS_TZDB=1: it reads the compiled zone files of the
// system's tzdata and has no download code at all. The setting changes the library's types, so
// every file that includes date/tz.h must agree with the library; the date::date-tz CMake
// target passes it, a hand-written compile line must too.
#if !USE_OS_TZDB
#error "build with -DUSE_OS_TZDB=1 (the date::date-tz target sets it) to match Debian's libdate-tz"
#endif

namespace engine {

namespace chr = std::chrono;

struct TimeZone::Rules {
    const date::time_zone* listed = nullptr;  // owned by date/tz's database until exit
    std::optional<Posix::time_zone> closing;  // the file's rule for instants past its list
    date::sys_seconds closing_from;           // the last listed change
};

namespace {

constexpr const char* kZoneDir = "/usr/share/zoneinfo/";  // where Debian's date/tz reads

// A zone name as the caller gave it, made safe for a one-line error message.
std::string quoted(std::string_view name) {
    std::string out = "\"";
    for (char c : name.substr(0, 100)) out += (static_cast<unsigned char>(c) < 0x20) ? '?' : c;
    return out + (name.size() > 100 ? "...\"" : "\"");
}

// The POSIX rule that closes a version 2+ zone file: its last line, between two newlines.
std::optional<std::string> closing_rule(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    char head[5] = {};
    if (!in.read(head, 5) || std::string_view(head, 4) != "TZif" || head[4] < '2')
        return std::nullopt;
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    const std::streamoff tail = std::min<std::streamoff>(size, 512);
    std::string bytes(static_cast<size_t>(tail), '\0');
    in.seekg(size - tail);
    if (!in.read(bytes.data(), tail) || bytes.size() < 2 || bytes.back() != '\n')
        return std::nullopt;
    const size_t start = bytes.rfind('\n', bytes.size() - 2);
    if (start == std::string::npos) return std::nullopt;
    std::string rule = bytes.substr(start + 1, bytes.size() - start - 2);
    if (rule.empty()) return std::nullopt;
    for (char c : rule)
        if (c < 0x21 || c > 0x7e) return std::nullopt;
    return rule;
}

}  // namespace

TimeZone TimeZone::named(std::string_view name) {
    try {
        date::get_tzdb();
    } catch (const std::exception& e) {
        throw ClockError(std::string("the time-zone database cannot be read: ") + e.what());
    }
    auto rules = std::make_shared<Rules>();
    try {
        rules->listed = date::locate_zone(name);
    } catch (const std::exception&) {
        throw ClockError("unknown time zone " + quoted(name));
    }
    // The zone's file is read on first use; read it now, so that a damaged file is an error
    // here and not later inside a frame.
    try {
        const auto far = date::sys_days{date::year{9999} / 1 / 1};
        rules->closing_from = rules->listed->get_info(far).begin;
    } catch (const std::exception& e) {
        throw ClockError("time zone " + quoted(name) + " cannot be read: " + e.what());
    }
    // Without a usable closing rule the last listed offset simply continues.
    if (auto rule = closing_rule(kZoneDir + rules->listed->name())) {
        try {
            rules->closing.emplace(*rule);
        } catch (const std::exception&) {
        }
    }
    TimeZone zone;
    zone.rules_ = std::move(rules);
    return zone;
}

TimeZone TimeZone::of_system() {
    std::string name;
    try {
        name = date::current_zone()->name();
    } catch (const std::exception& e) {
        throw ClockError(std::string("the system's time zone is unknown: ") + e.what());
    }
    return named(name);
}

std::string_view TimeZone::name() const {
    if (!rules_) return "UTC";
    return rules_->listed->name();  // the database's string, not a copy
}

chr::seconds TimeZone::offset_at(UtcTime utc) const {
    if (!rules_) return chr::seconds{0};
    const auto at = chr::floor<chr::seconds>(utc);
    if (rules_->closing && at >= rules_->closing_from) return rules_->closing->get_info(at).offset;
    return rules_->listed->get_info(at).offset;
}

UtcTime TimeZone::to_utc(LocalTime local) const {
    if (!rules_) return UtcTime{local.time_since_epoch()};
    const date::local_time<chr::milliseconds> wall{local.time_since_epoch()};
    // For a skipped time both choices give the end of the gap; for a repeated one, earliest
    // is the first occurrence. The two rule sets agree around the last listed change.
    const UtcTime listed = rules_->listed->to_sys(wall, date::choose::earliest);
    if (rules_->closing && listed >= rules_->closing_from)
        return rules_->closing->to_sys(wall, date::choose::earliest);
    return listed;
}

}  // namespace engine
