// The headless autoplay of all ten levels, by the planner (sighted:0) and by the driver who goes
// by the HUD alone (sighted:1): how many times faster than real time the game runs on one core
// (goal: at least 1500), and the process's peak memory (goal: at most 64 MB).
// A run that misses a goal, or a level the driver does not complete, is reported as an error.

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include "app/autoplay/autoplay.hpp"

namespace {

double peak_memory_mb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // ru_maxrss is in kilobytes
}

void BM_AutoplayAllLevels(benchmark::State& state) {
    app::AutoplayOptions options;
    options.content_dir = CURBSIDE_CONTENT_DIR;
    options.sighted = state.range(0) != 0;
    double game = 0, wall = 0;
    size_t passed = 0, played = 0;
    for (auto _ : state) {
        app::AutoplayRun run = app::run_autoplay(options);
        game += run.game_seconds;
        wall += run.wall_seconds;
        played += run.levels.size();
        for (const auto& level : run.levels) passed += level.passed ? 1 : 0;
    }
    double ratio = wall > 0 ? game / wall : 0;
    double peak = peak_memory_mb();
    state.counters["game_s_per_wall_s"] = ratio;
    state.counters["peak_MB"] = peak;
    state.counters["levels_passed"] =
        benchmark::Counter(static_cast<double>(passed), benchmark::Counter::kAvgIterations);
    if (passed != played || played != 10 * static_cast<size_t>(state.iterations()))
        state.SkipWithError("the driver did not complete every level");
    else if (ratio < 1500)
        state.SkipWithError("slower than 1500 times real time");
    else if (peak > 64)
        state.SkipWithError("peak memory above 64 MB");
}
BENCHMARK(BM_AutoplayAllLevels)
    ->ArgName("sighted")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace
