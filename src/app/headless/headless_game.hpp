#pragma once
// The game without a window: the same runtime, scenes and store, frames paced by the real
// clock (or as fast as possible), for CI, benchmarks and machines without a display.

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/headless/log_level.hpp"

namespace engine {
class Runtime;
class Store;
}  // namespace engine

namespace app {

struct GameOptions {
    std::filesystem::path content_dir;
    // The folder of the store, prepared; none: the progress is kept in memory only, for
    // `progress_problem` (said once on the terminal and on screen).
    std::optional<std::filesystem::path> data_dir;
    // The folder of the log file, prepared; none: no log file (autoplay), or `log_problem`.
    std::optional<std::filesystem::path> log_dir;
    std::string progress_problem, log_problem;
    std::vector<std::string> log_lines;  // written after the log's first line
    // The lowest level of line kept in the log (--quiet: problems only, --verbose: all), and
    // whether every kept line is also said on stderr (--verbose).
    LogLevel log_level = LogLevel::Info;
    bool log_to_terminal = false;
    unsigned seed = 1;
    bool skip_splash = false;
    std::optional<double> quit_after;  // seconds of real time; none: until interrupted
    bool as_fast_as_possible = false;
    // Window only: a store to play on instead of the saved progress in data_dir, and a step
    // run after every frame (the autoplay driver) that answers false to end the game.
    std::shared_ptr<engine::Store> store;
    std::function<bool(engine::Runtime&)> after_frame;
    // Window only: where each level's replay goes (WindowRecording): the file --record names,
    // and the data folder's replays/ (the ten newest kept). Neither: nothing is recorded.
    std::optional<std::filesystem::path> record_file, replays_dir;
};

int run_headless(const GameOptions& options);

}  // namespace app
