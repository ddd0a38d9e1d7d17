#include "gameplay/time_script.hpp"

#include "engine/reflection.hpp"

namespace curbside {

static const engine::Register<TimeScript> registration("TimeScript", [](auto& t) {
    t.field("TimerVal", &TimeScript::TimerVal);
});

}  // namespace curbside
