/*
 * Turns the arguments into either a filled CommandLine or a text and exit code for the caller to
 * print. CLI11 handles the syntax and the checks its validators can express. The code after the
 * parse refuses combinations that CLI11 lets through, because the program's own options are also
 * accepted after a command's name. Values that need such a check are first read into locals and
 * reach the CommandLine only once they have passed. The first problem found ends the work, so one
 * run reports one problem.
 */
#include "app/cli/command_line.hpp"

#include <CLI/CLI.hpp>

#include <cmath>
#include <map>
#include <set>
#include <sstream>

#include "app/autoplay/autoplay.hpp"
#include "build_places.hpp"

namespace app {

namespace {

// Seconds: a finite number from `low` (or above it, when `open`) to a day.
CLI::Validator seconds(double low, bool open) {
    return CLI::Validator(
        [low, open](std::string& text) -> std::string {
            double value = 0;
            // Infinity and nan have to be refused here: nan compares false with both bounds and
            // would pass the range test below.
            if (!CLI::detail::lexical_cast(text, value) || !std::isfinite(value))
                return "takes a number of seconds, not " + text;
            // With a low of 0, an open range refuses 0 and a closed one takes it; 86400 itself
            // passes in both.
            if (value < low || (open && value == low) || value > 86400)
                return std::string("takes seconds ") + (open ? "above " : "from ") +
                       CLI::detail::to_string(low) + " to 86400, not " + text;
            return {};
        },
        "SECONDS");
}

// A whole number from 0 to 4294967295, written in digits only (no sign, no exponent).
CLI::Validator whole_number() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            // The cap of ten characters keeps std::stoull from throwing on a huge number.
            // 4294967296 also has ten digits, so the comparison below is still needed. Leading
            // zeros count towards the ten.
            bool digits = !text.empty() && text.size() <= 10 &&
                          text.find_first_not_of("0123456789") == std::string::npos;
            if (!digits || std::stoull(text) > 4294967295ull)
                return "takes a whole number from 0 to 4294967295, not " + text;
            return {};
        },
        "UINT");
}

// The one line of a CLI11 error: its text with line breaks folded.
std::string one_line(std::string text) {
    for (char& c : text)
        if (c == '\n' || c == '\r') c = ' ';
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

// Leaves `line` empty, which is what tells the caller to print and exit. The message is folded
// because it may quote an argument that holds line breaks.
ParsedCommandLine usage_error(const std::string& message) {
    ParsedCommandLine parsed;
    parsed.exit_code = kUsageError;
    parsed.err = "curbside: " + one_line(message) + " (curbside --help lists the options)\n";
    return parsed;
}

// The options of the play command by long name, and the commands each of them also serves.
const std::map<std::string, std::set<Command>>& option_commands() {
    // Each name here must also be an option of the program itself: parse_command_line looks them
    // all up with get_option, which throws for a name it does not know, outside the try block. A
    // new program option needs a row here, or it is accepted and ignored after a command.
    static const std::map<std::string, std::set<Command>> table = {
        {"--content", {Command::Play, Command::Scenario, Command::SynthSounds, Command::Autoplay}},
        {"--data-dir", {Command::Play}},
        {"--seed", {Command::Play}},
        {"--skip-splash", {Command::Play}},
        {"--headless", {Command::Play}},
        {"--fullscreen", {Command::Play, Command::Autoplay}},
        {"--windowed", {Command::Play, Command::Autoplay}},
        {"--width", {Command::Play, Command::Autoplay}},
        {"--height", {Command::Play, Command::Autoplay}},
        {"--quit-after", {Command::Play}},
        {"--screenshot", {Command::Play}},
        {"--after", {Command::Play}},
        {"--record", {Command::Play}},
        {"--verbose", {Command::Play}},
        {"--quiet", {Command::Play}},
    };
    return table;
}

// Options that need a window.
const std::set<std::string> kWindowOptions = {"--fullscreen", "--windowed", "--width", "--height",
                                              "--screenshot", "--after",    "--record"};

const char* command_name(Command command) {
    switch (command) {
        case Command::Scenario:
            return "scenario";
        case Command::SynthSounds:
            return "synth-sounds";
        case Command::Autoplay:
            return "autoplay";
        case Command::Play:
            break;
    }
    return "play";
}

// A command's options under a heading of their own, for --help-all (and so for the manual page,
// whose sections help2man makes of such headings): "Options of curbside scenario FILE:", then
// its arguments and options; the help options, the same as the program's, are left out.
std::string command_options(const CLI::App& command) {
    // The help is read by position: the first line is taken as the description and the second as
    // the usage.
    std::istringstream in(command.help());
    std::string description, usage;
    std::getline(in, description);  // in the program's list of commands already
    std::getline(in, usage);        // "Usage: [curbside] scenario [OPTIONS] FILE"
    // When the name is not in the usage line, find gives npos and substr would throw; the smaller
    // of the two gives an empty name instead.
    std::string name = usage.substr(std::min(usage.find(command.get_name()), usage.size()));
    // The ten characters are the space and "[OPTIONS]", so "scenario [OPTIONS] FILE" becomes
    // "scenario FILE".
    if (const size_t options = name.find(" [OPTIONS]"); options != std::string::npos)
        name.erase(options, 10);
    name = "curbside " + name;
    std::string text = "Options of " + name + ":\n";
    for (std::string line; std::getline(in, line);) {
        // CLI11's own headings start in the first column and end in a colon, while the entries are
        // indented. The emptiness test comes first because back() needs a character.
        const bool heading = !line.empty() && line.back() == ':' && line[0] != ' ';
        if (line.empty() || heading || line.find("--help") != std::string::npos) continue;
        text += line + "\n";
    }
    return text;
}

}  // namespace

ParsedCommandLine parse_command_line(const std::vector<std::string>& args) {
    CLI::App cli{"Curbside: a driving game of pick-ups and drop-offs in a city", "curbside"};
    cli.set_version_flag("-v,--version", "curbside " CURBSIDE_VERSION);
    cli.set_help_all_flag("--help-all", "Print the help of every command and exit");
    CommandLine line;
    // CLI11 keeps references to these locals and to the fields of `line`, and writes to them
    // during the parse, so they have to live until it is over.
    std::string content, data_dir, screenshot, seed, level_range = "1-10";
    bool fullscreen = false, windowed = false, autoplay_headless = false;
    double quit_after = 0;
    cli.add_option("--content", content, "folder of the game's content");
    cli.add_option("--data-dir", data_dir,
                   "folder of the saved progress, the log and the settings");
    cli.add_option("--seed", seed, "seed of the random number generator")->check(whole_number());
    cli.add_flag("--skip-splash", line.skip_splash, "start at the menu");
    cli.add_flag("--headless", line.headless, "run without a window");
    // --quiet with --verbose is refused below: CLI11's own "Excludes:" would crowd the help.
    cli.add_flag("--verbose", line.chatty,
                 "log everything, the ads' routine too, and say it on stderr");
    cli.add_flag("-q,--quiet", line.quiet, "log and say only what went wrong");
    auto* full = cli.add_flag("-f,--fullscreen", fullscreen, "full screen (F11 switches)");
    // At most one of the two flags is therefore set when they are turned into one optional value
    // below.
    cli.add_flag("-w,--windowed", windowed, "in a window")->excludes(full);
    cli.add_option("--width", line.width, "window width in pixels")->check(CLI::Range(1, 16384));
    cli.add_option("--height", line.height, "window height in pixels")->check(CLI::Range(1, 16384));
    cli.add_option("--quit-after", quit_after, "quit after this many seconds")
        ->check(seconds(0, true));
    auto* shot = cli.add_option("--screenshot", screenshot, "save a PNG of the window, then quit");
    std::string record_file;
    cli.add_option("--record", record_file,
                   "write each level played as a replay script to FILE.scn (the last one stays)");
    cli.add_option("--after", line.screenshot_after, "seconds of play before the screenshot")
        ->needs(shot)
        ->check(seconds(0, false));

    auto* scenario = cli.add_subcommand("scenario", "run a scenario script headless");
    std::string script;
    scenario->add_option("FILE", script, "the script")->required();
    // A different flag from the program's --verbose, which sets `chatty`. Placed before the
    // command's name, --verbose is the program's and is refused for a scenario.
    scenario->add_flag("--verbose", line.verbose, "print each command as it runs");
    scenario->add_option("--content", content, "folder of the game's content");

    auto* synth = cli.add_subcommand("synth-sounds", "write the game's generated sound files");
    std::string sound_dir;
    synth->add_option("--out", sound_dir, "folder of the WAV files (the content's audio folder)");
    synth->add_option("--content", content, "folder of the game's content");

    auto* autoplay =
        cli.add_subcommand("autoplay", "play the levels by driving them, with a report");
    autoplay->add_option("--levels", level_range, "levels to play, N or N-M (1 to 999)");
    autoplay->add_flag("--headless", autoplay_headless, "without a window, as fast as possible");
    autoplay->add_flag("--sighted", line.sighted,
                       "drive only by the HUD's arrow and distance, as a player sees them");
    autoplay->add_option("--content", content, "folder of the game's content");
    std::string quality;
    autoplay->add_option("--quality", quality,
                         "draw the window at quality level N (0 lowest to 5 highest)");
    std::string write_medals, record_dir;
    autoplay->add_option("--record", record_dir,
                         "play through the pad and pointer, headless, and write each level's "
                         "replay into DIR");
    autoplay->add_option("--write-medals", write_medals,
                         "write the medal targets from the driver's times to FILE");
    // With no command named, `command` keeps its default, Play; two commands are a parse error.
    cli.require_subcommand(0, 1);
    // The program's options also after the command's name (`curbside autoplay -f`); those
    // that do not apply to it are refused below.
    for (CLI::App* command : {scenario, synth, autoplay}) command->fallthrough();

    // CLI11 takes the first entry as the program's name and skips it. The other pointers point
    // into `args`, which outlives the parse.
    std::vector<const char*> argv = {"curbside"};
    for (const std::string& a : args) argv.push_back(a.c_str());
    try {
        // Requests for help and for the version arrive as exceptions derived from ParseError, so
        // their handlers have to stand before that one or they would end as usage errors.
        cli.parse(static_cast<int>(argv.size()), argv.data());
    } catch (const CLI::CallForHelp&) {
        ParsedCommandLine parsed;
        parsed.out = cli.help();
        return parsed;
    } catch (const CLI::CallForAllHelp&) {
        ParsedCommandLine parsed;
        parsed.out = cli.help();
        for (const CLI::App* command : {scenario, synth, autoplay})
            parsed.out += "\n" + command_options(*command);
        return parsed;
    } catch (const CLI::CallForVersion&) {
        ParsedCommandLine parsed;
        parsed.out = cli.version() + "\n";
        return parsed;
    } catch (const CLI::ParseError& e) {
        return usage_error(e.what());
    }

    if (scenario->parsed()) line.command = Command::Scenario;
    if (synth->parsed()) line.command = Command::SynthSounds;
    if (autoplay->parsed()) line.command = Command::Autoplay;
    // Each command has its own --headless, so the flag to look at depends on the command.
    const bool without_window = (line.command == Command::Play && line.headless) ||
                                (line.command == Command::Autoplay && autoplay_headless);
    // The map is walked in the order of its names, so `scenario FILE --seed 3 --quiet` complains
    // of --quiet.
    for (const auto& [name, commands] : option_commands()) {
        // This counts the program's option, not a command's option of the same name. `autoplay
        // --headless` leaves the count at 0 and passes, while `--headless autoplay` counts 1 and
        // is refused.
        if (cli.get_option(name)->count() == 0) continue;
        if (!commands.contains(line.command))
            return usage_error(name + " does not apply to `curbside " + command_name(line.command) +
                               "`");
        if (without_window && kWindowOptions.contains(name))
            return usage_error(name + " needs a window; it does not go with --headless");
    }

    if (line.quiet && line.chatty) return usage_error("--quiet and --verbose exclude each other");
    if (!content.empty()) line.content = content;
    // The count tells an option given with an empty name from one not given; --content makes no
    // such difference and takes an empty name as none.
    if (cli.get_option("--data-dir")->count() > 0) {
        if (data_dir.empty()) return usage_error("--data-dir: the folder's name is empty");
        line.data_dir = data_dir;
    }
    // whole_number has already limited the digits to what 32 bits hold, so neither the conversion
    // nor the cast loses anything. Without the option the seed stays 1.
    if (!seed.empty()) line.seed = static_cast<unsigned>(std::stoull(seed));
    // With neither flag the optional stays empty, which leaves the choice to the settings.
    if (fullscreen) line.fullscreen = true;
    if (windowed) line.fullscreen = false;
    // The validator refuses 0, so a 0 here can only mean that the option was not given.
    if (quit_after > 0) line.quit_after = quit_after;
    if (!screenshot.empty()) line.screenshot = screenshot;
    if (!record_file.empty()) line.record_file = record_file;
    if (cli.get_option("--screenshot")->count() > 0 && screenshot.empty())
        return usage_error("--screenshot: the file's name is empty");
    line.script = script;
    if (!sound_dir.empty()) line.sound_dir = sound_dir;
    if (line.command == Command::Autoplay) {
        // Nothing is overwritten: the program's own --headless was refused for this command above.
        line.headless = autoplay_headless;
        if (autoplay->get_option("--quality")->count() > 0) {
            // Exactly one digit is taken, so "05" and "+3" are refused and the subtraction below
            // gives 0 to 5.
            if (quality.size() != 1 || quality[0] < '0' || quality[0] > '5')
                return usage_error("--quality takes a level from 0 to 5, not " + quality);
            if (autoplay_headless) return usage_error("--quality: a headless run draws no picture");
            line.quality = quality[0] - '0';
        }
        if (autoplay->get_option("--write-medals")->count() > 0) {
            if (write_medals.empty())
                return usage_error("--write-medals: the file's name is empty");
            line.write_medals = write_medals;
        }
        if (autoplay->get_option("--record")->count() > 0) {
            if (record_dir.empty()) return usage_error("--record: the folder's name is empty");
            line.record_dir = record_dir;
        }
        // The default "1-10" goes through the same parser as a typed range.
        auto range = parse_level_range(level_range);
        if (!range)
            return usage_error("--levels takes N or N-M (1 <= N <= M <= " +
                               std::to_string(kHighestAutoplayLevel) + "), not " + level_range);
        line.first_level = range->first;
        line.last_level = range->second;
    }
    ParsedCommandLine parsed;
    // Moved only now, since the options above write into `line` by reference and nothing reads it
    // any more.
    parsed.line = std::move(line);
    return parsed;
}

}  // namespace app
