#include "engine/trigger_overlaps.hpp"

#include <box2d/box2d.h>

#include <algorithm>

#include "engine/collider.hpp"
#include "engine/object.hpp"

namespace engine {

namespace {

// Boxes closer than this still go to the exact test: it counts shapes a few micrometres apart
// (b2TestOverlap's tolerance) as touching.
constexpr float kBoxMargin = 1e-3f;

Collider* collider_of(b2Fixture* f) {
    return reinterpret_cast<Collider*>(f->GetUserData().pointer);
}

// A collider that takes part in overlaps this step.
bool present(const Collider* c) {
    return c && c->is_active_and_enabled();
}

bool boxes_near(const b2AABB& a, const b2AABB& b) {
    return a.lowerBound.x <= b.upperBound.x + kBoxMargin &&
           b.lowerBound.x <= a.upperBound.x + kBoxMargin &&
           a.lowerBound.y <= b.upperBound.y + kBoxMargin &&
           b.lowerBound.y <= a.upperBound.y + kBoxMargin;
}

}  // namespace

// Every component of `self`'s object hears of `other`, as long as the object stays active and
// is not marked for destruction (a callback may change either). A callback may add components
// (they hear from the next event on) but none is removed or freed before the frame ends, so
// the list is walked by index up to its length at the start.
void TriggerOverlaps::deliver(Event event, Collider* self, Collider* other) {
    if (!self || !other || other->destroyed()) return;
    Object& o = self->object();
    auto usable = [&o] {
        return !o.destroyed() && o.active_in_hierarchy() && !o.destroy_pending();
    };
    if (!usable()) return;
    const size_t count = o.components().size();
    for (size_t i = 0; i < count && i < o.components().size(); ++i) {
        if (!usable()) return;
        Component* c = o.components()[i].get();
        if (c->destroyed()) continue;
        switch (event) {
            case Event::Enter:
                c->onTriggerEnter(*other);
                break;
            case Event::Stay:
                c->onTriggerStay(*other);
                break;
            case Event::Exit:
                c->onTriggerExit(*other);
                break;
        }
    }
}

void TriggerOverlaps::find_pairs(b2World& world) {
    struct Query : b2QueryCallback {
        b2Fixture* trigger = nullptr;
        Collider* self = nullptr;
        std::vector<Found>* out = nullptr;
        bool ReportFixture(b2Fixture* f) override {
            if (f->GetBody() == trigger->GetBody()) return true;
            Collider* other = collider_of(f);
            if (!present(other) || (!self->can_move_ && !other->can_move_)) return true;
            // The older of two triggers tests the pair: its own query finds this one too.
            if (f->IsSensor() && other->stable_id() < self->stable_id()) return true;
            if (!boxes_near(trigger->GetAABB(0), f->GetAABB(0))) return true;
            if (!b2TestOverlap(trigger->GetShape(), 0, f->GetShape(), 0,
                               trigger->GetBody()->GetTransform(), f->GetBody()->GetTransform()))
                return true;
            Collider* a = self;
            Collider* b = other;
            if (b->stable_id() < a->stable_id()) std::swap(a, b);
            out->push_back({a->stable_id(), b->stable_id(), a, b});
            return true;
        }
    };
    found_.clear();
    Query query;
    query.out = &found_;
    for (b2Body* body = world.GetBodyList(); body; body = body->GetNext())
        for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
            if (!f->IsSensor() || !present(collider_of(f))) continue;
            query.trigger = f;
            query.self = collider_of(f);
            world.QueryAABB(&query, f->GetAABB(0));
        }
    std::sort(found_.begin(), found_.end());
}

void TriggerOverlaps::after_step(b2World& world) {
    find_pairs(world);
    // The merge decides every callback and the pairs kept before any callback runs: one may
    // reach the physics world again.
    std::vector<Delivery> deliveries = std::move(deliveries_);
    deliveries.clear();
    next_.clear();
    size_t i = 0, j = 0;
    while (i < previous_.size() || j < found_.size()) {
        // Which comes first in stable-id order: last step's pair, this step's, or both alike.
        int order;
        if (j == found_.size())
            order = -1;
        else if (i == previous_.size())
            order = 1;
        else {
            const Pair& p = previous_[i];
            const Found& f = found_[j];
            order = p.first != f.first     ? (p.first < f.first ? -1 : 1)
                    : p.second != f.second ? (p.second < f.second ? -1 : 1)
                                           : 0;
        }
        if (order < 0) {
            deliveries.push_back({Event::Exit, previous_[i].a.get(), previous_[i].b.get()});
            ++i;
        } else if (order > 0) {
            const Found& f = found_[j];
            deliveries.push_back({Event::Enter, f.a, f.b});
            next_.push_back({f.first, f.second, f.a->ref<Collider>(), f.b->ref<Collider>()});
            ++j;
        } else {
            deliveries.push_back({Event::Stay, found_[j].a, found_[j].b});
            next_.push_back(std::move(previous_[i]));
            ++i;
            ++j;
        }
    }
    previous_.swap(next_);
    for (const Delivery& d : deliveries) {
        deliver(d.event, d.a, d.b);
        deliver(d.event, d.b, d.a);
    }
    deliveries_ = std::move(deliveries);
}

}  // namespace engine
