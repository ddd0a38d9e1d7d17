#pragma once
// Random hints on a loading screen's label (the Text on the same object): "Hint: " and one of
// hint_data, a new one every 2 s of game time, never the same twice in a row and never the
// last entry. Runs only while the class-wide switch enableHints is on (core/loading_hints.hpp).

#include <cstdint>
#include <string>
#include <vector>

#include "engine/component.hpp"

namespace curbside {

class Hint_Populate_Data : public engine::Component {
  public:
    std::vector<std::string> hint_data;  // without the "Hint: " prefix; three or more
    int32_t display_hintNumber = 0;      // the last random pick
    int32_t previousHint = 0;            // the hint on display; -1 when the cycle starts

    // The loading screen's hint switch (LoadingHints::enabled), under its class-wide name.
    static bool& enableHints;

    void start() override;

    engine::Routine showHint();
};

}  // namespace curbside
