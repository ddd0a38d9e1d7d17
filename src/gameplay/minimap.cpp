// The minimap's contents.
// Needs: the content folder's road graph file, the WayFinder at `guide`, the live traffic cars,
// the store.
// Gives: the HudMap state for the front-ends to draw.
// How: the roads are the graph's edges, read once at awake; the traffic cars are found by a walk
// over the scene once a second and their places copied every frame with the guide's.

#include "gameplay/minimap.hpp"

#include "engine/log.hpp"
#include "engine/object.hpp"
#include "engine/reflection.hpp"
#include "engine/runtime.hpp"
#include "engine/store.hpp"
#include "engine/transform.hpp"
#include "gameplay/road_graph.hpp"
#include "gameplay/traffic_ai.hpp"
#include "gameplay/way_finder.hpp"

namespace curbside {

void Minimap::awake() {
    roads.clear();
    if (roads_file.empty()) return;
    std::filesystem::path file = engine::runtime().content_dir() / roads_file;
    try {
        RoadGraph graph = RoadGraph::load(file);
        for (auto [a, b] : graph.edges())
            roads.emplace_back(graph.nodes()[a].at, graph.nodes()[b].at);
    } catch (const RoadGraphError& e) {
        engine::log("Minimap: no roads from " + file.string() + ": " + e.what());
    }
}

void Minimap::update() {
    rotates = engine::store().get_int(engine::kMinimapRotatesKey, 0) == 1;
    engine::Object* g = guide.get();
    auto* finder = g ? g->get_component<WayFinder>() : nullptr;
    shown = finder && finder->clear;
    if (!finder) return;
    vehicle = finder->vehicle;
    heading = finder->heading;
    wanted = finder->wanted;
    const double now = engine::runtime().clock().real_time();
    if (scanned_at_ < 0 || now - scanned_at_ >= 1) {
        cars_.clear();
        engine::world().for_each_object([&](engine::Object& o) {
            if (o.get_component<TrafficAIcar>()) cars_.push_back(o.ref());
        });
        scanned_at_ = now;
    }
    traffic.clear();
    for (const engine::ObjectRef& ref : cars_) {
        engine::Object* o = ref.get();
        if (!o || o->destroy_pending() || !o->active_in_hierarchy()) continue;
        glm::vec3 p = o->transform().position();
        traffic.emplace_back(p.x, p.z);
    }
}

static const engine::Register<Minimap> registration("Minimap", [](auto& t) {
    t.field("roads_file", &Minimap::roads_file);
    t.field("guide", &Minimap::guide);
    t.field("range", static_cast<float Minimap::*>(&Minimap::range));
    t.field("rotates", static_cast<bool Minimap::*>(&Minimap::rotates));
    t.field("shown", static_cast<bool Minimap::*>(&Minimap::shown));
    t.field("heading", static_cast<float Minimap::*>(&Minimap::heading));
});

}  // namespace curbside
