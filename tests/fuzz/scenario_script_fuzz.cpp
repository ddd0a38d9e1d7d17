// Fuzz target: scenario script text, split into command lines, and each command's words read
// the way the runner reads them (durations, clock settings, expect lines).
// Every input must end in lines or a ScriptError; a parsed clock setting must be a real date
// and time, a parsed duration a finite number of seconds, 0 or more.

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string_view>

#include "app/scenario/scenario_script.hpp"

namespace {

bool is_leap(int y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

bool is_real_setting(const scenario::ClockSetting& c) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (c.year < 1 || c.year > 9999 || c.month < 1 || c.month > 12) return false;
    const int days = kDays[c.month - 1] + (c.month == 2 && is_leap(c.year) ? 1 : 0);
    return c.day >= 1 && c.day <= days && c.hour >= 0 && c.hour <= 23 && c.minute >= 0 &&
           c.minute <= 59 && c.second >= 0 && c.second <= 59;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<scenario::Line> lines;
    try {
        lines = scenario::parse_script(text);
    } catch (const scenario::ScriptError& e) {
        if (e.line < 1) abort();
        return 0;
    }
    for (const scenario::Line& line : lines) {
        if (line.number < 1 || line.words.empty()) abort();
        const std::span<const std::string> args(line.words.begin() + 1, line.words.end());
        for (const std::string& word : line.words) {
            if (auto seconds = scenario::parse_duration(word);
                seconds && (!std::isfinite(*seconds) || *seconds < 0))
                abort();
        }
        if (auto setting = scenario::parse_clock_set(args); setting && !is_real_setting(*setting))
            abort();
        if (auto parts = scenario::split_expect(args); parts && parts->query.empty()) abort();
    }
    return 0;
}
