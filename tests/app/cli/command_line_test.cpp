// The command line: every bad option or value is one line naming it and exit 2; options that do
// not apply to the chosen command are refused; good lines give the values asked for.

#include "app/cli/command_line.hpp"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using app::Command;
using app::parse_command_line;

// One refused command line, split into words without the program's name in front. `named` is
// looked for as plain text anywhere in the message, so it can differ from what was typed: -f with
// -w must be reported under the long name --fullscreen, and --after alone must name the
// --screenshot it lacks.
struct Refused {
    std::vector<std::string> args;
    std::string named;  // what the message must mention
};

TEST(CommandLine, RefusesBadOptionsAndValuesWithOneLineAndExitTwo) {
    // Limits are probed just outside the accepted range: seed 4294967296 is 2^32, one more than
    // the 4294967295 that GivesTheValuesOfEachCommand accepts, and 1e400 is past the largest
    // double. Options also appear before the command's name, since they must be checked against a
    // command that is only read later.
    const std::vector<Refused> cases = {
        {{"--bogus"}, "--bogus"},
        {{"--quit-after", "nan"}, "--quit-after"},
        {{"--quit-after", "-1"}, "--quit-after"},
        {{"--quit-after", "0"}, "--quit-after"},
        {{"--quit-after", "inf"}, "--quit-after"},
        {{"--quit-after", "1e400"}, "--quit-after"},
        {{"--quit-after"}, "--quit-after"},
        {{"--screenshot", "a.png", "--after", "nan"}, "--after"},
        {{"--screenshot", "a.png", "--after", "-0.5"}, "--after"},
        {{"--after", "1"}, "--screenshot"},
        {{"--screenshot", ""}, "--screenshot"},
        {{"--seed", "-1"}, "--seed"},
        {{"--seed", "4294967296"}, "--seed"},
        {{"--seed", "1e3"}, "--seed"},
        {{"--seed", "99999999999999999999"}, "--seed"},
        {{"--width", "0"}, "--width"},
        {{"--width", "abc"}, "--width"},
        {{"--height", "99999"}, "--height"},
        {{"--data-dir", ""}, "--data-dir"},
        {{"--fullscreen", "--windowed"}, "--fullscreen"},
        {{"-f", "-w"}, "--fullscreen"},
        {{"--headless", "--screenshot", "a.png"}, "--screenshot"},
        {{"--headless", "--fullscreen"}, "--fullscreen"},
        {{"--headless", "--width", "800"}, "--width"},
        {{"autoplay", "--levels", "2147483647"}, "--levels"},
        {{"autoplay", "--levels", "1-2000000000"}, "--levels"},
        {{"autoplay", "--levels", "99999999999"}, "--levels"},
        {{"autoplay", "--levels", "0"}, "--levels"},
        {{"autoplay", "--levels", "nan"}, "--levels"},
        {{"--seed", "3", "autoplay"}, "--seed"},
        {{"--quit-after", "3", "autoplay"}, "--quit-after"},
        {{"--data-dir", "x", "scenario", "a.scn"}, "--data-dir"},
        {{"--screenshot", "a.png", "autoplay", "--headless"}, "--screenshot"},
        {{"--fullscreen", "autoplay", "--headless"}, "--fullscreen"},
        {{"--fullscreen", "scenario", "a.scn"}, "--fullscreen"},
        {{"scenario"}, "FILE"},
        {{"synth-sounds", "--levels", "3"}, "--levels"},
        {{"autoplay", "scenario", "a.scn"}, "scenario"},
        {{"--sighted"}, "--sighted"},
        {{"autoplay", "--quality", "6"}, "--quality"},
        {{"autoplay", "--quality", "-1"}, "--quality"},
        {{"autoplay", "--quality", "high"}, "--quality"},
        {{"autoplay", "--quality", "0", "--headless"}, "--quality"},
        {{"--quality", "3"}, "--quality"},
        {{"scenario", "a.scn", "--sighted"}, "--sighted"},
        {{"--quiet", "--verbose"}, "--quiet"},
        {{"--verbose", "scenario", "a.scn"}, "--verbose"},
        {{"-q", "autoplay"}, "--quiet"},
    };
    for (const Refused& c : cases) {
        // The words joined again, only to tell in a failure which case it was. The checks below
        // are EXPECTs, so one bad case does not hide the ones after it.
        std::string line;
        for (const std::string& a : c.args) line += a + " ";
        app::ParsedCommandLine parsed = parse_command_line(c.args);
        // A refusal yields no command line at all, so a caller cannot go on with half-read values.
        EXPECT_FALSE(parsed.line) << line;
        EXPECT_EQ(parsed.exit_code, app::kUsageError) << line;
        EXPECT_TRUE(parsed.out.empty()) << line;
        EXPECT_TRUE(parsed.err.starts_with("curbside: ")) << line << "-> " << parsed.err;
        // Together with the check for a newline at the end, a count of one means the message is a
        // single complete line.
        EXPECT_EQ(std::count(parsed.err.begin(), parsed.err.end(), '\n'), 1) << line;
        EXPECT_TRUE(parsed.err.ends_with("\n")) << line;
        EXPECT_NE(parsed.err.find(c.named), std::string::npos) << line << "-> " << parsed.err;
    }
}

TEST(CommandLine, VersionAndHelpGoToStandardOutputWithExitZero) {
    for (const std::string flag : {"--version", "-v"}) {
        app::ParsedCommandLine parsed = parse_command_line({flag});
        // Asking for the version leaves `line` empty just as a refusal does; the exit code and the
        // stream that was filled tell the two apart.
        EXPECT_FALSE(parsed.line);
        EXPECT_EQ(parsed.exit_code, 0);
        EXPECT_TRUE(parsed.out.starts_with("curbside ")) << parsed.out;
        EXPECT_TRUE(parsed.err.empty());
    }
    app::ParsedCommandLine help = parse_command_line({"--help"});
    EXPECT_EQ(help.exit_code, 0);
    EXPECT_FALSE(help.line);
    for (const char* word : {"--version", "--data-dir", "--fullscreen", "autoplay", "scenario"})
        EXPECT_NE(help.out.find(word), std::string::npos) << word;
    // --help-all (what the manual page is made of): each command's own options under a
    // heading of its own, after the program's.
    app::ParsedCommandLine all = parse_command_line({"--help-all"});
    EXPECT_EQ(all.exit_code, 0);
    // The full help must repeat the --help text exactly as its beginning, so a change to one that
    // misses the other fails here.
    EXPECT_TRUE(all.out.starts_with(help.out)) << all.out;
    // Each heading is matched with its newlines and colon, so a mention of the command elsewhere
    // in the text is not taken for the start of its section.
    const struct {
        const char* heading;
        std::vector<const char*> options;
    } commands[] = {
        {"\nOptions of curbside scenario FILE:\n", {"FILE", "--verbose", "--content"}},
        {"\nOptions of curbside synth-sounds:\n", {"--out", "--content"}},
        {"\nOptions of curbside autoplay:\n", {"--levels", "--headless", "--sighted", "--content"}},
    };
    for (const auto& c : commands) {
        const size_t at = all.out.find(c.heading);
        // Has to stop the test: substr from npos would throw.
        ASSERT_NE(at, std::string::npos) << c.heading << all.out;
        // The search starts one past `at` because the heading itself begins with the same words
        // and would be found again.
        const size_t end = all.out.find("\nOptions of ", at + 1);
        // With a heading at 900 and the next at 1300 the block is 400 characters; the last section
        // has no next heading, and npos as the length takes the rest of the text.
        const std::string block = all.out.substr(at, end == std::string::npos ? end : end - at);
        for (const char* option : c.options)
            EXPECT_NE(block.find(option), std::string::npos) << c.heading << option;
        EXPECT_EQ(block.find("--help"), std::string::npos) << "said once, for all: " << block;
    }
}

TEST(CommandLine, GivesTheValuesOfEachCommand) {
    // Parses a line that must be good. An ASSERT cannot be used in a lambda that returns a value,
    // so a refused line is reported with its message and a default CommandLine stands in, which
    // keeps the checks that follow from reading an empty optional.
    auto line = [](std::vector<std::string> args) {
        app::ParsedCommandLine parsed = parse_command_line(args);
        EXPECT_TRUE(parsed.line) << parsed.err;
        return parsed.line.value_or(app::CommandLine{});
    };
    app::CommandLine play = line({"--seed", "4294967295", "-f", "--quit-after", "2.5", "--width",
                                  "800", "--data-dir", "d", "--skip-splash"});
    EXPECT_EQ(play.command, Command::Play);
    EXPECT_EQ(play.seed, 4294967295u);
    EXPECT_EQ(play.fullscreen, true);
    EXPECT_EQ(play.quit_after, 2.5);
    EXPECT_EQ(play.width, 800);
    EXPECT_FALSE(play.height);
    EXPECT_EQ(play.data_dir, std::filesystem::path("d"));
    EXPECT_TRUE(play.skip_splash);
    // Neither is set unless asked for; giving both is refused in the table above.
    EXPECT_FALSE(play.quiet || play.chatty);
    EXPECT_TRUE(line({"-q"}).quiet);
    EXPECT_TRUE(line({"--quiet", "--headless"}).quiet);
    EXPECT_TRUE(line({"--verbose"}).chatty);

    app::CommandLine plain = line({});
    // Tests that no choice was made, which is not the same as windowed: -w below gives a value,
    // and that value is false.
    EXPECT_FALSE(plain.fullscreen) << "none: as the settings say";
    EXPECT_FALSE(plain.quit_after);
    EXPECT_EQ(line({"-w"}).fullscreen, false);

    // Zero is a good delay for a screenshot, though --quit-after refuses it.
    app::CommandLine shot = line({"--screenshot", "s.png", "--after", "0"});
    EXPECT_EQ(shot.screenshot, std::filesystem::path("s.png"));
    EXPECT_EQ(shot.screenshot_after, 0);

    // --content stands before the command here and after it in the scenario line below; both
    // places must work.
    app::CommandLine autoplay =
        line({"--content", "c", "autoplay", "--levels", "3-7", "--headless"});
    EXPECT_EQ(autoplay.command, Command::Autoplay);
    EXPECT_EQ(autoplay.first_level, 3);
    EXPECT_EQ(autoplay.last_level, 7);
    EXPECT_TRUE(autoplay.headless);
    EXPECT_EQ(autoplay.content, std::filesystem::path("c"));
    EXPECT_FALSE(autoplay.sighted);
    EXPECT_EQ(line({"autoplay", "--fullscreen"}).fullscreen, true);
    EXPECT_TRUE(line({"autoplay", "--sighted", "--headless"}).sighted);
    EXPECT_TRUE(line({"autoplay", "--levels", "2", "--sighted", "-w"}).sighted);
    EXPECT_FALSE(autoplay.quality);
    // 0 and 5 are the two ends of the range: the refusals above have -1 and 6.
    EXPECT_EQ(line({"autoplay", "--quality", "0"}).quality, 0);
    EXPECT_EQ(line({"autoplay", "--levels", "1", "--quality", "5"}).quality, 5);

    app::CommandLine scenario = line({"scenario", "a.scn", "--verbose", "--content", "c"});
    EXPECT_EQ(scenario.command, Command::Scenario);
    EXPECT_EQ(scenario.script, std::filesystem::path("a.scn"));
    // The place of --verbose decides its meaning: after `scenario` it sets this field, without a
    // command it sets `chatty`, and before `scenario` it is refused.
    EXPECT_TRUE(scenario.verbose);
    EXPECT_FALSE(scenario.chatty) << "the script's own --verbose, not the game log's";
    EXPECT_EQ(scenario.content, std::filesystem::path("c"));

    app::CommandLine synth = line({"synth-sounds", "--out", "o", "--content", "c"});
    EXPECT_EQ(synth.command, Command::SynthSounds);
    EXPECT_EQ(synth.sound_dir, std::filesystem::path("o"));
}

}  // namespace
