/*
 * Makes time_script and its one object reference known to the engine's reflection.
 */
#include "gameplay/time_script_filler.hpp"

#include "engine/reflection.hpp"

namespace curbside {

static const engine::Register<time_script> registration("time_script", [](auto& t) {
    t.field("timerFiller", &time_script::timerFiller);
});

}  // namespace curbside
