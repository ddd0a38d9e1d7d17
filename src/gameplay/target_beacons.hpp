#pragma once
// The beacons of the level, every frame: the one on the place the level's WayFinder (at
// `guide`) leads to is lit, every other one is dimmed, so that a single column stands in the
// city and it is the arrow's. A beacon the player's vehicle stands inside is occupied (its
// middle inside the object's trigger box, or the zone's stand-still count running); on a
// pick-up or drop-off zone it also shows how far the zone's own count has got (its StayTime,
// read and never written); a zone already reached is spent and shows nothing.

#include <cstdint>
#include <vector>

#include "engine/component.hpp"
#include "engine/handle.hpp"

namespace engine {
class Beacon;
class BoxCollider;
}  // namespace engine

namespace curbside {

class PickDropTrigger;
class WayFinder;

class TargetBeacons : public engine::Component {
  public:
    // Set in the scene.
    engine::ObjectRef guide;  // the object of the level's WayFinder

    void update() override;

  private:
    // The scene's beacons in hierarchy order with what stands beside them, and the guide's
    // WayFinder; listed again when the world's shape revision moves or `guide` names another.
    struct Entry {
        engine::Beacon* beacon;
        const engine::BoxCollider* box;  // its trigger volume, if any
        const PickDropTrigger* zone;     // its parking count, if any
    };
    void list();
    std::vector<Entry> beacons_;
    const engine::Object* guide_seen_ = nullptr;
    const WayFinder* finder_ = nullptr;
    uint64_t listed_revision_ = 0;
    bool listed_ = false;
};

}  // namespace curbside
