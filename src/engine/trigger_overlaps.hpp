#pragma once
// Trigger overlaps.
// Needs: the Box2D world right after a physics step, its fixtures carrying their Collider.
// Gives: onTriggerEnter and onTriggerExit once per change of an overlap, onTriggerStay once per
// step for every pair that stays, each delivered to every component on both colliders'
// objects (the other collider as argument), in the order of the pairs' stable ids; never to
// an object that is inactive or marked for destruction. A pair whose collider was destroyed
// ends without an exit (there is nothing left to pass); one whose collider was disabled or
// deactivated, or marked for destruction before the step, ends with an exit to the other side.
// How: an overlap pass of our own rather than Box2D contacts (Box2D makes none between two
// non-dynamic bodies, and a traffic car or loose object moved by code is just that): every
// trigger fixture queries the broad phase with its box and tests candidates exactly with
// b2TestOverlap. A pair counts when at least one side is a trigger and at least one side can
// move (a dynamic or kinematic body, or a collider or static body moved by code), so scenery
// that never moves does not set off the zones it touches. Last step's pairs are kept sorted
// and diffed against this step's.

#include <cstdint>
#include <vector>

#include "engine/handle.hpp"

class b2World;

namespace engine {

class Collider;

class TriggerOverlaps {
  public:
    void after_step(b2World& world);

  private:
    struct Pair {
        uint64_t first, second;  // stable ids, first < second
        ComponentRef<Collider> a, b;
        bool operator<(const Pair& o) const {
            return first != o.first ? first < o.first : second < o.second;
        }
        bool same(const Pair& o) const { return first == o.first && second == o.second; }
    };
    std::vector<Pair> find_pairs(b2World& world) const;
    std::vector<Pair> previous_;
};

}  // namespace engine
