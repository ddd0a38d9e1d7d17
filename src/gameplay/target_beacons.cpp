// The level's beacons.
// Needs: the WayFinder at `guide`, the world's list of beacons, the player's vehicle root.
// Gives: each beacon's run-time state (lit, occupied, fill, seconds_left) once a frame.
// How: the beacons and what stands beside them are the world's list (components_of), read
// again only when its shape revision moves; every frame compares each with the guide's target
// and measures the vehicle's middle against the trigger box in the box's own axes.

#include "gameplay/target_beacons.hpp"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/beacon.hpp"
#include "engine/collider.hpp"
#include "engine/object.hpp"
#include "engine/reflection.hpp"
#include "engine/runtime.hpp"
#include "engine/transform.hpp"
#include "gameplay/pick_drop_trigger.hpp"
#include "gameplay/way_finder.hpp"
#include "platform/vehicle_controller.hpp"

namespace curbside {

namespace {

constexpr float kParkingSeconds = 5;  // a zone's stand-still time, StayTime's first value

// The world point inside the box collider's volume, seen from above.
bool inside(const engine::BoxCollider& box, glm::vec3 point) {
    const engine::Transform& t = box.object().transform();
    const glm::vec3 local = glm::inverse(t.rotation()) * (point - t.position());
    const glm::vec3 scale = t.lossy_scale();
    const float x = local.x / std::max(std::abs(scale.x), 1e-6f) - box.center.x;
    const float z = local.z / std::max(std::abs(scale.z), 1e-6f) - box.center.y;
    return std::abs(x) <= box.size.x / 2 && std::abs(z) <= box.size.y / 2;
}

}  // namespace

void TargetBeacons::list() {
    const engine::World& world = engine::world();
    engine::Object* g = guide.get();
    if (listed_ && listed_revision_ == world.shape_revision() && g == guide_seen_) return;
    guide_seen_ = g;
    finder_ = g ? g->get_component<WayFinder>() : nullptr;
    beacons_.clear();
    for (engine::Component* c : world.components_of<engine::Beacon>()) {
        engine::Object& o = c->object();
        beacons_.push_back({static_cast<engine::Beacon*>(c), o.get_component<engine::BoxCollider>(),
                            o.get_component<PickDropTrigger>()});
    }
    listed_revision_ = world.shape_revision();
    listed_ = true;
}

void TargetBeacons::update() {
    list();
    const engine::Object* target = finder_ ? finder_->target.get() : nullptr;
    const engine::Object* root = engine::player_vehicle_root();
    for (const Entry& e : beacons_) {
        engine::Beacon& b = *e.beacon;
        const engine::Object& o = b.object();
        b.lit = &o == target;
        // The zone's count runs only while the vehicle stands still inside it.
        const bool counting = e.zone && !e.zone->enter && e.zone->StayTime < kParkingSeconds;
        const bool box_holds =
            root && e.box && e.box->enabled() && inside(*e.box, root->transform().position());
        b.occupied = counting || (box_holds && !(e.zone && e.zone->enter));
        b.fill = counting ? std::clamp(1 - e.zone->StayTime / kParkingSeconds, 0.0f, 1.0f) : 0;
        b.seconds_left = b.occupied && e.zone ? std::max(e.zone->StayTime, 0.0f) : 0;
    }
}

static const engine::Register<TargetBeacons> registration("TargetBeacons", [](auto& t) {
    t.field("guide", &TargetBeacons::guide);
});

}  // namespace curbside
