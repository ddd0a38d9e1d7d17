// The renderer on the city level at 1280 x 720, offscreen under whatever GL the machine has
// (Mesa's llvmpipe on the build machines), beside a bare frame in the same run: clear the
// frame, scale it into the window and swap, waiting for the GL to finish.
//   BM_CityCullAndBatch: the CPU work of a frame before GL: walking the world, culling by the
//     view and the draw distance, batching instances by mesh and texture (goal <= 1 ms median).
//   BM_CitySubmit: that and the GL calls of the 3D pass, without waiting for the GPU.
//   BM_CityFrame: a whole picture (3D pass, HUD, ads) shown and finished: the frame time.
// Counters: draw calls of a frame (goal <= 150), instances drawn, and the megabytes of models
// and textures the level loaded (goal <= 64). Read the ratios to BM_BareFrameSwap off the same
// run, pinned to one core (taskset -c N), as the machine is shared.

#include <benchmark/benchmark.h>

#include <epoxy/gl.h>

#include <memory>
#include <string_view>

#include "app/desktop/frame_painter.hpp"
#include "app/desktop/gl_session.hpp"
#include "engine/object.hpp"
#include "engine/runtime.hpp"
#include "engine/store.hpp"
#include "engine/ui.hpp"
#include "engine/widgets.hpp"
#include "render/frame_target.hpp"

namespace {

constexpr glm::ivec2 kSize{1280, 720};

// The GL, the level playing with its objective confirmed, and the window's painter; made once
// for every benchmark of the run and kept to its end.
struct Bench {
    app::GlSession gl{nullptr};
    std::unique_ptr<engine::Runtime> rt;
    std::unique_ptr<app::FramePainter> painter;
    render::FrameTarget target;
    render::RenderSettings settings = app::render_settings(3);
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
        rt = std::make_unique<engine::Runtime>(config);
        rt->ui().set_screen_size([] { return glm::vec2(kSize); });
        rt->launch("Level1");
        for (int i = 0; i < 130; ++i) rt->run_frame(1.0 / 60);
        engine::Object* ok = nullptr;
        rt->world().for_each_object([&](engine::Object& o) {
            if (o.name() == "OkButton" && o.active_in_hierarchy()) ok = &o;
        });
        if (!ok || !ok->get_component<engine::Button>()) {
            error = "the city level has no objective dialog";
            return;
        }
        ok->get_component<engine::Button>()->press();
        for (int i = 0; i < 70; ++i) rt->run_frame(1.0 / 60);
        painter = std::make_unique<app::FramePainter>(CURBSIDE_CONTENT_DIR, nullptr);
        if (!painter->error().empty()) error = painter->error();
        // Two frames: the models load, and the chase camera knows what stands in its way.
        for (int i = 0; i < 2 && error.empty(); ++i) frame();
    }
    void frame() {
        target.begin(kSize, 0);
        painter->draw(*rt, kSize, settings, {0, 0}, 0, 1.0f / 60);
    }
    void show() {
        int w = 0, h = 0;
        SDL_GL_GetDrawableSize(gl.window(), &w, &h);
        target.present({w, h});
        SDL_GL_SwapWindow(gl.window());
        glFinish();
    }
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
BENCHMARK(BM_BareFrameSwap)->Unit(benchmark::kMicrosecond);

void BM_CityCullAndBatch(benchmark::State& state) {
    Bench& b = bench();
    if (!b.error.empty()) return state.SkipWithError(b.error.c_str());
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
    render::SceneRenderer& scene = b.painter->scene();
    const render::View view = b.painter->last_view();
    b.target.begin(kSize, 0);
    for (auto _ : state) {
        scene.gather(b.rt->world(), view, b.settings, 1.0f / 60);
        scene.submit(view, kSize, b.settings);
        state.PauseTiming();
        glFinish();  // the GPU's share is BM_CityFrame's
        state.ResumeTiming();
    }
    state.counters["draw_calls"] = scene.draw_calls();
}
BENCHMARK(BM_CitySubmit)->Unit(benchmark::kMicrosecond);

void BM_CityFrame(benchmark::State& state) {
    Bench& b = bench();
    if (!b.error.empty()) return state.SkipWithError(b.error.c_str());
    for (auto _ : state) {
        b.frame();
        b.show();
    }
    state.counters["draw_calls"] =
        b.painter->scene().draw_calls() + b.painter->canvas().draw_calls();
    state.counters["level_MB"] =
        static_cast<double>(b.painter->scene().loaded_bytes()) / (1024.0 * 1024.0);
}
BENCHMARK(BM_CityFrame)->Unit(benchmark::kMillisecond);

}  // namespace
