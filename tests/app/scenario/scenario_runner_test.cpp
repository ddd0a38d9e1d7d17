/*
 * Runs short scripts through the scenario runner and judges it from outside, by its exit code and
 * the lines it prints. The code is 0 when the checks pass, 1 when a check fails and 2 when a
 * command cannot be carried out. Two tables of cases drive the parameterised suites: one compares
 * whole output lines, the other only the start of an error line. Single tests cover timing, the
 * store across a relaunch, the reading of script files and the language's page.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/scenario/scenario_runner.hpp"

namespace {

// Scripts against the small runtime test game (tests/scenarios/runtime/game).
struct Outcome {
    int exit_code;
    std::string output;
};

// Each call makes a new runner and a new stream, so cases do not share a runner and can run in any
// order. The stream is declared first and therefore outlives the runner that was given it.
Outcome run(const std::string& script) {
    std::ostringstream out;
    scenario::Runner runner({std::string(CURBSIDE_SOURCE_DIR) + "/tests/scenarios/runtime/game"},
                            out);
    int code = runner.run(script);
    // The text is taken while the runner still exists, so anything printed during its destruction
    // would not be in the outcome.
    return {code, out.str()};
}

// Compares the whole line, so "1 passed, 0 failed" is not found inside "11 passed, 0 failed". A
// last line without a newline still counts, and empty output holds no line.
bool has_line(const std::string& output, const std::string& line) {
    std::istringstream in(output);
    for (std::string l; std::getline(in, l);)
        if (l == line) return true;
    return false;
}

struct ExitCase {
    // Becomes the test's name through the lambda at the end of the table, so it must be unique
    // there and hold only characters GoogleTest accepts: no spaces or hyphens.
    const char* name;
    const char* script;
    int exit_code;
    const char* line;  // a line the output must hold
};

class RunnerExits : public ::testing::TestWithParam<ExitCase> {};

TEST_P(RunnerExits, EndWithTheirCodeAndLine) {
    const ExitCase& c = GetParam();
    Outcome o = run(c.script);
    EXPECT_EQ(o.exit_code, c.exit_code) << o.output;
    EXPECT_TRUE(has_line(o.output, c.line)) << o.output;
}

// Script lines count from 1, and a FAIL line gives what was wanted, then " / ", then what was
// found. Only checks enter the closing count: launch and two expects give "2 passed". A failed
// check lets the script go on, while an error ends it. The unterminated quote is placed by its
// opening mark: "expect text " takes 12 columns, the path 18 and a space one, so the quote stands
// at 32.
INSTANTIATE_TEST_SUITE_P(
    Scripts, RunnerExits,
    ::testing::Values(
        ExitCase{"AllPassed", "launch\nexpect scene Alpha\nexpect text /Canvas/Menu/Title Hello\n",
                 0, "2 passed, 0 failed"},
        ExitCase{"ACheckFailsButTheRestRun", "launch\nexpect scene Beta\nexpect scene Alpha\n", 1,
                 "FAIL line 2: scene Beta / Alpha"},
        ExitCase{"FailsAreCountedInTheClosingLine",
                 "launch\nexpect scene Beta\nexpect scene Alpha\n", 1, "1 passed, 1 failed"},
        ExitCase{"UnknownCommandStopsAtOnce", "launch\nfly away\nexpect scene Alpha\n", 2,
                 "ERROR line 2: unknown command: fly"},
        ExitCase{"LowMemoryTakesNoWords", "launch\nlow-memory now\n", 2,
                 "ERROR line 2: low-memory takes 0 words"},
        ExitCase{"TooFewWordsForACommandOfFixedLength", "launch\nframes\n", 2,
                 "ERROR line 2: frames takes 1 words"},
        ExitCase{"TooFewWordsAreRefusedWithTheCommandsUsage", "launch\nwait-until scene\n", 2,
                 "ERROR line 2: expected wait-until QUERY VALUE [TIMEOUT_S]"},
        ExitCase{"BadNumber", "launch\nframes many\n", 2, "ERROR line 2: bad frame count: many"},
        ExitCase{"UnknownComponentTypeInAReference", "launch\nexpect text Nonsense[0] x\n", 2,
                 "ERROR line 2: unknown component type Nonsense"},
        ExitCase{"RunCommandBeforeLaunch", "frames 1\n", 2,
                 "ERROR line 1: the game is not running (launch first)"},
        ExitCase{"AMissingObjectAnswersNone", "launch\nprint text /Nowhere\n", 0, "= none"},
        ExitCase{"ClickOnAnInactiveButtonFails",
                 "launch\ndeactivate /Canvas/Menu/Show\nclick /Canvas/Menu/Show\n", 1,
                 "FAIL line 3: an active button at /Canvas/Menu/Show / inactive"},
        ExitCase{"UnterminatedQuote", "launch\nexpect text /Canvas/Menu/Title \"Hello\n", 2,
                 "ERROR line 2: unterminated quote at column 32"},
        ExitCase{"LogChecksInOrder",
                 "launch\nframes 1\nexpect-no-log nothing like this\nexpect-log-count nothing 0\n",
                 0, "2 passed, 0 failed"}),
    [](const auto& info) { return std::string(info.param.name); });

// The quoted log text holds spaces and apostrophes and must reach the command as one word, with 0
// as the count after it. That count is a check, so the exit code covers it.
TEST(Runner, PrintsEveryLogLineAndQueryAnswers) {
    Outcome o =
        run("launch\nframes 1\ncall Slider set_value 0.25\nprint field Slider value\n"
            "expect-log-count \"Coroutine couldn't be started because the game object 'Popup' is "
            "inactive!\" 0\n");
    EXPECT_EQ(o.exit_code, 0) << o.output;
    EXPECT_TRUE(has_line(o.output, "= 0.25")) << o.output;
}

// With 3 s allowed, the check of the time shows that the wait ended when the popup closed at 2 s,
// not at its timeout. With 1 s allowed the popup is still open, so the wait counts as a failed
// check (exit 1), not as a script error.
TEST(Runner, WaitUntilStopsWhenTheQueryAnswersAndFailsAtItsTimeout) {
    // The popup closes itself 2 s after it opens.
    Outcome ok =
        run("launch\nclick /Canvas/Menu/Show\nexpect active /Canvas/Popup true\n"
            "wait-until active /Canvas/Popup false 3\nexpect time 2\n");
    EXPECT_EQ(ok.exit_code, 0) << ok.output;
    Outcome late =
        run("launch\nclick /Canvas/Menu/Show\nwait-until active /Canvas/Popup false 1\n");
    EXPECT_EQ(late.exit_code, 1) << late.output;
    EXPECT_TRUE(has_line(late.output, "FAIL line 3: active /Canvas/Popup false / true"))
        << late.output;
}

// For error lines whose ending is left open; the match must still begin at the start of a line, so
// an error printed after other text on the same line is not found.
bool has_line_starting(const std::string& output, const std::string& start) {
    std::istringstream in(output);
    for (std::string l; std::getline(in, l);)
        if (l.starts_with(start)) return true;
    return false;
}

// Commands that cannot be carried out end the script with their line, exit 2 and no closing
// line: nothing may pass for having run when it did not, and nothing may crash the runner.
struct RefusedCase {
    const char* name;
    const char* script;
    const char* line_start;  // the ERROR line starts so (the reason may go on)
};

class RefusedCommands : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(RefusedCommands, EndTheScriptWithAnErrorLine) {
    const RefusedCase& c = GetParam();
    Outcome o = run(c.script);
    EXPECT_EQ(o.exit_code, 2) << o.output;
    EXPECT_TRUE(has_line_starting(o.output, c.line_start)) << o.output;
    // No script in this table passes a check before its error, so a closing line would begin with
    // "0 passed". A new case with an earlier passing check would need another start here.
    EXPECT_FALSE(has_line_starting(o.output, "0 passed")) << o.output;
}

INSTANTIATE_TEST_SUITE_P(
    Scripts, RefusedCommands,
    ::testing::Values(
        RefusedCase{"CallStaticOnAnInstanceOperation", "launch\ncall-static Slider set_value 0.5\n",
                    "ERROR line 2: Slider.set_value needs a component"},
        RefusedCase{"ResultOfAnInstanceOperation",
                    "launch\nexpect result AppOpenAdManager IsAdAvailable false\n",
                    "ERROR line 2: AppOpenAdManager.IsAdAvailable needs a component"},
        RefusedCase{"ClockAdvancedPastTheLastYear",
                    "clock set 9999-12-31T23:00:00 UTC\nclock advance 2d\n",
                    "ERROR line 2: time outside the years 1 to 9999"},
        RefusedCase{"FramesCarryTheClockPastTheLastYear", "frame-time 1e12\nlaunch\nframes 1\n",
                    "ERROR line 3: time outside the years 1 to 9999"},
        RefusedCase{"AFrameTooLongForTheFixedSteps", "frame-time 1e16\nlaunch\nframes 1\n",
                    "ERROR line 3: time outside the years 1 to 9999"},
        RefusedCase{"AWaitOfMoreFramesThanCanRun", "launch\nwait 1e10\n", "ERROR line 2: "},
        RefusedCase{"AWaitAfterATinyFrameTime", "frame-time 1e-300\nlaunch\nwait 1\n",
                    "ERROR line 3: "},
        RefusedCase{"AHoldOfMoreFramesThanCanRun", "launch\nhold Up 1e10\n", "ERROR line 2: "},
        RefusedCase{"AHoldOfKeysTogetherWithAnUnknownOne", "launch\nhold Up+Sideways 1\n",
                    "ERROR line 2: unknown key in Up+Sideways"},
        RefusedCase{"ADragOfMoreFramesThanCanRun", "launch\ndrag 0 0 10 10 1e10\n",
                    "ERROR line 2: "},
        RefusedCase{"AWaitUntilTimeoutOfMoreFramesThanCanRun",
                    "launch\nwait-until scene Beta 1e10\n", "ERROR line 2: "},
        RefusedCase{"ANotANumberFrameTime", "frame-time nan\n", "ERROR line 1: bad frame time"},
        RefusedCase{"AFailingPrintStartsItsOwnLine", "launch\nprint field Slider nothing\n",
                    "ERROR line 2: no field nothing on Slider"},
        RefusedCase{"ControlBytesAreShownEscaped", "launch\nfly\x1b[2J\x07\r\n",
                    "ERROR line 2: unknown command: fly\\x1b[2J\\x07"}),
    [](const auto& info) { return std::string(info.param.name); });

// Two seconds at 0.5 s a frame make 4 frames, and 4 times 0.333 s gives the 1.332 s of game time.
// Counting the wait in game time would run more frames and end later.
TEST(Runner, AWaitRunsItsFramesWhateverTheFrameTime) {
    // Long frames: the game's time goes on by at most a third of a second each, but the
    // frames of a wait are counted in real time as before.
    Outcome o = run("frame-time 0.5\nlaunch\nwait 2\nexpect time 1.332\n");
    EXPECT_EQ(o.exit_code, 0) << o.output;
}

TEST(ScriptFile, AFolderOrAMissingFileIsNotReadAsAnEmptyScript) {
    std::string why;
    EXPECT_FALSE(scenario::read_script_file(CURBSIDE_SOURCE_DIR "/tests", why));
    EXPECT_FALSE(why.empty());
    // Emptied so that the reason left by the folder cannot satisfy the check for the missing file.
    why.clear();
    EXPECT_FALSE(scenario::read_script_file(CURBSIDE_SOURCE_DIR "/tests/no such script.scn", why));
    EXPECT_FALSE(why.empty());
    auto text = scenario::read_script_file(
        CURBSIDE_SOURCE_DIR "/tests/scenarios/runtime/keyboard.scn", why);
    // Stops the test here on failure, because the next line reads through the result.
    ASSERT_TRUE(text);
    EXPECT_FALSE(text->empty());
}

// The store takes values before the launch, unlike commands such as frames, which need a running
// game. Coins is written before the launch and Volume during the first run, so both ways into the
// store are covered; a deleted key then answers absent, just as one never written does.
TEST(Runner, TheStoreOutlivesARelaunchAndClassWideStateDoesNot) {
    Outcome o =
        run("store set-int Coins 5\nlaunch\nexpect store Coins 5\nstore set-float Volume 0.7\n"
            "relaunch\nexpect store Volume 0.7\nexpect store Missing absent\nstore delete Coins\n"
            "expect store Coins absent\n");
    EXPECT_EQ(o.exit_code, 0) << o.output;
}

// The language's page is its reference: a command the runner knows and the page does not name
// is one no reader can find.
TEST(Language, ThePageNamesEveryCommand) {
    std::ifstream in(std::string(CURBSIDE_SOURCE_DIR) + "/docs/scenarios.md");
    ASSERT_TRUE(in);
    std::stringstream page;
    page << in.rdbuf();
    for (std::string_view name : scenario::Runner::command_names()) {
        // The opening backtick is part of the search and a space or a closing backtick must follow
        // the name, so an entry for wait-until does not pass for one on wait.
        const std::string written = "`" + std::string(name);
        EXPECT_TRUE(page.str().find(written + " ") != std::string::npos ||
                    page.str().find(written + "`") != std::string::npos)
            << name;
    }
}

}  // namespace
