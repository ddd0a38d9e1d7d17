// The hint cycle.
// Needs: the engine's random numbers; a Text on the component's object; three hints or more.
// Gives: a hint every 2 s of scaled time, drawn from all entries but the last, never the one
// on display.
// How: each routine draws once; a repeat starts a fresh routine at once (a redraw in the same
// frame), otherwise it shows the hint, waits and starts the next. With fewer than three hints
// no second hint can be drawn, so the first one (if any) is shown and the cycle stops.

#include "gameplay/hint_populate_data.hpp"

#include "core/loading_hints.hpp"
#include "engine/device.hpp"
#include "engine/object.hpp"
#include "engine/reflection.hpp"
#include "engine/runtime.hpp"
#include "engine/widgets.hpp"

namespace curbside {

namespace {
constexpr double kHintSeconds = 2;  // scaled game time
constexpr size_t kFewestHints = 3;
}  // namespace

bool& Hint_Populate_Data::enableHints = LoadingHints::enabled;

void Hint_Populate_Data::start() {
    if (!enableHints) return;
    previousHint = -1;
    if (hint_data.size() < kFewestHints) {
        engine::Text* label = object().get_component<engine::Text>();
        if (label && !hint_data.empty()) label->text = "Hint: " + hint_data[0];
        return;
    }
    start_routine(showHint());
}

engine::Routine Hint_Populate_Data::showHint() {
    const int count = static_cast<int>(hint_data.size());
    const int32_t pick = engine::device().random().range(0, count - 1);  // never the last
    display_hintNumber = pick;
    if (pick == previousHint) {
        start_routine(showHint());
        co_return;
    }
    if (engine::Text* label = object().get_component<engine::Text>())
        label->text = "Hint: " + hint_data[pick];
    previousHint = pick;
    co_await engine::wait_seconds(kHintSeconds);
    start_routine(showHint());
}

static const engine::Register<Hint_Populate_Data> registration("Hint_Populate_Data", [](auto& t) {
    using H = Hint_Populate_Data;
    t.field("hint_data", &H::hint_data);
    t.field("display_hintNumber", &H::display_hintNumber);
    t.field("previousHint", &H::previousHint);
    t.static_member("enableHints", &H::enableHints);
});

}  // namespace curbside
