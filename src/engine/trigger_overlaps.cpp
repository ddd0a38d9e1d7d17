#include "engine/trigger_overlaps.hpp"

#include <box2d/box2d.h>

#include <algorithm>
#include <cassert>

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
        Component* c = o.components()[i].get();
        if (c->destroyed()) continue;
        switch (event) {
            case Event::Enter:
                if (c->no_trigger_enter_) continue;
                c->onTriggerEnter(*other);
                break;
            case Event::Stay:
                if (c->no_trigger_stay_) continue;
                c->onTriggerStay(*other);
                break;
            case Event::Exit:
                if (c->no_trigger_exit_) continue;
                c->onTriggerExit(*other);
                break;
        }
        if (!usable()) return;  // only a callback can have changed it
    }
}

namespace {

// How far apart two boxes' cores are along the axis of either that parts them most: above zero
// they are at least that far apart, below zero they overlap.
float core_gap(const b2Vec2& d, const b2Vec2 (&axes)[4], const float (&halves)[4]) {
    float gap = -b2_maxFloat;
    for (const b2Vec2& axis : axes) {
        const float reach = halves[0] * std::abs(b2Dot(axes[0], axis)) +
                            halves[1] * std::abs(b2Dot(axes[1], axis)) +
                            halves[2] * std::abs(b2Dot(axes[2], axis)) +
                            halves[3] * std::abs(b2Dot(axes[3], axis));
        gap = std::max(gap, std::abs(b2Dot(d, axis)) - reach);
    }
    return gap;
}

}  // namespace

// Whether two fixtures overlap as b2TestOverlap says (their rounded shapes within a few
// micrometres). Two boxes clearly apart or clearly overlapping are settled by the gap between
// their cores; only the ones within a hair of touching, and circles, go to b2TestOverlap.
bool TriggerOverlaps::touching(const Box& a, const Box& b) {
    const b2Shape* sa = a.fixture->GetShape();
    const b2Shape* sb = b.fixture->GetShape();
    if (a.is_box && b.is_box) {
        const Oriented& p = a.world;
        const Oriented& q = b.world;
        const float gap = core_gap(q.centre - p.centre, {p.axis_x, p.axis_y, q.axis_x, q.axis_y},
                                   {p.half_x, p.half_y, q.half_x, q.half_y});
        if (gap > sa->m_radius + sb->m_radius + kSureGap) return false;
        if (gap < -kSureGap) return true;
    }
    return b2TestOverlap(sa, 0, sb, 0, a.seen, b.seen);
}

void TriggerOverlaps::place(Box& box) {
    box.seen = box.body->GetTransform();
    if (box.is_box)
        box.world = {b2Mul(box.seen, box.local.centre), b2Mul(box.seen.q, box.local.axis_x),
                     b2Mul(box.seen.q, box.local.axis_y), box.local.half_x, box.local.half_y};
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
            if (f->GetShape()->GetType() == b2Shape::e_polygon) {
                const auto& p = *static_cast<const b2PolygonShape*>(f->GetShape());
                if (p.m_count == 4) {  // corners in turn, as SetAsBox lays them out
                    const b2Vec2 along_x = p.m_vertices[1] - p.m_vertices[0];
                    const b2Vec2 along_y = p.m_vertices[2] - p.m_vertices[1];
                    const float length_x = along_x.Length(), length_y = along_y.Length();
                    box.is_box = length_x > 0 && length_y > 0;
                    if (box.is_box)
                        box.local = {p.m_centroid, (1 / length_x) * along_x,
                                     (1 / length_y) * along_y, length_x / 2, length_y / 2};
                }
            }
            place(box);
            boxes_.push_back(box);
            region = {std::min(region.left, box.rect.left), std::max(region.right, box.rect.right),
                      std::min(region.bottom, box.rect.bottom), std::max(region.top, box.rect.top)};
        }
    if (boxes_.empty()) region = {0, 0, 0, 0};
    moving_grid_.reset(region, kCell);
    still_grid_.reset(region, kCell);
    still_changed_ = true;
    stale_ = false;
}

// Two grids: one of the boxes that can move, filed again every step, and one of the boxes that
// stand still, filed again only when one of them comes, goes, starts moving or was moved.
// Two still boxes never make a pair, so the still ones are only asked about by the moving ones.
void TriggerOverlaps::find_pairs(b2World& world) {
    if (stale_) rebuild(world);
    moving_grid_.clear();
    movers_.clear();
    for (uint32_t i = 0; i < boxes_.size(); ++i) {
        Box& box = boxes_[i];
        Collider* c = box.collider;
        const bool in_play = present(c);
        box.moves = in_play && c->can_move_;
        const bool still = in_play && !box.moves;
        if (still != box.filed_still) still_changed_ = true;
        if (in_play && !same_pose(box.seen, box.body->GetTransform())) {
            place(box);
            still_changed_ |= still;
        }
        if (box.moves) {
            moving_grid_.add(i, box.rect);
            movers_.push_back(i);
        }
    }
    if (still_changed_) {
        still_grid_.clear();
        for (uint32_t i = 0; i < boxes_.size(); ++i) {
            Box& box = boxes_[i];
            box.filed_still = !box.moves && present(box.collider);
            if (box.filed_still) still_grid_.add(i, box.rect);
        }
        still_changed_ = false;
    }
    found_.clear();
    auto pair = [this](uint32_t i, uint32_t j) {
        const Box& a = boxes_[i];
        const Box& b = boxes_[j];
        if ((!a.sensor && !b.sensor) || a.body == b.body) return;
        if (!touching(a, b)) return;
        Collider* first = a.collider;
        Collider* second = b.collider;
        if (second->stable_id() < first->stable_id()) std::swap(first, second);
        assert(second->stable_id() < (uint64_t{1} << 32));
        found_.push_back({pair_key(first->stable_id(), second->stable_id()), first, second});
    };
    moving_grid_.for_each_pair(pair);
    for (uint32_t m : movers_)
        still_grid_.for_each_overlapping(boxes_[m].rect, [&](uint32_t j) { pair(m, j); });
    sort_found();
}

// found_ in key order: a radix sort, least significant byte first, over the bytes in which the
// keys differ at all. Ids are small, so that is two bytes of each id, four stable passes over a
// few hundred pairs, where a comparison sort mispredicts about every other comparison.
void TriggerOverlaps::sort_found() {
    if (found_.size() < 2) return;
    uint64_t differ = 0;
    for (const Found& f : found_) differ |= f.key ^ found_.front().key;
    for (int shift = 0; shift < 64; shift += 8) {
        if (!((differ >> shift) & 0xff)) continue;
        uint32_t start[257] = {};
        for (const Found& f : found_) ++start[((f.key >> shift) & 0xff) + 1];
        for (int d = 0; d < 256; ++d) start[d + 1] += start[d];
        sorted_.resize(found_.size());
        for (const Found& f : found_) sorted_[start[(f.key >> shift) & 0xff]++] = f;
        found_.swap(sorted_);
    }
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
            order = p.key < f.key ? -1 : p.key > f.key ? 1 : 0;
        }
        if (order < 0) {
            deliveries.push_back({Event::Exit, previous_[i].a.get(), previous_[i].b.get()});
            ++i;
        } else if (order > 0) {
            const Found& f = found_[j];
            deliveries.push_back({Event::Enter, f.a, f.b});
            next_.push_back({f.key, f.a->ref<Collider>(), f.b->ref<Collider>()});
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
