#include "app/headless/headless_game.hpp"

#include <SDL.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <iostream>
#include <thread>

#include "ads/banner_insets.hpp"
#include "engine/runtime.hpp"
#include "engine/scene_def.hpp"
#include "engine/store_sqlite.hpp"

namespace app {

namespace {
volatile std::sig_atomic_t g_stop = 0;
void on_signal(int) {
    g_stop = 1;
}
}  // namespace

std::filesystem::path default_data_dir() {
    char* pref = SDL_GetPrefPath("curbside", "curbside");
    std::filesystem::path dir =
        pref ? std::filesystem::path(pref) : std::filesystem::path(".curbside");
    SDL_free(pref);
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    return dir;
}

int run_headless(const GameOptions& options) {
    std::filesystem::create_directories(options.data_dir);
    std::ofstream log_file(options.data_dir / "curbside.log", std::ios::app);
    auto write_log = [&log_file](std::string_view line) {
        log_file << line << "\n";
        log_file.flush();
    };
    engine::RunConfig config;
    config.content_dir = options.content_dir;
    config.store = engine::open_sqlite_store(options.data_dir / "store.sqlite", write_log);
    config.seed = options.seed;
    engine::Runtime rt(config);
    rt.log().add_sink(write_log);
    curbside::keep_ui_clear_of_banners(rt);
    try {
        rt.launch(options.skip_splash ? 1 : 0);
    } catch (const engine::LoadError& e) {
        std::cerr << "curbside: " << e.what() << "\n";
        return 1;
    }
    std::signal(SIGINT, on_signal);
    std::signal(SIGTERM, on_signal);
    using clock = std::chrono::steady_clock;
    const double frame = 1.0 / 60.0;
    auto start = clock::now();
    double elapsed = 0;
    while (!g_stop && (!options.quit_after || elapsed < *options.quit_after)) {
        rt.run_frame(frame);
        elapsed += frame;
        if (!options.as_fast_as_possible)
            std::this_thread::sleep_until(start + std::chrono::duration<double>(elapsed));
    }
    return 0;
}

}  // namespace app
