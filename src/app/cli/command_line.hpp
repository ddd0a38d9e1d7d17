#pragma once
// The program's command line: play (the default), `scenario FILE`, `synth-sounds`, `autoplay`.
// Needs: the arguments after the program's name.
// Gives: what to run, every value checked (finite, in range, whole numbers that fit), or the
// text for --help and --version (exit 0), or one line "curbside: ..." naming the option that
// is wrong (exit 2). An option that does not apply to the chosen command is refused, not
// ignored. Folders are checked later, when they are used (data_folder.hpp).

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/headless/exit_codes.hpp"

namespace app {

enum class Command { Play, Scenario, SynthSounds, Autoplay };

struct CommandLine {
    Command command = Command::Play;
    std::optional<std::filesystem::path> content;
    std::optional<std::filesystem::path> data_dir;
    unsigned seed = 1;
    bool skip_splash = false;
    bool headless = false;
    std::optional<bool> fullscreen;  // none: as the settings say
    std::optional<int> width, height;
    std::optional<double> quit_after;    // seconds
    bool quiet = false, chatty = false;  // --quiet, --verbose of the game's log
    std::optional<std::filesystem::path> screenshot;
    std::optional<std::filesystem::path> record_file;  // --record FILE.scn: each level's replay
    double screenshot_after = 1;                       // seconds of play
    // scenario
    std::filesystem::path script;
    bool verbose = false;
    // synth-sounds
    std::optional<std::filesystem::path> sound_dir;
    // autoplay
    int first_level = 1, last_level = 10;
    bool sighted = false;        // the driver that sees only the HUD
    std::optional<int> quality;  // the picture's quality level in the window; none: the game's
    // The medal targets file to write from the driver's times (content/medals.json).
    std::optional<std::filesystem::path> write_medals;
    // The folder the driver's runs go into as replays (level_N.scn), played through the input.
    std::optional<std::filesystem::path> record_dir;
};

struct ParsedCommandLine {
    std::optional<CommandLine> line;  // none: exit with `exit_code` after printing
    int exit_code = 0;
    std::string out;  // --help, --version
    std::string err;  // one line, with its newline
};

ParsedCommandLine parse_command_line(const std::vector<std::string>& args);

}  // namespace app
