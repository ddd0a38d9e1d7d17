#pragma once
// The price of the driver at the front of the showroom, on a label of its own: "2000 coins"
// while that driver is not owned, "Owned" once it is.
// Needs: the showroom's SelectorManager, a Text on the same object. Reads only; it is redrawn
// every frame, so a purchase or a turn of the carousel shows at once.

#include "engine/component.hpp"
#include "engine/handle.hpp"

namespace curbside {

class SelectorManager;

class ShowroomPrice : public engine::Component {
  public:
    engine::ComponentRef<SelectorManager> selector;
    void update() override;
};

}  // namespace curbside
