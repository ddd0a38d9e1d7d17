// curbside: plays the game in a window (or headless); `curbside scenario FILE` runs a scenario
// script; `curbside synth-sounds` makes the game's sound files.

#include <CLI/CLI.hpp>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>

#include "app/autoplay/autoplay.hpp"
#include "app/desktop/window_game.hpp"
#include "app/headless/headless_game.hpp"
#include "app/scenario/scenario_runner.hpp"
#include "tools/sound_synth.hpp"

int main(int argc, char** argv) {
    // Line by line even into a pipe: what was printed must not be lost if the process dies.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    CLI::App cli{"Curbside: a driving game of pick-ups and drop-offs in a city"};
    app::GameOptions game;
    app::WindowOptions window;
    std::string content = CURBSIDE_CONTENT_DIR;
    std::string data_dir, screenshot;
    bool headless = false, fullscreen = false, windowed = false;
    double quit_after = 0;
    cli.add_option("--content", content, "folder of the game's content")
        ->check(CLI::ExistingDirectory);
    cli.add_option("--data-dir", data_dir, "folder of the saved progress and the log file");
    cli.add_option("--seed", game.seed, "seed of the random number generator");
    cli.add_flag("--skip-splash", game.skip_splash, "start at the menu");
    cli.add_flag("--headless", headless, "run without a window");
    auto* full = cli.add_flag("--fullscreen", fullscreen, "full screen");
    cli.add_flag("--windowed", windowed, "in a window (the default)")->excludes(full);
    cli.add_option("--width", window.width, "window width in pixels")->check(CLI::Range(1, 16384));
    cli.add_option("--height", window.height, "window height in pixels")
        ->check(CLI::Range(1, 16384));
    cli.add_option("--quit-after", quit_after, "quit after this many seconds");
    auto* shot = cli.add_option("--screenshot", screenshot, "save a PNG of the window, then quit");
    cli.add_option("--after", window.screenshot_after, "seconds of play before the screenshot")
        ->needs(shot)
        ->check(CLI::NonNegativeNumber);

    auto* scenario = cli.add_subcommand("scenario", "run a scenario script headless");
    std::string script_file;
    bool verbose = false;
    scenario->add_option("FILE", script_file, "the script")->required()->check(CLI::ExistingFile);
    scenario->add_flag("--verbose", verbose, "print each command as it runs");
    scenario->add_option("--content", content, "folder of the game's content");

    auto* synth = cli.add_subcommand("synth-sounds", "write the game's generated sound files");
    std::string sound_dir = std::string(CURBSIDE_CONTENT_DIR) + "/audio";
    synth->add_option("--out", sound_dir, "folder of the WAV files");

    auto* autoplay =
        cli.add_subcommand("autoplay", "play the levels by driving them, with a report");
    std::string level_range = "1-10";
    bool autoplay_headless = false;
    autoplay->add_option("--levels", level_range, "levels to play, N or N-M");
    autoplay->add_flag("--headless", autoplay_headless, "without a window, as fast as possible");
    autoplay->add_option("--content", content, "folder of the game's content");

    CLI11_PARSE(cli, argc, argv);

    if (autoplay->parsed()) {
        auto range = app::parse_level_range(level_range);
        if (!range) {
            std::cerr << "curbside: --levels takes N or N-M (1 <= N <= M), not " << level_range
                      << "\n";
            return 2;
        }
        app::AutoplayOptions options;
        options.content_dir = content;
        options.first_level = range->first;
        options.last_level = range->second;
        try {
            app::AutoplayRun run = autoplay_headless ? app::run_autoplay(options)
                                                     : app::run_autoplay_window(options, window);
            app::print_report(std::cout, run.levels);
            return app::exit_code(options, run);
        } catch (const app::AutoplayError& e) {
            std::cerr << "curbside: " << e.what() << "\n";
            return 1;
        }
    }

    if (scenario->parsed()) {
        std::string why;
        auto text = scenario::read_script_file(script_file, why);
        if (!text) {
            std::cerr << "curbside: cannot read the script " << script_file << ": " << why << "\n";
            return 2;
        }
        scenario::Runner runner({content, verbose}, std::cout);
        return runner.run(*text);
    }

    if (synth->parsed()) {
        try {
            for (auto& file : tools::write_synth_clips(sound_dir))
                std::cout << file.string() << "\n";
        } catch (const std::exception& e) {
            std::cerr << "curbside: " << e.what() << "\n";
            return 1;
        }
        return 0;
    }

    game.content_dir = content;
    game.data_dir = data_dir.empty() ? app::default_data_dir() : std::filesystem::path(data_dir);
    if (quit_after > 0) game.quit_after = quit_after;
    if (headless) {
        std::cout << "curbside: saved progress and the log are in " << game.data_dir.string()
                  << "\n";
        return app::run_headless(game);
    }
    window.fullscreen = fullscreen;
    if (!screenshot.empty()) window.screenshot = screenshot;
    return app::run_window(game, window);
}
