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
// Metres: a separation this far past touching, either way, is beyond any rounding of the test.
constexpr float kSureGap = 1e-4f;

Collider* collider_of(b2Fixture* f) {
    return reinterpret_cast<Collider*>(f->GetUserData().pointer);
}

// A collider that takes part in overlaps this step.
bool present(const Collider* c) {
    return c && c->is_active_and_enabled();
}

bool same_pose(const b2Transform& a, const b2Transform& b) {
    return a.p.x == b.p.x && a.p.y == b.p.y && a.q.s == b.q.s && a.q.c == b.q.c;
}

// The largest gap between two convex polygons' cores along one of either's edge normals: above
// zero they are apart by at least that much, below zero their cores overlap.
float separation(const b2PolygonShape& a, const b2Transform& at, const b2PolygonShape& b,
                 const b2Transform& bt) {
    b2Vec2 wa[b2_maxPolygonVertices], wb[b2_maxPolygonVertices];
    for (int i = 0; i < a.m_count; ++i) wa[i] = b2Mul(at, a.m_vertices[i]);
    for (int i = 0; i < b.m_count; ++i) wb[i] = b2Mul(bt, b.m_vertices[i]);
    auto widest = [](const b2PolygonShape& p, const b2Transform& pt, const b2Vec2* pw,
                     const b2Vec2* qw, int q_count) {
        float most = -b2_maxFloat;
        for (int i = 0; i < p.m_count; ++i) {
            const b2Vec2 normal = b2Mul(pt.q, p.m_normals[i]);
            float least = b2_maxFloat;
            for (int j = 0; j < q_count; ++j) least = std::min(least, b2Dot(normal, qw[j] - pw[i]));
            most = std::max(most, least);
        }
        return most;
    };
    return std::max(widest(a, at, wa, wb, b.m_count), widest(b, bt, wb, wa, a.m_count));
}

// Whether two fixtures overlap as b2TestOverlap says (their rounded shapes within a few
// micrometres). Two polygons clearly apart or clearly overlapping are settled by their
// separation; only the ones within a hair of touching, and circles, go to b2TestOverlap.
bool touching(const b2Fixture* fa, const b2Fixture* fb) {
    const b2Shape* sa = fa->GetShape();
    const b2Shape* sb = fb->GetShape();
    const b2Transform& ta = fa->GetBody()->GetTransform();
    const b2Transform& tb = fb->GetBody()->GetTransform();
    if (sa->GetType() == b2Shape::e_polygon && sb->GetType() == b2Shape::e_polygon) {
        const auto& pa = *static_cast<const b2PolygonShape*>(sa);
        const auto& pb = *static_cast<const b2PolygonShape*>(sb);
        const float gap = separation(pa, ta, pb, tb);
        if (gap > pa.m_radius + pb.m_radius + kSureGap) return false;
        if (gap < -kSureGap) return true;
    }
    return b2TestOverlap(sa, 0, sb, 0, ta, tb);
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

void TriggerOverlaps::place(Box& box) {
    box.seen = box.body->GetTransform();
    b2AABB aabb;
    box.fixture->GetShape()->ComputeAABB(&aabb, box.seen, 0);
    box.left = aabb.lowerBound.x;
    box.right = aabb.upperBound.x;
    box.bottom = aabb.lowerBound.y;
    box.top = aabb.upperBound.y;
}

void TriggerOverlaps::rebuild(b2World& world) {
    boxes_.clear();
    for (b2Body* body = world.GetBodyList(); body; body = body->GetNext())
        for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
            Box box{};
            box.fixture = f;
            box.body = body;
            box.collider = collider_of(f);
            box.sensor = f->IsSensor();
            place(box);
            boxes_.push_back(box);
        }
    std::sort(boxes_.begin(), boxes_.end(),
              [](const Box& a, const Box& b) { return a.left < b.left; });
    stale_ = false;
}

// Boxes of bodies whose pose moved are worked out again; the list is then put back in order
// by insertion, which costs little more than a pass while boxes move a little each step.
void TriggerOverlaps::refresh_boxes() {
    for (Box& box : boxes_) {
        Collider* c = box.collider;
        box.in_play = present(c);
        box.moves = box.in_play && c->can_move_;
        if (box.in_play && !same_pose(box.seen, box.body->GetTransform())) place(box);
    }
    for (size_t i = 1; i < boxes_.size(); ++i) {
        if (!(boxes_[i].left < boxes_[i - 1].left)) continue;
        Box moving = boxes_[i];
        size_t j = i;
        for (; j > 0 && moving.left < boxes_[j - 1].left; --j) boxes_[j] = boxes_[j - 1];
        boxes_[j] = moving;
    }
}

void TriggerOverlaps::find_pairs(b2World& world) {
    if (stale_) rebuild(world);
    refresh_boxes();
    found_.clear();
    const size_t n = boxes_.size();
    for (size_t i = 0; i < n; ++i) {
        const Box& a = boxes_[i];
        if (!a.in_play) continue;
        const float reach = a.right + kBoxMargin;
        for (size_t j = i + 1; j < n && boxes_[j].left <= reach; ++j) {
            const Box& b = boxes_[j];
            if (!b.in_play || (!a.sensor && !b.sensor) || (!a.moves && !b.moves)) continue;
            if (a.bottom > b.top + kBoxMargin || b.bottom > a.top + kBoxMargin) continue;
            if (a.body == b.body || !touching(a.fixture, b.fixture)) continue;
            Collider* first = a.collider;
            Collider* second = b.collider;
            if (second->stable_id() < first->stable_id()) std::swap(first, second);
            found_.push_back({first->stable_id(), second->stable_id(), first, second});
        }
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
