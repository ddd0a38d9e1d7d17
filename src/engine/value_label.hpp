#pragma once
// A label that shows a slider's current value as a whole percentage of its range ("40 %"),
// so that a volume reads without dragging it. Needs: the slider; a Text on the same object.
// Redrawn every frame from the slider, so a drag or a value set by the game shows at once.

#include <string>

#include "engine/component.hpp"
#include "engine/handle.hpp"

namespace engine {

class Slider;

class ValueLabel : public Component {
  public:
    ComponentRef<Slider> slider;
    void update() override;
};

// 0.4 of a 0..1 range -> "40 %"; an empty range reads "0 %".
std::string percent_text(float value, float min_value, float max_value);

}  // namespace engine
