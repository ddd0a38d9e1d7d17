// The minimap's contents.
// Needs: the content folder's road graph file, the WayFinder at `guide`, the live traffic cars,
// the store.
// Gives: the HudMap state for the front-ends to draw.
// How: the roads are the graph's edges, read once at awake; the traffic cars are the world's
// list of them (engine::World::components_of), read again when its shape revision moves, and their
// places are copied every frame with the guide's.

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
    const engine::World& world = engine::world();
    engine::Object* g = guide.get();
    if (!listed_ || listed_revision_ != world.shape_revision() || g != guide_seen_) {
        guide_seen_ = g;
        finder_ = g ? g->get_component<WayFinder>() : nullptr;
        cars_.clear();
        for (engine::Component* c : world.components_of<TrafficAIcar>())
            cars_.push_back(&c->object());
        listed_revision_ = world.shape_revision();
        listed_ = true;
    }
    shown = finder_ && finder_->clear;
    if (!finder_) return;
    vehicle = finder_->vehicle;
    heading = finder_->heading;
    wanted = finder_->wanted;
    route = finder_->shown ? finder_->route : std::vector<glm::vec2>{};
    traffic.clear();
    for (const engine::Object* o : cars_) {
        if (o->destroy_pending() || !o->active_in_hierarchy()) continue;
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
