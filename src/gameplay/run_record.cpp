/*
 * Copies the finished run from the gameplay controller into two labels and a medal picture on
 * every enable, so the controller's level, time and new_best must be set before the dialog opens.
 */
#include "gameplay/run_record.hpp"

#include "core/best_times.hpp"
#include "core/medals.hpp"
#include "engine/reflection.hpp"
#include "gameplay/gameplay_script_handler.hpp"

namespace curbside {

void RunRecord::onEnable() {
    Gameplay_Script_Handler* controller = Gameplay_Script_Handler::gsh.get();
    // Without a controller the texts and the medal keep what they last showed.
    if (!controller) return;
    const int level = controller->selectedLevel_Prefs;
    const float taken = controller->run_seconds;
    if (engine::Text* t = TimeText.get()) t->text = "Time " + race_time_text(taken);
    if (engine::Text* t = BestText.get()) {
        const auto best = BestTimes::best(level);
        // The !best test also guards the dereference: *best is read only when a time is stored for
        // the level.
        t->text = controller->new_best || !best ? "New best!" : "Best " + race_time_text(*best);
    }
    show_medal(MedalImage.get(), MedalTable::of_content().medal(level, taken));
}

static const engine::Register<RunRecord> registration("RunRecord", [](auto& t) {
    t.field("TimeText", &RunRecord::TimeText);
    t.field("BestText", &RunRecord::BestText);
    t.field("MedalImage", &RunRecord::MedalImage);
});

}  // namespace curbside
