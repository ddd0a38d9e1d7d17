/*
 * Checks the text side of the scenario language without starting a game. parse_script turns a
 * script into numbered lines of words or throws a ScriptError at a quoting fault, while the
 * helpers for durations, clock settings and expectations answer an empty optional for words they
 * cannot use. Report counts the outcomes, prints the failures and errors, and derives the closing
 * line and the exit code from them. The last test joins the two ends by passing a caught
 * ScriptError's line and reason to Report.
 */
#include "app/scenario/scenario_script.hpp"

#include <gtest/gtest.h>

#include <sstream>

namespace scenario {
namespace {

using Words = std::vector<std::string>;

// Lets the word tests compare plain lists. Any count other than one is recorded as a failure and
// answered with no words, since lines[0] does not exist for a text without commands.
Words words_of_single_line(std::string_view text) {
    const std::vector<Line> lines = parse_script(text);
    if (lines.size() != 1) {
        ADD_FAILURE() << "expected one command line in: " << text;
        return {};
    }
    return lines[0].words;
}

TEST(ParseScript, SplitsWordsOnBlanksAndQuotes) {
    struct Case {
        const char* line;
        Words words;
    };
    // Quotes group characters and do not end a word, so "a"b"c" is the one word abc, and a quoted
    // part may stand in the middle of a reference. A pair of quotes with nothing between them is
    // still a word, an empty one. A # begins a comment only as the first unquoted character of a
    // line; further on, or inside quotes, it is ordinary text.
    const Case cases[] = {
        {"store set-int Selected_level 1", {"store", "set-int", "Selected_level", "1"}},
        {"  \tframes\t\t 3   ", {"frames", "3"}},
        {R"(expect text A#0#1 "Deliver the Pizza On time")",
         {"expect", "text", "A#0#1", "Deliver the Pizza On time"}},
        {R"(ads unit X fail "")", {"ads", "unit", "X", "fail", ""}},
        {R"("" "")", {"", ""}},
        {R"("  two  blanks  ")", {"  two  blanks  "}},
        {"\"tab\tinside\"", {"tab\tinside"}},
        {R"("say \"hi\"")", {R"(say "hi")"}},
        {R"("a\\b" "\\")", {R"(a\b)", R"(\)"}},
        {R"(C:\dir\file)", {R"(C:\dir\file)"}},  // outside quotes a backslash is plain
        {R"(Zone{name="Drop Zone"}.x)", {"Zone{name=Drop Zone}.x"}},
        {R"("a"b"c")", {"abc"}},
        {"expect-log # not a comment", {"expect-log", "#", "not", "a", "comment"}},
        {"print A#2", {"print", "A#2"}},
        {R"("# quoted")", {"# quoted"}},
    };
    for (const auto& c : cases) EXPECT_EQ(words_of_single_line(c.line), c.words) << c.line;
}

// Blank and comment lines yield no command but still count, so the four commands carry the numbers
// 2, 6, 8 and 9. The byte order mark must be dropped before the first line is examined, or its #
// would not be seen as the start of a comment. Both kinds of line end are mixed on purpose.
TEST(ParseScript, NumbersLinesAsTheEditorShowsThem) {
    const std::string text =
        "\xEF\xBB\xBF# a fresh installation\r\n"
        "store set-int Selected_level 1\r\n"
        "\r\n"
        "   \t\r\n"
        "  # indented comment\r\n"
        "launch Level1\n"
        "\n"
        "expect text X \"a b\"\r\n"
        "wait 2.1";  // no line end after the last line
    const std::vector<Line> lines = parse_script(text);
    // Must hold before the lines are indexed below.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].number, 2);
    EXPECT_EQ(lines[0].words, (Words{"store", "set-int", "Selected_level", "1"}));
    EXPECT_EQ(lines[1].number, 6);
    EXPECT_EQ(lines[1].words, (Words{"launch", "Level1"}));
    EXPECT_EQ(lines[2].number, 8);
    EXPECT_EQ(lines[2].words, (Words{"expect", "text", "X", "a b"}));
    EXPECT_EQ(lines[3].number, 9);
    EXPECT_EQ(lines[3].words, (Words{"wait", "2.1"}));
}

// A byte order mark alone, or blanks without a line end, must not become a command with a strange
// or empty word.
TEST(ParseScript, EmptyOrCommentOnlyTextHasNoCommands) {
    for (const char* text : {"", "\n\n", "# only\r\n#comments\n", "\xEF\xBB\xBF", " \t "})
        EXPECT_TRUE(parse_script(text).empty()) << text;
}

TEST(ParseScript, QuoteFaultsAreErrorsOnTheirLine) {
    struct Case {
        const char* text;
        int line;
        const char* reason_start;
    };
    const Case cases[] = {
        {"launch\nexpect text X \"open", 2, "unterminated quote at column 15"},
        {"launch\r\n\r\nprint \"a\\\"\r\n", 3, "unterminated quote at column 7"},
        {"print \"ends in backslash\\", 1, "unterminated quote"},
        {"# fine\nprint \"x\\ny\"", 2, "bad escape \\n at column 9"},
        {"print \"\\t\"", 1, "bad escape \\t"},
        {"print ok\nprint \"ok\" \"\\q\" \"ok\"\nprint \"never reached", 2, "bad escape \\q"},
        {"print 5\"", 1, "unterminated quote at column 8"},
    };
    for (const auto& c : cases) {
        try {
            parse_script(c.text);
            // Reached only when parse_script did not throw.
            ADD_FAILURE() << "no error for: " << c.text;
        } catch (const ScriptError& e) {
            EXPECT_EQ(e.line, c.line) << c.text;
            EXPECT_TRUE(std::string_view(e.what()).starts_with(c.reason_start))
                << c.text << " gave: " << e.what();
        }
    }
}

TEST(ParseDuration, AnswersSecondsForUnitsInOrder) {
    struct Case {
        const char* text;
        double seconds;
    };
    // The parts are added up: 1d2h3m4s is 86400 + 7200 + 180 + 4 = 93784. Units may be left out,
    // as in 1d4s, and a number without a unit is seconds. An empty answer would also fail the
    // comparison, as it equals no number.
    const Case cases[] = {
        {"90s", 90},         {"45m", 2700},   {"25h", 90000},  {"2d", 172800},      {"1h30m", 5400},
        {"1d2h3m4s", 93784}, {"1d4s", 86404}, {"2.5", 2.5},    {"90", 90},          {"0", 0},
        {"0s", 0},           {"1.5h", 5400},  {"0.25s", 0.25}, {"100000d", 8.64e9},
    };
    for (const auto& c : cases) EXPECT_EQ(parse_duration(c.text), c.seconds) << c.text;
}

// Units must go from larger to smaller without repeats, which rules out 30m1h and 1h1h, and a
// number after a unit needs its own, which rules out 1h30. A decimal point needs digits on both
// sides. Signs, exponents, capitals and blanks are refused.
TEST(ParseDuration, RejectsMalformedText) {
    for (const char* bad :
         {"",  " ",   "-5s", "-2",  "+5s",   "5x",  "5ms",  "5S",  "1h1h", "30m1h", "1s1d", "1h30",
          "h", "1hm", "1.s", ".5s", "1..5s", "1e3", "1e3s", "5 s", " 5s",  "5s ",   "1,5h", "5sec"})
        EXPECT_FALSE(parse_duration(bad).has_value()) << '"' << bad << '"';
}

TEST(ParseClockSet, ReadsDateTimeAndZone) {
    const Words args{"2026-03-28T10:00:00", "Europe/Berlin"};
    EXPECT_EQ(parse_clock_set(args), (ClockSetting{2026, 3, 28, 10, 0, 0, "Europe/Berlin"}));

    // The first and last accepted years, the last second of a day, and leap days: 2000 has one
    // because it is divisible by 400.
    for (const char* date : {"2024-02-29T00:00:00", "2000-02-29T23:59:59", "0001-01-01T00:00:00",
                             "9999-12-31T23:59:59", "2026-04-30T12:00:00", "2026-01-31T00:00:00"})
        EXPECT_TRUE(parse_clock_set(Words{date, "UTC"}).has_value()) << date;
}

TEST(ParseClockSet, RejectsImpossibleOrMalformedDates) {
    // 1900 is divisible by 100 but not by 400, so it has no 29 February. Each remaining date
    // breaks one rule of range or form, such as hour 24, second 60, a one-digit month or a
    // trailing Z.
    for (const char* date : {"2023-02-29T12:00:00",  "1900-02-29T12:00:00",
                             "2026-04-31T12:00:00",  "2026-13-01T12:00:00",
                             "2026-00-10T12:00:00",  "2026-01-00T12:00:00",
                             "2026-01-32T12:00:00",  "0000-01-01T12:00:00",
                             "2026-01-15T24:00:00",  "2026-01-15T12:60:00",
                             "2026-01-15T12:00:60",  "2026-1-15T12:00:00",
                             "2026-01-15 12:00:00",  "2026-01-15t12:00:00",
                             "2026/01/15T12:00:00",  "2026-01-15T12:00",
                             "2026-01-15T12:00:00Z", "+026-01-15T12:00:00",
                             "2026-01-15T1a:00:00",  ""})
        EXPECT_FALSE(parse_clock_set(Words{date, "UTC"}).has_value()) << date;

    // Exactly two words are needed, and the zone may not be empty.
    EXPECT_FALSE(parse_clock_set(Words{"2026-01-15T12:00:00"}).has_value());
    EXPECT_FALSE(parse_clock_set(Words{"2026-01-15T12:00:00", "UTC", "extra"}).has_value());
    EXPECT_FALSE(parse_clock_set(Words{"2026-01-15T12:00:00", ""}).has_value());
    EXPECT_FALSE(parse_clock_set(Words{}).has_value());
}

// Parsing has already made a quoted text one word, so a value with blanks needs no special care
// here.
TEST(SplitExpect, LastWordIsTheValue) {
    const auto text = split_expect(Words{"text", "A.b#0#1", "Deliver the Pizza On time"});
    ASSERT_TRUE(text.has_value());
    EXPECT_EQ(text->query, (Words{"text", "A.b#0#1"}));
    EXPECT_EQ(text->value, "Deliver the Pizza On time");

    const auto scene = split_expect(Words{"scene", "Level1"});
    ASSERT_TRUE(scene.has_value());
    EXPECT_EQ(scene->query, Words{"scene"});
    EXPECT_EQ(scene->value, "Level1");

    // An empty value is a valid expectation and differs from a missing one, which is refused
    // below.
    const auto empty_value = split_expect(Words{"text", "X", ""});
    ASSERT_TRUE(empty_value.has_value());
    EXPECT_EQ(empty_value->value, "");

    EXPECT_FALSE(split_expect(Words{"scene"}).has_value());
    EXPECT_FALSE(split_expect(Words{}).has_value());
}

TEST(Report, PrintsOutcomesAndChoosesExitCode) {
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas capture nothing; each works on
        // the Report handed to it.
        void (*run)(Report&);
        const char* output;
        const char* closing;
        int exit_code;
    };
    // An error decides the exit code even after failures, but it is not counted: one pass, one
    // failure and one error close with "1 passed, 1 failed" and exit with 2. With nothing checked
    // the result is 0.
    const Case cases[] = {
        {"nothing checked", [](Report&) {}, "", "0 passed, 0 failed", 0},
        {"all passed",
         [](Report& r) {
             r.pass();
             r.pass();
             r.pass();
         },
         "", "3 passed, 0 failed", 0},
        {"a failure among passes",
         [](Report& r) {
             r.pass();
             r.fail(7, "04:59", "04:58");
             r.pass();
         },
         "FAIL line 7: 04:59 / 04:58\n", "2 passed, 1 failed", 1},
        {"every failure printed",
         [](Report& r) {
             r.fail(3, "true", "false");
             r.fail(9, "Deliver the Pizza", "none");
         },
         "FAIL line 3: true / false\nFAIL line 9: Deliver the Pizza / none\n", "0 passed, 2 failed",
         1},
        {"an error after a failure",
         [](Report& r) {
             r.pass();
             r.fail(4, "1", "0");
             r.error(5, "unknown command jump");
         },
         "FAIL line 4: 1 / 0\nERROR line 5: unknown command jump\n", "1 passed, 1 failed", 2},
        {"an error alone", [](Report& r) { r.error(1, "unterminated quote at column 6"); },
         "ERROR line 1: unterminated quote at column 6\n", "0 passed, 0 failed", 2},
    };
    for (const auto& c : cases) {
        std::ostringstream out;
        Report report(out);
        c.run(report);
        EXPECT_EQ(out.str(), c.output) << c.name;
        EXPECT_EQ(report.closing_line(), c.closing) << c.name;
        EXPECT_EQ(report.exit_code(), c.exit_code) << c.name;
    }
}

TEST(Report, ScriptErrorCarriesLineAndReasonForTheErrorLine) {
    std::ostringstream out;
    Report report(out);
    try {
        parse_script("launch\n\nprint \"x\\y\"\n");
        FAIL() << "no error";
    } catch (const ScriptError& e) {
        report.error(e.line, e.what());
    }
    EXPECT_EQ(
        out.str(),
        "ERROR line 3: bad escape \\y at column 9 (inside quotes only \\\" and \\\\ escape)\n");
    EXPECT_EQ(report.exit_code(), 2);
}

}  // namespace
}  // namespace scenario
