#include "engine/trigger_overlaps.hpp"

#include <box2d/box2d.h>

#include <algorithm>

#include "engine/collider.hpp"
#include "engine/object.hpp"

namespace engine {

namespace {

Collider* collider_of(b2Fixture* f) {
    return reinterpret_cast<Collider*>(f->GetUserData().pointer);
}

// A collider that takes part in overlaps this step.
bool present(const Collider* c) {
    return c && c->is_active_and_enabled();
}

enum class Event { Enter, Stay, Exit };

// Every component of `self`'s object hears of `other`, as long as the object stays active and
// is not marked for destruction (a callback may change either).
void deliver(Event event, Collider* self, Collider* other) {
    if (!self || !other || other->destroyed()) return;
    Object& o = self->object();
    auto usable = [&o] {
        return !o.destroyed() && o.active_in_hierarchy() && !o.destroy_pending();
    };
    if (!usable()) return;
    auto components = o.components();  // a callback may add or remove components
    for (auto& c : components) {
        if (!usable()) return;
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

void deliver_both(Event event, Collider* a, Collider* b) {
    deliver(event, a, b);
    deliver(event, b, a);
}

}  // namespace

std::vector<TriggerOverlaps::Pair> TriggerOverlaps::find_pairs(b2World& world) const {
    struct Query : b2QueryCallback {
        b2Fixture* trigger = nullptr;
        Collider* self = nullptr;
        std::vector<Pair>* out = nullptr;
        bool ReportFixture(b2Fixture* f) override {
            if (f->GetBody() == trigger->GetBody()) return true;
            Collider* other = collider_of(f);
            if (!present(other) || (!self->can_move_ && !other->can_move_)) return true;
            if (!b2TestOverlap(trigger->GetShape(), 0, f->GetShape(), 0,
                               trigger->GetBody()->GetTransform(), f->GetBody()->GetTransform()))
                return true;
            Collider* a = self;
            Collider* b = other;
            if (b->stable_id() < a->stable_id()) std::swap(a, b);
            out->push_back(
                {a->stable_id(), b->stable_id(), a->ref<Collider>(), b->ref<Collider>()});
            return true;
        }
    };
    std::vector<Pair> pairs;
    Query query;
    query.out = &pairs;
    for (b2Body* body = world.GetBodyList(); body; body = body->GetNext())
        for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
            if (!f->IsSensor() || !present(collider_of(f))) continue;
            query.trigger = f;
            query.self = collider_of(f);
            world.QueryAABB(&query, f->GetAABB(0));
        }
    std::sort(pairs.begin(), pairs.end());
    // Two triggers find each other twice.
    pairs.erase(std::unique(pairs.begin(), pairs.end(),
                            [](const Pair& x, const Pair& y) { return x.same(y); }),
                pairs.end());
    return pairs;
}

void TriggerOverlaps::after_step(b2World& world) {
    std::vector<Pair> now = find_pairs(world);
    std::vector<Pair> previous = std::move(previous_);
    previous_ = now;  // before any callback, which may reach the physics world again
    size_t i = 0, j = 0;
    while (i < previous.size() || j < now.size()) {
        if (j == now.size() || (i < previous.size() && previous[i] < now[j])) {
            deliver_both(Event::Exit, previous[i].a.get(), previous[i].b.get());
            ++i;
        } else if (i == previous.size() || now[j] < previous[i]) {
            deliver_both(Event::Enter, now[j].a.get(), now[j].b.get());
            ++j;
        } else {
            deliver_both(Event::Stay, now[j].a.get(), now[j].b.get());
            ++i;
            ++j;
        }
    }
}

}  // namespace engine
