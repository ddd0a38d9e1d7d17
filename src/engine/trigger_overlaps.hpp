#pragma once
// Trigger overlaps.
// Needs: the Box2D world right after a physics step, its fixtures carrying their Collider, and
// word from the bridge whenever a fixture or a body is made or destroyed (fixtures_changed).
// Gives: onTriggerEnter and onTriggerExit once per change of an overlap, onTriggerStay once per
// step for every pair that stays, each delivered to every component on both colliders'
// objects (the other collider as argument), in the order of the pairs' stable ids; never to
// an object that is inactive or marked for destruction. A pair whose collider was destroyed
// ends without an exit (there is nothing left to pass); one whose collider was disabled or
// deactivated, or marked for destruction before the step, ends with an exit to the other side.
// How: an overlap pass of our own rather than Box2D contacts (Box2D makes none between two
// non-dynamic bodies, and a traffic car or loose object moved by code is just that). A pair
// counts when at least one side is a trigger and at least one side can move (a dynamic or
// kinematic body, or a collider or static body moved by code), so scenery that never moves
// does not set off the zones it touches. Every fixture's box is kept, worked out again only
// when its body's pose changed. The boxes that can move are filed in a grid (box_grid.hpp)
// every step, which gives their near pairs, and each asks a second grid, of the boxes that
// stand still and filed again only when those change, for its near still ones. Those pairs are
// tested exactly with b2TestOverlap, after a cheap separating-axis test of two boxes (from
// centres and axes kept with them) that settles most of them. The cost follows the moving
// fixtures and the pairs that are near, not a tree query per trigger nor all pairs. This step's
// pairs are sorted and merged with last step's: a pair that stays keeps its handles, and only a
// pair that begins makes new ones. Nothing is destroyed during a step (destruction waits for
// the end of the frame), so the colliders found in this step are used by pointer until it ends.

#include <cstdint>
#include <vector>

#include <box2d/b2_collision.h>
#include <box2d/b2_math.h>

#include "engine/box_grid.hpp"
#include "engine/handle.hpp"

class b2World;
class b2Fixture;
class b2Body;

namespace engine {

class Collider;

class TriggerOverlaps {
  public:
    void after_step(b2World& world);
    // A fixture or a body was made or destroyed: the list of boxes is built again.
    void fixtures_changed() { stale_ = true; }

  private:
    enum class Event { Enter, Stay, Exit };
    struct Oriented {  // a box polygon's core: centre, unit axes and half extents
        b2Vec2 centre, axis_x, axis_y;
        float half_x, half_y;
    };
    struct Box {              // a fixture as the grid sees it
        BoxGrid::Rect rect;   // its box, Box2D x and y, a hair larger than the fixture
        bool is_box = false;  // a four-sided polygon, as every box collider makes
        Oriented local;       // in its body's frame, while is_box
        Oriented world;       // at `seen`, while is_box
        b2Fixture* fixture;
        b2Body* body;
        Collider* collider;
        b2Transform seen;  // the body's pose the box was worked out for
        bool sensor;
        bool moves = false;        // this step: the collider can move
        bool filed_still = false;  // filed in the grid of boxes that stand still
    };
    // A pair by its colliders' stable ids, the older in the high half: pairs sort as their ids
    // do (ids are counted from 1 in each run and stay far below 2^32).
    static uint64_t pair_key(uint64_t older, uint64_t newer) { return older << 32 | newer; }
    struct Found {        // a pair overlapping in this step
        uint64_t key;     // pair_key of its ids
        Collider *a, *b;  // a the older
        bool operator<(const Found& o) const { return key < o.key; }
    };
    struct Pair {  // a pair that overlapped in the last step
        uint64_t key;
        ComponentRef<Collider> a, b;
    };
    struct Delivery {
        Event event;
        Collider *a, *b;  // nullptr for a side destroyed since the pair began
    };
    static void place(Box& box);  // works out its box for its body's pose
    static bool touching(const Box& a, const Box& b);
    void rebuild(b2World& world);
    void find_pairs(b2World& world);
    void sort_found();
    static void deliver(Event event, Collider* self, Collider* other);

    bool stale_ = true;
    std::vector<Box> boxes_;            // every fixture
    BoxGrid moving_grid_;               // this step's boxes of colliders that can move
    BoxGrid still_grid_;                // the boxes of colliders in play that stand still
    bool still_changed_ = true;         // still_grid_ is to be filed again
    std::vector<uint32_t> movers_;      // this step's boxes in moving_grid_
    std::vector<Found> found_;          // this step's, kept for their storage
    std::vector<Found> sorted_;         // storage for sorting them
    std::vector<Pair> previous_;        // last step's, in stable-id order
    std::vector<Pair> next_;            // storage for the next previous_
    std::vector<Delivery> deliveries_;  // storage for this step's callbacks
};

}  // namespace engine
