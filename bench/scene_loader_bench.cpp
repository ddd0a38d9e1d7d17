// Reading a scene file whose one list holds N objects: the time must grow in proportion to N
// (compare the time per object across the sizes; a quadratic reader doubles it at each step).

#include <benchmark/benchmark.h>

#include <string>

#include "engine/assets.hpp"
#include "engine/scene_def.hpp"
#include "engine/scene_loader.hpp"

namespace {

std::string scene_with_objects(int64_t n) {
    std::string text = R"({"name": "Wide", "objects": [)";
    for (int64_t i = 0; i < n; ++i)
        text += (i ? "," : "") + std::string(R"({"name": "O", "position": [1, 2, 3]})");
    return text + "]}";
}

void BM_ReadSceneWithOneLongList(benchmark::State& state) {
    const std::string text = scene_with_objects(state.range(0));
    engine::Assets assets(CURBSIDE_SOURCE_DIR "/tests/engine/content");
    for (auto _ : state) {
        engine::SceneDef scene = engine::parse_scene_text(text, "scenes/wide.json", assets);
        benchmark::DoNotOptimize(scene.roots.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ReadSceneWithOneLongList)
    ->RangeMultiplier(4)
    ->Range(10'000, 160'000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

}  // namespace
