/*
 * On each enable, rebuilds the level rows and the three medal totals from the stored best times,
 * keeping no state between visits.
 */
#include "menus/level_records.hpp"

#include <array>
#include <string>

#include "core/best_times.hpp"
#include "core/medals.hpp"
#include "engine/object.hpp"
#include "engine/reflection.hpp"

namespace curbside {

void LevelRecords::onEnable() {
    const MedalTable& medals = MedalTable::of_content();
    std::array<int, 3> held{};  // gold, silver, bronze
    for (size_t i = 0; i < records.size(); ++i) {
        const int level = static_cast<int>(i) + 1;
        const auto best = BestTimes::best(level);
        const Medal medal = best ? medals.medal(level, *best) : Medal::None;
        // Counts down from Gold, so Gold lands in slot 0, Silver in 1 and Bronze in 2; this needs
        // the three enumerators to be consecutive with Gold the highest.
        if (medal != Medal::None)
            ++held[static_cast<size_t>(Medal::Gold) - static_cast<size_t>(medal)];
        // Checked only after the medal is counted, so a level without a row still adds to the
        // totals.
        engine::Object* row = records[i].get();
        if (!row) continue;
        row->set_active(best.has_value());
        if (!best) continue;
        if (engine::Object* m = row->child(0)) show_medal(m->get_component<engine::Image>(), medal);
        if (engine::Object* t = row->child(1))
            if (auto* label = t->get_component<engine::Text>()) label->text = race_time_text(*best);
    }
    for (size_t i = 0; i < totals.size() && i < held.size(); ++i)
        if (engine::Text* label = totals[i].get()) label->text = std::to_string(held[i]);
}

static const engine::Register<LevelRecords> registration("LevelRecords", [](auto& t) {
    t.field("records", &LevelRecords::records);
    t.field("totals", &LevelRecords::totals);
});

}  // namespace curbside
