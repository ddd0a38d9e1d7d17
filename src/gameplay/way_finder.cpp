// The zone the level wants next.
// Needs: the live mission scripts, second-destination triggers and zones of the scene; the
// level controller (its dialogs); the player's vehicle root.
// Gives: the target, its distance and bearings, and the wanted set, once a frame.
// How: the objects that can be candidates are the world's lists of mission scripts, second
// destinations and zones (engine::World::components_of), read again only when the world's
// shape revision moves; each frame gathers the candidates of each rule of the header from them in
// hierarchy order; the first rule with a candidate wins, and within it the nearest to the
// vehicle is the target. The way to it (road_way) is planned again every frame: the graph is
// a few dozen crossings, and a fresh plan follows the vehicle wherever the player drives.

#include "gameplay/way_finder.hpp"

#include <cmath>
#include <limits>

#include <glm/geometric.hpp>

#include "engine/collider.hpp"
#include "engine/log.hpp"
#include "engine/object.hpp"
#include "engine/reflection.hpp"
#include "engine/runtime.hpp"
#include "engine/transform.hpp"
#include "gameplay/custom_script.hpp"
#include "gameplay/gameplay_script_handler.hpp"
#include "gameplay/pick_drop_trigger.hpp"
#include "gameplay/second_destination_objective.hpp"
#include "platform/vehicle_controller.hpp"

namespace curbside {

namespace {

glm::vec2 flat(glm::vec3 v) {
    return {v.x, v.z};
}

bool up(const engine::ObjectRef& ref) {
    engine::Object* o = ref.get();
    return o && o->active_in_hierarchy();
}

// A dialog of the level controller, or the loading screen, is on screen.
bool dialog_up() {
    Gameplay_Script_Handler* c = Gameplay_Script_Handler::gsh.get();
    if (!c) return false;
    for (const engine::ObjectRef* d :
         {&c->objective_dailoug, &c->pause_dailoug, &c->level_fail, &c->level_complete,
          &c->rate_us_dialoug, &c->SecDropObjective, &c->loadingScreenObject})
        if (up(*d)) return true;
    return c->level_complete_or_fail_event;
}

// A second destination belongs to the mission script beside it (the first one among the
// children of its parent).
const custom_script* owner_of(const engine::Object& destination) {
    engine::Object* parent = destination.parent();
    if (!parent) return nullptr;
    for (auto& sibling : parent->children())
        if (auto* m = sibling->get_component<custom_script>()) return m;
    return nullptr;
}

// The destination is wanted once its mission script has switched the mall mission on;
// without a script, always.
bool mall_on(const custom_script* owner) {
    if (!owner) return true;
    engine::Object* mission = owner->mall_mission.get();
    return mission && mission->active_self();
}

bool counts(const engine::Object& o) {
    return !o.destroy_pending() && o.active_in_hierarchy();
}

}  // namespace

void WayFinder::awake() {
    roads_.reset();
    if (roads_file.empty()) return;
    std::filesystem::path file = engine::runtime().content_dir() / roads_file;
    try {
        roads_ = RoadGraph::load(file);
    } catch (const RoadGraphError& e) {
        engine::log("WayFinder: no roads from " + file.string() + ": " + e.what());
    }
}

engine::HudGuide::Way WayFinder::way_to(glm::vec2 place) const {
    RoadWay w = road_way(roads_ ? &*roads_ : nullptr, vehicle, place, walking_, heading);
    return {std::move(w.points), w.bearing, w.length};
}

void WayFinder::list_candidates() {
    const engine::World& world = engine::world();
    if (listed_ && listed_revision_ == world.shape_revision()) return;
    missions_.clear();
    destinations_.clear();
    zones_.clear();
    for (engine::Component* c : world.components_of<custom_script>())
        missions_.push_back(static_cast<const custom_script*>(c));
    for (engine::Component* c : world.components_of<SecondDestinationOBjective>()) {
        engine::Object& o = c->object();
        destinations_.push_back({&o, o.get_component<engine::BoxCollider>(), owner_of(o)});
    }
    for (engine::Component* c : world.components_of<PickDropTrigger>())
        zones_.push_back(static_cast<const PickDropTrigger*>(c));
    listed_revision_ = world.shape_revision();
    listed_ = true;
}

void WayFinder::update() {
    engine::Object* root = engine::player_vehicle_root();
    std::vector<engine::Object*> walk_to, mall, pick_ups, drop_offs;
    bool cutscene = false;
    list_candidates();
    for (const custom_script* m : missions_) {
        engine::Object& o = m->object();
        if (!counts(o)) continue;
        engine::Object* mission = m->mall_mission.get();
        if (mission && !mission->active_self() && up(m->joystick_controls)) walk_to.push_back(&o);
    }
    for (const Destination& d : destinations_)
        if (counts(*d.object) && d.box && d.box->enabled() && mall_on(d.owner))
            mall.push_back(d.object);
    for (const PickDropTrigger* z : zones_) {
        engine::Object& o = z->object();
        if (!counts(o)) continue;
        if (up(z->Cutscene)) cutscene = true;
        if (!z->enter)
            (z->type == PickDropTrigger::Type::PickUp ? pick_ups : drop_offs).push_back(&o);
    }

    const std::vector<engine::Object*>* tier = nullptr;
    for (auto* t : {&walk_to, &mall, &pick_ups, &drop_offs})
        if (!t->empty()) {
            tier = t;
            break;
        }

    wanted.clear();
    route.clear();
    target.reset();
    shown = false;
    routed = false;
    walking_ = tier == &walk_to;
    clear = root && !cutscene && !dialog_up();
    if (!root) return;
    vehicle = flat(root->transform().position());
    glm::vec2 f = flat(root->transform().forward());
    heading = glm::length(f) > 1e-4f ? compass_degrees(f) : 0;
    if (!tier) return;

    float best = std::numeric_limits<float>::infinity();
    for (engine::Object* o : *tier) {
        glm::vec2 at = flat(o->transform().position());
        wanted.push_back(at);
        float d = glm::distance(at, vehicle);
        if (d < best) best = d, target = o->ref();
    }
    // The target first.
    for (size_t i = 1; i < wanted.size(); ++i)
        if (glm::distance(wanted[i], vehicle) == best) std::swap(wanted[0], wanted[i]);

    glm::vec2 at = flat(target.get()->transform().position());
    glm::vec2 to = at - vehicle;
    straight_distance = best;
    bearing = glm::length(to) > 1e-4f ? compass_degrees(to) : heading;
    // The roads' distances to the target are planned again only when it moves.
    if (roads_ && (!to_target_ || to_target_->goal != at)) to_target_ = roads_->towards(at);
    RoadWay way = road_way(roads_ ? &*roads_ : nullptr, vehicle, at, walking_, heading,
                           to_target_ ? &*to_target_ : nullptr);
    route = std::move(way.points);
    routed = way.routed;
    distance = way.length;
    way_bearing = way.bearing;
    turn = degrees_between(way_bearing, heading);
    arrived = false;
    if (auto* box = target.get()->get_component<engine::BoxCollider>()) {
        const engine::Transform& t = target.get()->transform();
        const glm::vec3 local = t.inverse_transform_point(root->transform().position());
        const glm::vec2 off = glm::vec2(local.x, local.z) - box->center;
        arrived = std::abs(off.x) <= box->size.x / 2 && std::abs(off.y) <= box->size.y / 2;
    }
    shown = clear;
}

static const engine::Register<WayFinder> registration("WayFinder", [](auto& t) {
    t.field("roads_file", &WayFinder::roads_file);
    t.field("target", static_cast<engine::ObjectRef WayFinder::*>(&WayFinder::target));
    t.field("clear", static_cast<bool WayFinder::*>(&WayFinder::clear));
    t.field("shown", static_cast<bool WayFinder::*>(&WayFinder::shown));
    t.field("distance", static_cast<float WayFinder::*>(&WayFinder::distance));
    t.field("straight_distance", static_cast<float WayFinder::*>(&WayFinder::straight_distance));
    t.field("way_bearing", static_cast<float WayFinder::*>(&WayFinder::way_bearing));
    t.field("routed", static_cast<bool WayFinder::*>(&WayFinder::routed));
    t.field("arrived", static_cast<bool WayFinder::*>(&WayFinder::arrived));
    t.field("bearing", static_cast<float WayFinder::*>(&WayFinder::bearing));
    t.field("heading", static_cast<float WayFinder::*>(&WayFinder::heading));
    t.field("turn", static_cast<float WayFinder::*>(&WayFinder::turn));
});

}  // namespace curbside
