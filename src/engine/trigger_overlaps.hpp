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
// b2TestOverlap, after a cheaper test of their boxes. A pair counts when at least one side is
// a trigger and at least one side can move (a dynamic or kinematic body, or a collider or
// static body moved by code), so scenery that never moves does not set off the zones it
// touches; two triggers are tested once, by the query of the older one. This step's pairs are
// sorted and merged with last step's: a pair that stays keeps its handles, and only a pair
// that begins makes new ones. Nothing is destroyed during a step (destruction waits for the
// end of the frame), so the colliders found in this step are used by pointer until it ends.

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
    enum class Event { Enter, Stay, Exit };
    struct Found {               // a pair overlapping in this step
        uint64_t first, second;  // stable ids, first < second
        Collider *a, *b;
        bool operator<(const Found& o) const {
            return first != o.first ? first < o.first : second < o.second;
        }
    };
    struct Pair {  // a pair that overlapped in the last step
        uint64_t first, second;
        ComponentRef<Collider> a, b;
    };
    struct Delivery {
        Event event;
        Collider *a, *b;  // nullptr for a side destroyed since the pair began
    };
    void find_pairs(b2World& world);
    static void deliver(Event event, Collider* self, Collider* other);

    std::vector<Found> found_;          // this step's, kept for their storage
    std::vector<Pair> previous_;        // last step's, in stable-id order
    std::vector<Pair> next_;            // storage for the next previous_
    std::vector<Delivery> deliveries_;  // storage for this step's callbacks
};

}  // namespace engine
