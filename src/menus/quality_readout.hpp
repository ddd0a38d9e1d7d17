#pragma once
// The graphics quality in force, on a label of the settings dialog: the quality buttons' tick
// marks are not restored when the game starts, so without it the level chosen from the
// device's memory shows nowhere. Levels 0 and 1 read "Low", 2 and 3 "Medium", 4 and 5 "High"
// (the buttons set 1, 3 and 5).
// Needs: a Text on the same object; the device's quality level. Reads only, every frame.

#include <string>

#include "engine/component.hpp"

namespace curbside {

class QualityReadout : public engine::Component {
  public:
    void update() override;
};

std::string quality_name(int level);

}  // namespace curbside
