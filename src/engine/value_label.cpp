/*
 * Writes a slider's position within its range, as a rounded percentage, into the Text on the same
 * object at each update.
 */
#include "engine/value_label.hpp"

#include <algorithm>
#include <cmath>

#include "engine/object.hpp"
#include "engine/reflection.hpp"
#include "engine/widgets.hpp"

namespace engine {

std::string percent_text(float value, float min_value, float max_value) {
    const float span = max_value - min_value;
    // A reversed range gives 0 just as an empty one does; 5 in 0..20 gives 0.25, hence "25 %".
    const float t = span > 0 ? std::clamp((value - min_value) / span, 0.0f, 1.0f) : 0.0f;
    return std::to_string(static_cast<int>(std::lround(t * 100))) + " %";
}

void ValueLabel::update() {
    const Slider* s = slider.get();
    Text* label = object().get_component<Text>();
    if (s && label) label->text = percent_text(s->value, s->min_value, s->max_value);
}

static const Register<ValueLabel> registration("ValueLabel", [](auto& t) {
    t.field("slider", &ValueLabel::slider);
});

}  // namespace engine
