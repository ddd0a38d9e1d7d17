#pragma once
// The game without a window: the same runtime, scenes and store, frames paced by the real
// clock (or as fast as possible), for CI, benchmarks and machines without a display.

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

namespace engine {
class Runtime;
class Store;
}  // namespace engine

namespace app {

struct GameOptions {
    std::filesystem::path content_dir;
    std::filesystem::path data_dir;  // the store and the log file
    unsigned seed = 1;
    bool skip_splash = false;
    std::optional<double> quit_after;  // seconds of real time; none: until interrupted
    bool as_fast_as_possible = false;
    // Window only: a store to play on instead of the saved progress in data_dir, and a step
    // run after every frame (the autoplay driver) that answers false to end the game.
    std::shared_ptr<engine::Store> store;
    std::function<bool(engine::Runtime&)> after_frame;
};

// The user's data folder for the game (SDL's pref path), created if missing.
std::filesystem::path default_data_dir();

int run_headless(const GameOptions& options);

}  // namespace app
