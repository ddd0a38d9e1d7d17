// curbside: plays the game; `curbside scenario FILE` runs a scenario script.

#include <CLI/CLI.hpp>

#include <fstream>
#include <iostream>
#include <sstream>

#include "app/headless_game.hpp"
#include "app/scenario_runner.hpp"

int main(int argc, char** argv) {
    CLI::App cli{"Curbside: a driving game of pick-ups and drop-offs in a city"};
    app::GameOptions game;
    std::string content = CURBSIDE_CONTENT_DIR;
    std::string data_dir;
    bool headless = false, fullscreen = false, windowed = false;
    int width = 1280, height = 720;
    double quit_after = 0;
    cli.add_option("--content", content, "folder of the game's content")->check(CLI::ExistingDirectory);
    cli.add_option("--data-dir", data_dir, "folder of the saved progress and the log file");
    cli.add_option("--seed", game.seed, "seed of the random number generator");
    cli.add_flag("--skip-splash", game.skip_splash, "start at the menu");
    cli.add_flag("--headless", headless, "run without a window");
    cli.add_flag("--fullscreen", fullscreen, "full screen");
    cli.add_flag("--windowed", windowed, "in a window (the default)");
    cli.add_option("--width", width, "window width in pixels");
    cli.add_option("--height", height, "window height in pixels");
    cli.add_option("--quit-after", quit_after, "quit after this many seconds");

    auto* scenario = cli.add_subcommand("scenario", "run a scenario script headless");
    std::string script_file;
    bool verbose = false;
    scenario->add_option("FILE", script_file, "the script")->required()->check(CLI::ExistingFile);
    scenario->add_flag("--verbose", verbose, "print each command as it runs");
    scenario->add_option("--content", content, "folder of the game's content");

    CLI11_PARSE(cli, argc, argv);

    if (scenario->parsed()) {
        std::ifstream in(script_file, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        scenario::Runner runner({content, verbose}, std::cout);
        return runner.run(text.str());
    }

    game.content_dir = content;
    game.data_dir = data_dir.empty() ? app::default_data_dir() : std::filesystem::path(data_dir);
    if (quit_after > 0) game.quit_after = quit_after;
    if (!headless)
        std::cout << "curbside: the window front-end is not built yet; running the game "
                     "headless (Ctrl-C stops it)\n";
    std::cout << "curbside: saved progress and the log are in " << game.data_dir.string() << "\n";
    return app::run_headless(game);
}
