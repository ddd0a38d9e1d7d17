// curbside: plays the game in a window (or headless); `curbside scenario FILE` runs a scenario
// script; `curbside synth-sounds` makes the game's sound files; `curbside autoplay` drives the
// levels. Usage errors (a bad option or value, a folder that cannot be used) exit with 2, a run
// that could not be made (no window, content that does not load) with 1.

#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>

#include "app/autoplay/autoplay.hpp"
#include "app/autoplay/autoplay_replays.hpp"
#include "app/cli/command_line.hpp"
#include "app/desktop/desktop_settings.hpp"
#include "app/desktop/pad_mappings.hpp"
#include "app/desktop/window_game.hpp"
#include "app/headless/content_location.hpp"
#include "app/headless/crash_report.hpp"
#include "app/headless/data_folder.hpp"
#include "app/headless/headless_game.hpp"
#include "app/headless/session_log.hpp"
#include "app/headless/stop_signals.hpp"
#include "app/scenario/scenario_runner.hpp"
#include "build_places.hpp"
#include "tools/sound_synth.hpp"

namespace {

int usage_error(const std::string& message) {
    std::cerr << "curbside: " << message << "\n";
    return app::kUsageError;
}

// The player's folders: --data-dir for both the progress and the log, else the XDG places.
// Answers false (after the message) when --data-dir cannot be used.
bool choose_player_folders(const app::CommandLine& line, app::GameOptions& game) {
    if (line.data_dir) {
        if (std::string why = app::prepare_folder(*line.data_dir); !why.empty()) {
            usage_error("--data-dir: " + why);
            return false;
        }
        game.data_dir = game.log_dir = *line.data_dir;
        return true;
    }
    if (auto data = app::user_folder(app::UserFolder::Data)) {
        if (std::string why = app::prepare_folder(*data); why.empty()) {
            game.data_dir = app::adopt_old_progress(
                *data, [&](std::string_view l) { game.log_lines.emplace_back(l); });
        } else {
            game.progress_problem = why;
        }
    } else {
        game.progress_problem = "no home folder (HOME and XDG_DATA_HOME are unset)";
    }
    if (auto state = app::user_folder(app::UserFolder::State)) {
        if (std::string why = app::prepare_folder(*state); why.empty())
            game.log_dir = *state;
        else
            game.log_problem = why;
    } else {
        game.log_problem = "no home folder (HOME and XDG_STATE_HOME are unset)";
    }
    return true;
}

// The window as the settings file left it, with what the command line says over it. The
// settings live with the progress under --data-dir, else in the XDG config folder; when that
// cannot be used the game plays with the defaults and keeps nothing (a line in the log).
// A config folder that cannot be written still has its file read: the window opens as the
// player left it, and only this run's changes are not kept.
app::WindowOptions window_from_settings(const app::CommandLine& line, app::GameOptions& game) {
    app::WindowOptions window;
    std::optional<std::filesystem::path> folder = line.data_dir;
    bool keep = true;
    if (!folder) {
        if (auto config = app::user_folder(app::UserFolder::Config)) {
            folder = *config;
            if (std::string why = app::prepare_folder(*config); !why.empty()) {
                keep = false;
                game.log_lines.push_back("Settings: not kept: " + why);
            }
        } else {
            game.log_lines.push_back("Settings: not kept: no home folder");
        }
    }
    app::DesktopSettings settings;
    if (folder) {
        const std::filesystem::path file = *folder / app::kSettingsFileName;
        if (keep) window.settings_file = file;
        window.pad_mappings = *folder / app::kPadMappingsFileName;
        app::LoadedSettings loaded = app::load_settings(file);
        for (const std::string& problem : loaded.problems) {
            std::cerr << "curbside: " << problem << "\n";
            game.log_lines.push_back("Settings: " + problem);
        }
        settings = loaded.settings;
    }
    window.width = line.width.value_or(settings.width);
    window.height = line.height.value_or(settings.height);
    window.x = settings.x;
    window.y = settings.y;
    window.fullscreen = line.fullscreen.value_or(settings.fullscreen);
    window.vsync = settings.vsync;
    window.quality_level = settings.quality_level;
    window.antialiasing = settings.antialiasing;
    window.controls = settings.controls;
    window.rumble = settings.rumble;
    window.frame_cap = settings.frame_cap;
    window.camera_overhead_at_start = settings.camera_overhead_at_start;
    window.camera_motion = settings.camera_motion;
    return window;
}

}  // namespace

int main(int argc, char** argv) {
    // First of all: a SIGINT or SIGTERM during the start must end the game as a quit would.
    app::catch_stop_signals();
    // Line by line even into a pipe: what was printed must not be lost if the process dies.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    app::ParsedCommandLine parsed =
        app::parse_command_line(std::vector<std::string>(argv + 1, argv + argc));
    std::cout << parsed.out;
    std::cerr << parsed.err;
    if (!parsed.line) return parsed.exit_code;
    const app::CommandLine& line = *parsed.line;
    // A crash from here on leaves a report: on stderr until the game's folders are known.
    app::install_crash_handler(CURBSIDE_VERSION, std::nullopt, std::nullopt);
    // Only the game keeps progress to close; the other commands stop where they are.
    if (line.command != app::Command::Play) app::release_stop_signals();

    app::ContentSearch search = app::find_content(app::content_places(line.content));
    if (!search.found) return usage_error(search.message());
    const std::filesystem::path content = *search.found;

    if (line.command == app::Command::Autoplay) {
        app::AutoplayOptions options;
        options.content_dir = content;
        options.first_level = line.first_level;
        options.last_level = line.last_level;
        options.sighted = line.sighted;
        app::WindowOptions window;
        window.width = line.width.value_or(window.width);
        window.height = line.height.value_or(window.height);
        window.fullscreen = line.fullscreen.value_or(false);
        window.quality_level = line.quality;  // the player's choice, over the game's rule
        try {
            app::AutoplayRun run;
            if (line.record_dir && !line.headless) {
                run = app::run_autoplay_window(options, window, *line.record_dir);
            } else if (line.record_dir) {
                std::error_code error;
                std::filesystem::create_directories(*line.record_dir, error);
                run = app::run_autoplay_recorded(
                    options, [&](const app::LevelReport& r, const std::string& script) {
                        const auto file =
                            *line.record_dir / ("level_" + std::to_string(r.level) + ".scn");
                        std::ofstream(file, std::ios::binary | std::ios::trunc) << script;
                    });
            } else {
                run = line.headless ? app::run_autoplay(options)
                                    : app::run_autoplay_window(options, window);
            }
            app::print_report(std::cout, run.levels);
            const int code = app::exit_code(options, run);
            if (line.write_medals) {
                if (code != 0) {
                    std::cerr << "curbside: no medals written: a level was not won\n";
                    return 1;
                }
                std::string why;
                if (!app::write_medals(*line.write_medals, run, why)) {
                    std::cerr << "curbside: " << why << "\n";
                    return 1;
                }
                std::cout << "medal targets written to " << line.write_medals->string() << "\n";
            }
            return code;
        } catch (const app::AutoplayError& e) {
            std::cerr << "curbside: " << e.what() << "\n";
            return app::kCouldNotRun;
        }
    }

    if (line.command == app::Command::Scenario) {
        std::string why;
        auto text = scenario::read_script_file(line.script, why);
        if (!text)
            return usage_error("cannot read the script " + line.script.string() + ": " + why);
        scenario::Runner runner({content, line.verbose}, std::cout);
        return runner.run(*text);
    }

    if (line.command == app::Command::SynthSounds) {
        const std::filesystem::path out = line.sound_dir.value_or(content / "audio");
        if (std::string why = app::prepare_folder(out); !why.empty())
            return usage_error("--out: " + why);
        try {
            for (auto& file : tools::write_synth_clips(out)) std::cout << file.string() << "\n";
        } catch (const std::exception& e) {
            std::cerr << "curbside: " << e.what() << "\n";
            return app::kCouldNotRun;
        }
        return 0;
    }

    app::GameOptions game;
    game.content_dir = content;
    game.seed = line.seed;
    game.skip_splash = line.skip_splash;
    game.quit_after = line.quit_after;
    if (line.quiet) game.log_level = app::LogLevel::Problem;
    if (line.chatty) {
        game.log_level = app::LogLevel::Debug;
        game.log_to_terminal = true;
    }
    if (!choose_player_folders(line, game)) return app::kUsageError;
    if (game.log_dir) {
        if (auto report = app::take_crash_report(*game.log_dir)) {
            std::cerr << "curbside: the last run crashed; its report is " << report->string()
                      << "\n";
            game.log_lines.push_back("Crash: the last run crashed; its report is " +
                                     report->string());
        }
        app::install_crash_handler(CURBSIDE_VERSION, game.log_dir,
                                   *game.log_dir / app::kLogFileName);
    }
    if (!line.quiet)
        std::cout << "curbside: content in " << content.string() << "; progress in "
                  << (game.data_dir ? game.data_dir->string() : "memory only") << "; log in "
                  << (game.log_dir ? game.log_dir->string() : "no file") << "\n";
    if (line.headless) return app::run_headless(game);
    app::WindowOptions window = window_from_settings(line, game);
    if (line.screenshot)
        window.settings_file.reset();  // opens as the player left it, keeps nothing
    window.screenshot = line.screenshot;
    window.screenshot_after = line.screenshot_after;
    // Each level played is kept as a replay in the data folder (the ten newest), and where
    // --record says; a screenshot run keeps none.
    if (game.data_dir && !line.screenshot) game.replays_dir = *game.data_dir / "replays";
    game.record_file = line.record_file;
    return app::run_window(game, window);
}
