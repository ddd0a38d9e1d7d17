// Chevrons along the way ahead.
// Needs: the WayFinder's way (its route: the vehicle, its road point, the crossings, the
// target); a chevron as child 0 of the object.
// Gives: `count` chevrons placed along the way every frame, hidden when there is none.
// How: one walk along the route's legs from the vehicle, dropping a chevron at each
// distance first + k * spacing; a chevron's height is the template's, its heading its leg's.

#include "gameplay/route_chevrons.hpp"

#include <cmath>
#include <string>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/log.hpp"
#include "engine/object.hpp"
#include "engine/reflection.hpp"
#include "engine/runtime.hpp"
#include "engine/transform.hpp"
#include "gameplay/way_finder.hpp"

namespace curbside {

void RouteChevrons::awake() {
    chevrons_.clear();
    engine::Object* model = object().child(0);
    if (!model) {
        engine::log("RouteChevrons " + object().path() + ": no chevron as child 0");
        return;
    }
    chevrons_.push_back(model->ref());
    const engine::Transform& t = model->transform();
    for (int i = 1; i < count; ++i) {
        engine::Object& copy =
            engine::world().instantiate(*model, t.position(), t.rotation(), &object());
        copy.set_name(model->name() + std::to_string(i));  // each its own path
        chevrons_.push_back(copy.ref());
    }
}

void RouteChevrons::update() {
    engine::Object* g = guide.get();
    if (g != guide_seen_) {
        guide_seen_ = g;
        finder_ = g ? g->get_component<WayFinder>() : nullptr;
    }
    const bool on = finder_ && finder_->shown && finder_->routed && finder_->route.size() >= 2;
    // The walk along the legs from the vehicle (the step to its road point, a lane's width at
    // most, counts in the distance).
    size_t leg = 0;
    float leg_start = 0;  // units along the way where `leg` begins
    for (size_t i = 0; i < chevrons_.size(); ++i) {
        engine::Object* c = chevrons_[i].get();
        if (!c) continue;
        bool placed = false;
        if (on) {
            const std::vector<glm::vec2>& r = finder_->route;
            const float at = first + spacing * static_cast<float>(i);
            while (leg + 1 < r.size() && leg_start + glm::distance(r[leg], r[leg + 1]) < at) {
                leg_start += glm::distance(r[leg], r[leg + 1]);
                ++leg;
            }
            if (leg + 1 < r.size()) {
                const glm::vec2 d = r[leg + 1] - r[leg];
                const float len = glm::length(d);
                const glm::vec2 p = r[leg] + d * ((at - leg_start) / len);
                engine::Transform& t = c->transform();
                t.set_position({p.x, t.position().y, p.y});
                t.set_rotation(glm::angleAxis(std::atan2(d.x, d.y), glm::vec3(0, 1, 0)));
                placed = true;
            }
        }
        // Only a change of state touches the flag: the world counts every one.
        if (c->active_self() != placed) c->set_active(placed);
    }
}

static const engine::Register<RouteChevrons> registration("RouteChevrons", [](auto& t) {
    t.field("guide", &RouteChevrons::guide);
    t.field("count", &RouteChevrons::count);
    t.field("first", &RouteChevrons::first);
    t.field("spacing", &RouteChevrons::spacing);
});

}  // namespace curbside
