#pragma once
// The way ahead marked on the road: a few flat chevrons along the next stretch of the HUD
// arrow's way (the WayFinder at `guide`), pointing along it, so that the turn to take shows on
// the street and not only in the corner of the screen.
//
// The scene gives the look: the object's child 0 is one chevron (flat shapes, its point along
// its local +z); at awake it is copied until there are `count`, all children of this object,
// the copies named after it with their number ("Chevron1", "Chevron2", ...).
// Every frame they stand `spacing` units apart along the way, the first `first` units along it
// from the vehicle, each turned along its leg; they are hidden while the arrow is off or
// its way is straight (a walker, a place off the roads), and past the end of the way.

#include <cstdint>
#include <vector>

#include "engine/component.hpp"
#include "engine/handle.hpp"

namespace curbside {

class WayFinder;

class RouteChevrons : public engine::Component {
  public:
    // Set in the scene.
    engine::ObjectRef guide;  // the object of the level's WayFinder
    int count = 5;
    float first = 6;    // units along the way to the first chevron
    float spacing = 6;  // units between chevrons

    void awake() override;
    void update() override;

  private:
    std::vector<engine::ObjectRef> chevrons_;
    const engine::Object* guide_seen_ = nullptr;
    const WayFinder* finder_ = nullptr;
};

}  // namespace curbside
