#pragma once
// The level tiles' records and the medal total of the level selection: under each tile's
// number, the level's best time and the medal it earned (hidden on a level never completed),
// and across the bottom of the screen how many gold, silver and bronze medals the player holds.
// Filled each time the level selection opens, from the stored best times.
//
// Scene contract: element i of `records` is the record row of level i + 1; its child 0 is the
// medal's Image and its child 1 the time's Text. `totals` are the gold, silver and bronze
// counts' Texts, in that order.

#include <vector>

#include "engine/component.hpp"
#include "engine/widgets.hpp"

namespace curbside {

class LevelRecords : public engine::Component {
  public:
    // Set in the scene.
    std::vector<engine::ObjectRef> records;
    std::vector<engine::ComponentRef<engine::Text>> totals;

    void onEnable() override;
};

}  // namespace curbside
