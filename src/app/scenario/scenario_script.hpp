#pragma once
// The text side of a scenario script: lines and words, durations, clock settings, and the
// report of checks and errors with the runner's exit code. Nothing here needs a running game.

#include <filesystem>
#include <optional>
#include <ostream>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace scenario {

// A command line of the script. number counts from 1 over every line of the file, blank and
// comment lines included, so it is the line an editor shows.
struct Line {
    int number;
    std::vector<std::string> words;
};

// A fault in the script's text (an unterminated quote, a bad escape) or in a command found
// while running it; what() is the reason without the line.
struct ScriptError : std::runtime_error {
    ScriptError(int line, const std::string& reason) : std::runtime_error(reason), line(line) {}
    int line;
};

// One Line per command, in file order. Blank lines and lines whose first non-blank character
// is '#' are skipped; blanks are spaces and tabs. A double-quoted part of a word keeps its
// blanks and may sit next to unquoted text (name="Drop Zone" is the word name=Drop Zone);
// inside quotes \" is a quote and \\ a backslash, any other backslash is an error; outside
// quotes a backslash is an ordinary character. "" is an empty word. Line ends may be LF or
// CRLF, and a leading UTF-8 byte-order mark is ignored. Throws ScriptError.
std::vector<Line> parse_script(std::string_view text);

// The whole text of a script file; nullopt with `why` set when it cannot be opened or a read
// fails part way (a folder, no read permission, an I/O error), so that an unreadable script is
// never run as an empty one.
std::optional<std::string> read_script_file(const std::filesystem::path& file, std::string& why);

// Seconds in a `clock advance` duration: units d, h, m, s, each at most once and in that
// order (90s, 25h, 2d, 1h30m, 1d2h3m4s, 1.5h), or a plain number of seconds (2.5). Numbers
// are unsigned decimals (digits, optionally a point and more digits). Empty text, unknown or
// repeated or out-of-order units, a number without a unit after one with a unit, and signs
// answer nullopt.
std::optional<double> parse_duration(std::string_view text);

// The local wall-clock time and zone of `clock set YYYY-MM-DDTHH:MM:SS ZONE`.
struct ClockSetting {
    int year, month, day;      // year 1..9999, month 1..12, day valid for the month
    int hour, minute, second;  // 0..23, 0..59, 0..59
    std::string zone;          // an IANA zone name as written; not checked here
    bool operator==(const ClockSetting&) const = default;
};

// args are the words after `clock set`: exactly the date-time and the zone. Answers nullopt
// for another count of words or a date-time that is not exactly in that form or not a real
// date (Gregorian leap years: 2024-02-29 and 2000-02-29 exist, 1900-02-29 does not).
std::optional<ClockSetting> parse_clock_set(std::span<const std::string> args);

// `expect QUERY VALUE`: args are the words after `expect`; the last is the value, the words
// before it the query. nullopt unless there is at least one query word and a value.
struct ExpectParts {
    std::vector<std::string> query;
    std::string value;
};
std::optional<ExpectParts> split_expect(std::span<const std::string> args);

// Outcome of a run: passed and failed checks, and a script error. Lines go to the stream
// given at construction, which must outlive the report.
class Report {
  public:
    explicit Report(std::ostream& out) : out_(out) {}

    // An `expect` check that held.
    void pass() { ++passed_; }
    // A check that did not hold (an expect, a refused click, a wait-until that timed out):
    // prints "FAIL line N: <expected> / <found>"; the run goes on.
    void fail(int line, std::string_view expected, std::string_view found);
    // Prints "ERROR line N: <reason>"; the runner stops at once.
    void error(int line, std::string_view reason);

    int passed() const { return passed_; }
    int failed() const { return failed_; }
    bool has_error() const { return has_error_; }

    // "N passed, M failed".
    std::string closing_line() const;
    // 2 after a script error, else 1 if any check failed, else 0.
    int exit_code() const;

  private:
    std::ostream& out_;
    int passed_ = 0;
    int failed_ = 0;
    bool has_error_ = false;
};

}  // namespace scenario
