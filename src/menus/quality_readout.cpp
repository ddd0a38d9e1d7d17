/*
 * Rewrites its label every frame from the device's quality level, so a change made elsewhere shows
 * without a notification.
 */
#include "menus/quality_readout.hpp"

#include "engine/device.hpp"
#include "engine/object.hpp"
#include "engine/reflection.hpp"
#include "engine/runtime.hpp"
#include "engine/widgets.hpp"

namespace curbside {

std::string quality_name(int level) {
    // The bounds are tested upwards: 2 fails here and gives "Medium", while negative levels read
    // "Low".
    if (level <= 1) return "Low";
    if (level <= 3) return "Medium";
    return "High";
}

void QualityReadout::update() {
    if (engine::Text* label = object().get_component<engine::Text>())
        label->text = "Quality: " + quality_name(engine::runtime().device().quality_level());
}

static const engine::Register<QualityReadout> registration("QualityReadout", [](auto&) {});

}  // namespace curbside
