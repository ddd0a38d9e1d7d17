#include "app/headless/headless_game.hpp"

#include <chrono>
#include <iostream>
#include <thread>

#include "ads/banner_insets.hpp"
#include "app/headless/exit_codes.hpp"
#include "app/headless/player_files.hpp"
#include "app/headless/stop_signals.hpp"
#include "engine/runtime.hpp"
#include "engine/scene_def.hpp"

namespace app {

int run_headless(const GameOptions& options) {
    // A stop request (SIGINT, SIGTERM: main catches them first thing) ends the frame loop, so
    // the store closes and its journal is folded back; one that came during the start ends it
    // before the first frame.
    catch_stop_signals();
    PlayerFiles files(options);
    files.start_log("none (headless)", "none (headless)");
    engine::RunConfig config;
    config.content_dir = options.content_dir;
    config.store = files.open_store();
    config.seed = options.seed;
    engine::Runtime rt(config);
    rt.log().add_sink([&files](std::string_view line) { files.write_log(line); });
    curbside::keep_ui_clear_of_banners(rt);
    try {
        rt.launch(options.skip_splash ? 1 : 0);
    } catch (const engine::LoadError& e) {
        std::cerr << "curbside: " << e.what() << "\n";
        files.write_log(std::string("Could not run: ") + e.what());
        return kCouldNotRun;
    }
    using clock = std::chrono::steady_clock;
    const double frame = 1.0 / 60.0;
    auto start = clock::now();
    double elapsed = 0;
    while (!stop_requested() && (!options.quit_after || elapsed < *options.quit_after)) {
        rt.run_frame(frame);
        elapsed += frame;
        if (!options.as_fast_as_possible)
            std::this_thread::sleep_until(start + std::chrono::duration<double>(elapsed));
    }
    return 0;
}

}  // namespace app
