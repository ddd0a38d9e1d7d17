// Scenario script text.
// Needs: the script file's text; single words of it (durations, clock settings, expect lines).
// Gives: the commands as numbered word lists, durations in seconds, checked clock settings,
// and the FAIL/ERROR lines, closing line and exit code of a run.
// How: one pass per line with a small quote state; a duration is read as number-unit pairs
// whose units must step forward through d, h, m, s.

#include "app/scenario/scenario_script.hpp"
#include "engine/file_text.hpp"

#include <array>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <memory>
#include <system_error>

namespace scenario {

namespace {

bool is_blank(char c) {
    return c == ' ' || c == '\t';
}

std::string column_note(size_t index) {
    return " at column " + std::to_string(index + 1);
}

std::vector<std::string> split_words(std::string_view line, int number) {
    std::vector<std::string> words;
    size_t i = 0;
    for (;;) {
        while (i < line.size() && is_blank(line[i])) ++i;
        if (i == line.size()) return words;

        std::string word;
        while (i < line.size() && !is_blank(line[i])) {
            if (line[i] != '"') {
                word += line[i++];
                continue;
            }
            const size_t opened = i++;
            for (;;) {
                if (i == line.size())
                    throw ScriptError(number, "unterminated quote" + column_note(opened));
                const char c = line[i++];
                if (c == '"') break;
                if (c != '\\') {
                    word += c;
                    continue;
                }
                if (i == line.size())
                    throw ScriptError(number, "unterminated quote" + column_note(opened));
                const char escaped = line[i];
                if (escaped != '"' && escaped != '\\')
                    throw ScriptError(number, std::string("bad escape \\") + escaped +
                                                  column_note(i - 1) +
                                                  " (inside quotes only \\\" and \\\\ escape)");
                word += escaped;
                ++i;
            }
        }
        words.push_back(std::move(word));
    }
}

bool is_comment(std::string_view line) {
    const size_t first = line.find_first_not_of(" \t");
    return first != std::string_view::npos && line[first] == '#';
}

// An unsigned decimal at text[pos]: digits, optionally '.' and more digits. Moves pos past it.
std::optional<double> read_unsigned_decimal(std::string_view text, size_t& pos) {
    const size_t start = pos;
    auto skip_digits = [&] {
        const size_t from = pos;
        while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') ++pos;
        return pos > from;
    };
    if (!skip_digits()) return std::nullopt;
    if (pos < text.size() && text[pos] == '.') {
        ++pos;
        if (!skip_digits()) return std::nullopt;
    }
    double value = 0;
    auto [ptr, ec] = std::from_chars(text.data() + start, text.data() + pos, value);
    if (ec != std::errc{} || ptr != text.data() + pos) return std::nullopt;
    return value;
}

struct DurationUnit {
    char letter;
    double seconds;
};
constexpr std::array<DurationUnit, 4> kDurationUnits{
    {{'d', 86400}, {'h', 3600}, {'m', 60}, {'s', 1}}};

// Two digits at text[pos], as a number; -1 if either is not a digit.
int two_digits(std::string_view text, size_t pos) {
    const char a = text[pos], b = text[pos + 1];
    if (a < '0' || a > '9' || b < '0' || b > '9') return -1;
    return (a - '0') * 10 + (b - '0');
}

bool is_leap_year(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int days_in_month(int year, int month) {
    constexpr std::array<int, 12> kDays{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && is_leap_year(year) ? 29 : kDays[month - 1];
}

}  // namespace

std::vector<Line> parse_script(std::string_view text) {
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());

    std::vector<Line> lines;
    int number = 0;
    while (!text.empty()) {
        ++number;
        const size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (line.ends_with('\r')) line.remove_suffix(1);

        if (is_comment(line)) continue;
        std::vector<std::string> words = split_words(line, number);
        if (!words.empty()) lines.push_back(Line{number, std::move(words)});
    }
    return lines;
}

std::optional<double> parse_duration(std::string_view text) {
    if (text.empty()) return std::nullopt;
    double total = 0;
    size_t next_unit = 0;  // index into kDurationUnits of the first unit still allowed
    size_t pos = 0;
    while (pos < text.size()) {
        const std::optional<double> number = read_unsigned_decimal(text, pos);
        if (!number) return std::nullopt;
        if (pos == text.size()) {
            if (next_unit != 0) return std::nullopt;  // "1h30": the 30 has no unit
            total = *number;                          // plain seconds
            break;
        }
        const char letter = text[pos++];
        size_t unit = next_unit;
        while (unit < kDurationUnits.size() && kDurationUnits[unit].letter != letter) ++unit;
        if (unit == kDurationUnits.size()) return std::nullopt;  // unknown, repeated or late
        total += *number * kDurationUnits[unit].seconds;
        next_unit = unit + 1;
    }
    if (!std::isfinite(total)) return std::nullopt;
    return total;
}

std::optional<std::string> read_script_file(const std::filesystem::path& file, std::string& why) {
    return engine::try_read_file(file, why);
}

std::optional<ClockSetting> parse_clock_set(std::span<const std::string> args) {
    if (args.size() != 2 || args[1].empty()) return std::nullopt;
    const std::string_view t = args[0];
    // YYYY-MM-DDTHH:MM:SS
    if (t.size() != 19 || t[4] != '-' || t[7] != '-' || t[10] != 'T' || t[13] != ':' ||
        t[16] != ':')
        return std::nullopt;
    const int century = two_digits(t, 0), year_in_century = two_digits(t, 2);
    if (century < 0 || year_in_century < 0) return std::nullopt;

    ClockSetting s{century * 100 + year_in_century,
                   two_digits(t, 5),
                   two_digits(t, 8),
                   two_digits(t, 11),
                   two_digits(t, 14),
                   two_digits(t, 17),
                   args[1]};
    if (s.year < 1 || s.month < 1 || s.month > 12) return std::nullopt;
    if (s.day < 1 || s.day > days_in_month(s.year, s.month)) return std::nullopt;
    if (s.hour < 0 || s.hour > 23 || s.minute < 0 || s.minute > 59 || s.second < 0 || s.second > 59)
        return std::nullopt;
    return s;
}

std::optional<ExpectParts> split_expect(std::span<const std::string> args) {
    if (args.size() < 2) return std::nullopt;
    return ExpectParts{{args.begin(), args.end() - 1}, args.back()};
}

namespace {

// Text from the script or the game as one line of the report: control bytes (a terminal's
// escape sequences, a carriage return) are shown as \xHH rather than acted on.
std::string printable(std::string_view text) {
    static const char* kHex = "0123456789abcdef";
    std::string out;
    out.reserve(text.size());
    for (unsigned char c : text) {
        if (c < 0x20 || c == 0x7f) {
            out += "\\x";
            out += kHex[c >> 4];
            out += kHex[c & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

}  // namespace

void Report::fail(int line, std::string_view expected, std::string_view found) {
    ++failed_;
    out_ << "FAIL line " << line << ": " << printable(expected) << " / " << printable(found)
         << '\n';
}

void Report::error(int line, std::string_view reason) {
    has_error_ = true;
    // The runner exits right after this; the line must not wait in a buffer.
    out_ << "ERROR line " << line << ": " << printable(reason) << std::endl;
}

std::string Report::closing_line() const {
    return std::to_string(passed_) + " passed, " + std::to_string(failed_) + " failed";
}

int Report::exit_code() const {
    if (has_error_) return 2;
    return failed_ > 0 ? 1 : 0;
}

}  // namespace scenario
