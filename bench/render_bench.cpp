// The renderer at 1280 x 720, offscreen under whatever GL the machine has (Mesa's llvmpipe on
// the build machines), beside a bare frame in the same run: clear the frame, scale it into the
// window and swap, waiting for the GL to finish. Every row is a ratio to BM_BareFrameSwap of
// the same run; read the wall time ("Time") for the frames and the process's CPU time ("CPU",
// every thread of the GL's included) for the menu; run pinned to one core (taskset -c N).
//   BM_CityCullAndBatch: the CPU work of a frame before GL: walking the world, culling by the
//     view and the draw distance, batching instances by mesh and texture (goal <= 1 ms median).
//   BM_CitySubmit: that and the GL calls of the 3D pass, without waiting for the GPU.
//   BM_LevelFrame/Q: level 1 in play at quality Q (its anti-aliasing as the game's buttons set
//     it), the car driving round in a circle: a game frame, the whole picture shown and
//     finished (goals: quality 0 at most 15x, the highest at most 40x; draw calls at most 40).
//   BM_PauseFrame: the same level paused under its dialog (goal at most 3x).
//   BM_MenuFrame: the main menu, its camera flying slowly round the city behind the title
//     (CPU a frame; a still menu's goal is at most 1.5x).
// Counters: draw calls of a frame, and the megabytes of models and textures the level loaded.

#include <benchmark/benchmark.h>

#include <epoxy/gl.h>

#include <memory>
#include <string_view>

#include "app/desktop/frame_painter.hpp"
#include "app/desktop/gl_session.hpp"
#include "engine/input.hpp"
#include "engine/object.hpp"
#include "engine/runtime.hpp"
#include "engine/store.hpp"
#include "engine/ui.hpp"
#include "engine/widgets.hpp"
#include "render/frame_target.hpp"

namespace {

constexpr glm::ivec2 kSize{1280, 720};
constexpr double kFrame = 1.0 / 60;

// The GL, the level playing with its objective confirmed, and the window's painter; made once
// for every benchmark of the run and kept to its end. The benchmarks run in the order they are
// listed: the level in play, then paused, then the menu.
struct Bench {
    app::GlSession gl{nullptr};
    std::unique_ptr<engine::Runtime> rt;
    std::unique_ptr<app::FramePainter> painter;
    render::FrameTarget target;
    render::RenderSettings settings = app::render_settings(3);
    int samples = 0;
    double now = 0;
    std::string error;

    Bench() {
        if (!gl.error().empty()) {
            error = "no GL: " + gl.error();
            return;
        }
        engine::RunConfig config;
        config.content_dir = CURBSIDE_CONTENT_DIR;
        config.store = std::shared_ptr<engine::Store>(engine::make_memory_store());
        config.store->set_int("Selected_level", 1);
        config.store->set_int("ConsentAccepted", 1);
        rt = std::make_unique<engine::Runtime>(config);
        rt->ui().set_screen_size([] { return glm::vec2(kSize); });
        rt->launch("Level1");
        run(130);
        if (!press("OkButton")) {
            error = "the city level has no objective dialog";
            return;
        }
        run(70);
        painter = std::make_unique<app::FramePainter>(CURBSIDE_CONTENT_DIR, nullptr);
        if (!painter->error().empty()) error = painter->error();
        close_ad();
        // Two frames: the models load, and the chase camera knows what stands in its way.
        for (int i = 0; i < 2 && error.empty(); ++i) frame();
    }
    void run(int frames) {
        for (int i = 0; i < frames; ++i) rt->run_frame(kFrame);
    }
    // Escape closes a full-screen test ad, as in the window.
    void close_ad() {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = SDLK_ESCAPE;
        painter->ads().handle(e);
    }
    bool press(std::string_view name) {
        engine::Object* found = nullptr;
        rt->world().for_each_object([&](engine::Object& o) {
            if (o.name() == name && o.active_in_hierarchy()) found = &o;
        });
        auto* button = found ? found->get_component<engine::Button>() : nullptr;
        if (button) button->press();
        return button != nullptr;
    }
    void quality(int q) {
        settings = app::render_settings(q);
        const int aa = q >= 5 ? 1 : 0;  // the game's top quality button asks for anti-aliasing
        // Given to the 3D picture where the renderer takes it, else to the frame (as before).
        samples = aa;
        [&](auto& s) {
            if constexpr (requires { s.samples; }) {
                s.samples = aa;
                samples = 0;
            }
        }(settings);
    }
    void frame() {
        now += kFrame;
        target.begin(kSize, samples);
        painter->draw(*rt, kSize, settings, {0, 0}, now, static_cast<float>(kFrame));
    }
    // A frame of the game as the window runs it: the update, the picture, shown.
    void game_frame() {
        rt->run_frame(kFrame);
        close_ad();  // the level's interstitials would hide the world
        frame();
        count_redrawn();
        show();
    }
    void show() {
        int w = 0, h = 0;
        SDL_GL_GetDrawableSize(gl.window(), &w, &h);
        target.present({w, h});
        SDL_GL_SwapWindow(gl.window());
        glFinish();
    }
    // Frames of the last run whose 3D picture was drawn again (every frame where the renderer
    // cannot keep it).
    int redrawn = 0;
    void count_redrawn() {
        [&](auto& p) {
            if constexpr (requires { p.backdrop_redrawn(); })
                redrawn += p.backdrop_redrawn() ? 1 : 0;
            else
                ++redrawn;
        }(*painter);
    }
    int draw_calls() { return painter->scene().draw_calls() + painter->canvas().draw_calls(); }
};

Bench& bench() {
    static Bench* b = new Bench;  // lives to the process end: GL objects need their context
    return *b;
}

void BM_BareFrameSwap(benchmark::State& state) {
    Bench& b = bench();
    if (!b.error.empty()) return state.SkipWithError(b.error.c_str());
    for (auto _ : state) {
        b.target.begin(kSize, 0);
        glClearColor(0.2f, 0.3f, 0.4f, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        b.show();
    }
}
BENCHMARK(BM_BareFrameSwap)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();

void BM_CityCullAndBatch(benchmark::State& state) {
    Bench& b = bench();
    if (!b.error.empty()) return state.SkipWithError(b.error.c_str());
    b.quality(3);
    render::SceneRenderer& scene = b.painter->scene();
    const render::View view = b.painter->last_view();
    for (auto _ : state) scene.gather(b.rt->world(), view, b.settings, 1.0f / 60);
    state.counters["instances"] = static_cast<double>(scene.instances());
    const auto n = scene.batches();
    state.counters["casting"] = n[0];
    state.counters["opaque"] = n[1];
    state.counters["blended"] = n[2];
}
BENCHMARK(BM_CityCullAndBatch)->Unit(benchmark::kMicrosecond);

void BM_CitySubmit(benchmark::State& state) {
    Bench& b = bench();
    if (!b.error.empty()) return state.SkipWithError(b.error.c_str());
    b.quality(3);
    render::SceneRenderer& scene = b.painter->scene();
    const render::View view = b.painter->last_view();
    b.target.begin(kSize, 0);
    for (auto _ : state) {
        scene.gather(b.rt->world(), view, b.settings, 1.0f / 60);
        scene.submit(view, kSize, b.settings);
        state.PauseTiming();
        glFinish();  // the GPU's share is BM_LevelFrame's
        state.ResumeTiming();
    }
    state.counters["draw_calls"] = scene.draw_calls();
}
BENCHMARK(BM_CitySubmit)->Unit(benchmark::kMicrosecond);

void BM_LevelFrame(benchmark::State& state) {
    Bench& b = bench();
    if (!b.error.empty()) return state.SkipWithError(b.error.c_str());
    b.quality(static_cast<int>(state.range(0)));
    // Round and round in a circle, so that every frame shows something new.
    b.rt->input().queue_key(engine::Key::Up, true);
    b.rt->input().queue_key(engine::Key::Left, true);
    for (int i = 0; i < 30; ++i) b.game_frame();
    b.redrawn = 0;
    for (auto _ : state) b.game_frame();
    state.counters["draw_calls"] = b.draw_calls();
    state.counters["redrawn"] = benchmark::Counter(b.redrawn, benchmark::Counter::kAvgIterations);
    state.counters["level_MB"] =
        static_cast<double>(b.painter->scene().loaded_bytes()) / (1024.0 * 1024.0);
}
BENCHMARK(BM_LevelFrame)
    ->Arg(0)
    ->Arg(3)
    ->Arg(5)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime();

void BM_PauseFrame(benchmark::State& state) {
    Bench& b = bench();
    if (!b.error.empty()) return state.SkipWithError(b.error.c_str());
    b.quality(5);
    b.rt->input().queue_key(engine::Key::Up, false);
    b.rt->input().queue_key(engine::Key::Left, false);
    // The level afresh (the circles above may have ended it), its objective confirmed.
    b.rt->launch("Level1");
    b.run(130);
    b.close_ad();
    if (!b.press("OkButton")) return state.SkipWithError("the city level has no objective dialog");
    b.run(70);
    b.rt->input().queue_key(engine::Key::Escape, true);  // the player's pause
    b.game_frame();
    b.rt->input().queue_key(engine::Key::Escape, false);
    for (int i = 0; i < 90; ++i) b.game_frame();  // the dialog opens, fades settle
    b.redrawn = 0;
    for (auto _ : state) b.game_frame();
    state.counters["draw_calls"] = b.draw_calls();
    state.counters["redrawn"] = benchmark::Counter(b.redrawn, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PauseFrame)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

void BM_MenuFrame(benchmark::State& state) {
    Bench& b = bench();
    if (!b.error.empty()) return state.SkipWithError(b.error.c_str());
    b.quality(5);
    b.rt->launch("Menu");
    b.run(150);  // the welcome and the ads settle
    b.close_ad();
    for (int i = 0; i < 30; ++i) b.game_frame();
    b.redrawn = 0;
    for (auto _ : state) b.game_frame();
    state.counters["draw_calls"] = b.draw_calls();
    state.counters["redrawn"] = benchmark::Counter(b.redrawn, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_MenuFrame)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

}  // namespace
