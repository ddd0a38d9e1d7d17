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
// Metres: the grid's cells, about as long as a traffic car's volume.
constexpr float kCell = 10;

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
// is not marked for destruction (a callback may change either); one whose handler turned out
// to be Component's own, which does nothing, is passed over. A callback may add components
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
                if (!c->no_trigger_enter_) c->onTriggerEnter(*other);
                break;
            case Event::Stay:
                if (!c->no_trigger_stay_) c->onTriggerStay(*other);
                break;
            case Event::Exit:
                if (!c->no_trigger_exit_) c->onTriggerExit(*other);
                break;
        }
    }
}

void TriggerOverlaps::place(Box& box) {
    box.seen = box.body->GetTransform();
    b2AABB aabb;
    box.fixture->GetShape()->ComputeAABB(&aabb, box.seen, 0);
    constexpr float pad = kBoxMargin / 2;
    box.rect = {aabb.lowerBound.x - pad, aabb.upperBound.x + pad, aabb.lowerBound.y - pad,
                aabb.upperBound.y + pad};
}

void TriggerOverlaps::rebuild(b2World& world) {
    boxes_.clear();
    BoxGrid::Rect region{b2_maxFloat, -b2_maxFloat, b2_maxFloat, -b2_maxFloat};
    for (b2Body* body = world.GetBodyList(); body; body = body->GetNext())
        for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
            Box box{};
            box.fixture = f;
            box.body = body;
            box.collider = collider_of(f);
            box.sensor = f->IsSensor();
            place(box);
            boxes_.push_back(box);
            region = {std::min(region.left, box.rect.left), std::max(region.right, box.rect.right),
                      std::min(region.bottom, box.rect.bottom), std::max(region.top, box.rect.top)};
        }
    if (boxes_.empty()) region = {0, 0, 0, 0};
    grid_.reset(region, kCell);
    stale_ = false;
}

void TriggerOverlaps::find_pairs(b2World& world) {
    if (stale_) rebuild(world);
    grid_.clear();
    for (uint32_t i = 0; i < boxes_.size(); ++i) {
        Box& box = boxes_[i];
        Collider* c = box.collider;
        if (!present(c)) continue;
        box.moves = c->can_move_;
        if (!same_pose(box.seen, box.body->GetTransform())) place(box);
        grid_.add(i, box.rect);
    }
    found_.clear();
    grid_.for_each_pair([this](uint32_t i, uint32_t j) {
        const Box& a = boxes_[i];
        const Box& b = boxes_[j];
        if ((!a.sensor && !b.sensor) || (!a.moves && !b.moves) || a.body == b.body) return;
        if (!touching(a.fixture, b.fixture)) return;
        Collider* first = a.collider;
        Collider* second = b.collider;
        if (second->stable_id() < first->stable_id()) std::swap(first, second);
        found_.push_back({first->stable_id(), second->stable_id(), first, second});
    });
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
