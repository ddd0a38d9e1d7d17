// The HUD's way along the city's roads, worked out once a frame: its cost for a far goal across
// the city and for a near one on the vehicle's road, planned afresh and with the roads'
// distances to the goal kept from an earlier frame (what the way-finder pays while its target
// stays put).

#include <benchmark/benchmark.h>

#include <filesystem>
#include <optional>

#include "gameplay/road_graph.hpp"
#include "gameplay/road_way.hpp"

namespace {

void BM_RoadWay(benchmark::State& state) {
    const curbside::RoadGraph roads = curbside::RoadGraph::load(
        std::filesystem::path(CURBSIDE_SOURCE_DIR) / "content" / "roads.json");
    const bool far = state.range(0) != 0, kept = state.range(1) != 0;
    const glm::vec2 from{40, -50}, to = far ? glm::vec2(-60, 80) : glm::vec2(40, -20);
    std::optional<curbside::RoadGraph::ToGoal> planned;
    if (kept) planned = roads.towards(to);
    for (auto _ : state) {
        curbside::RoadWay w =
            curbside::road_way(&roads, from, to, false, 0, planned ? &*planned : nullptr);
        benchmark::DoNotOptimize(w);
    }
}
BENCHMARK(BM_RoadWay)->ArgNames({"far", "kept"})->ArgsProduct({{0, 1}, {0, 1}});

}  // namespace
