#pragma once
// Places the vehicle the player chose in the menu (GameConstants::carNumber, 0 until the
// menu's vehicle choice sets it) at the level's spawn point when the level root first runs.
// The copy is a root of the scene, not stored or set up any further here.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/asset.hpp"
#include "engine/component.hpp"
#include "engine/handle.hpp"

namespace curbside {

class LevelHandler : public engine::Component {
  public:
    std::vector<std::shared_ptr<engine::Prefab>> Car;  // vehicle templates by vehicle number
    int32_t CarNumber = 0;                             // the number used, copied at start
    engine::ObjectRef PlayerPos;                       // the spawn point: position, rotation

    void start() override;
};

}  // namespace curbside
