// Replays. RecordFrame: what the recorder adds to a frame, against a headless level frame of the
// autoplay (goal: at most 2 %), fed the heaviest frames a pad gives - stick and both triggers
// moving every frame. TenMinuteReplay: the driver's ten levels recorded at 60 frames a second
// through the pad and pointer, the replay's size scaled to ten minutes of play (goal: under
// 1 MB). A missed goal is reported as an error.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>

#include "app/autoplay/autoplay.hpp"
#include "app/autoplay/autoplay_replays.hpp"
#include "app/headless/replay_recorder.hpp"

namespace {

// Seconds of wall time per frame of the headless autoplay, without recording.
double level_frame_seconds() {
    static const double seconds = [] {
        app::AutoplayOptions options;
        options.content_dir = CURBSIDE_CONTENT_DIR;
        options.last_level = 3;
        app::AutoplayRun run = app::run_autoplay(options);
        return run.wall_seconds / (run.game_seconds / options.frame_seconds);
    }();
    return seconds;
}

void BM_RecordFrame(benchmark::State& state) {
    const double frame = level_frame_seconds();
    app::ReplayRecorder recorder({"launch Menu"});
    std::vector<engine::Input::Event> events(3);
    const engine::PadAxis axes[] = {engine::PadAxis::Steer, engine::PadAxis::Throttle,
                                    engine::PadAxis::Brake};
    for (size_t i = 0; i < 3; ++i) {
        events[i].type = engine::Input::Event::AxisEvent;
        events[i].axis = axes[i];
        events[i].from = engine::InputDevice::Pad;
    }
    long n = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        // A stick and triggers that move every frame, in the pad's steps.
        for (size_t i = 0; i < 3; ++i)
            events[i].position.x =
                static_cast<float>(std::lround(std::sin(0.01 * n + i) * 32767)) / 32767.0f;
        recorder.frame(1.0 / 60, events);
        ++n;
        if (recorder.size() > (64u << 20)) {  // keeps the memory bounded on long runs
            state.PauseTiming();
            recorder = app::ReplayRecorder({"launch Menu"});
            state.ResumeTiming();
        }
    }
    const double per =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() /
        static_cast<double>(std::max<int64_t>(state.iterations(), 1));
    state.counters["level_frame_us"] = frame * 1e6;
    state.counters["record_us"] = per * 1e6;
    state.counters["share_of_frame"] = per / frame;
    if (per > 0.02 * frame) state.SkipWithError("recording costs more than 2 % of a frame");
}
BENCHMARK(BM_RecordFrame)->Iterations(300000);

void BM_TenMinuteReplay(benchmark::State& state) {
    app::AutoplayOptions options;
    options.content_dir = CURBSIDE_CONTENT_DIR;
    options.frame_seconds = 1.0 / 60;
    size_t bytes = 0;
    double played = 0, wall = 0;
    for (auto _ : state) {
        size_t last = 0;
        app::AutoplayRun run = app::run_autoplay_recorded(
            options, [&](const app::LevelReport&, const std::string& script) {
                last = script.size();  // the last level's replay holds the whole run
            });
        bytes = last;
        played = run.game_seconds;
        wall += run.wall_seconds;
    }
    const double ten_minutes = played > 0 ? static_cast<double>(bytes) * 600 / played : 0;
    state.counters["played_s"] = played;
    state.counters["replay_bytes"] = static_cast<double>(bytes);
    state.counters["ten_minute_bytes"] = ten_minutes;
    if (ten_minutes <= 0 || ten_minutes >= 1024 * 1024)
        state.SkipWithError("a ten-minute replay is not under 1 MB");
}
BENCHMARK(BM_TenMinuteReplay)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
