// Medal targets per level.
// Needs: content/medals.json (or any file in its shape); the running game's content folder
// for of_content.
// Gives: the medal a level's time earns, the targets a driver's time gives, the file's text.
// How: a map from level to its three targets; a time earns the best medal whose target it is
// at or under.

#include "core/medals.hpp"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/log.hpp"
#include "engine/object.hpp"
#include "engine/runtime.hpp"
#include "engine/scene_def.hpp"
#include "engine/widgets.hpp"

namespace curbside {

namespace {

// Reads one required field of a level's entry. The type is tested before the conversion, so a
// string or a missing field ends in a LoadError that names the field, not in the JSON library's
// own exception.
float positive(const nlohmann::json& entry, const std::string& file, const std::string& path,
               const char* field) {
    auto it = entry.find(field);
    if (it == entry.end() || !it->is_number())
        throw engine::LoadError::at(file, path, field, "a number of seconds is needed");
    const double v = it->get<double>();
    if (!std::isfinite(v) || v <= 0)
        throw engine::LoadError::at(file, path, field, "must be above 0");
    return static_cast<float>(v);
}

}  // namespace

// Checks entries in file order and throws at the first bad one, so a caller gets a complete table
// or none.
MedalTable MedalTable::load(const std::filesystem::path& path) {
    const std::string file = path.string();
    std::ifstream in(path, std::ios::binary);
    if (!in) throw engine::LoadError::at(file, "/", "", "cannot be read");
    // The last argument turns parse exceptions off: malformed text comes back as a discarded value
    // and is reported as a LoadError, the type of_content catches.
    nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    if (j.is_discarded()) throw engine::LoadError::at(file, "/", "", "not JSON");
    // On a value that is not an object, find gives end(), so searching before the is_object test
    // does no harm.
    auto levels = j.find("levels");
    if (!j.is_object() || levels == j.end() || !levels->is_array())
        throw engine::LoadError::at(file, "/", "levels", "a list of levels is needed");
    MedalTable table;
    for (size_t i = 0; i < levels->size(); ++i) {
        const nlohmann::json& e = (*levels)[i];
        const std::string where = "/levels/" + std::to_string(i);
        if (!e.is_object()) throw engine::LoadError::at(file, where, "", "an object is needed");
        auto level = e.find("level");
        // The range is tested in 64 bits before the value is narrowed to int. A level written as
        // 2.0 is refused, because the library holds it as a float.
        if (level == e.end() || !level->is_number_integer() || level->get<int64_t>() < 1 ||
            level->get<int64_t>() > 100000)
            throw engine::LoadError::at(file, where, "level", "a level number is needed");
        const int n = level->get<int>();
        if (table.levels_.count(n))
            throw engine::LoadError::at(file, where, "level",
                                        "level " + std::to_string(n) + " is listed twice");
        MedalTargets t;
        t.driver = positive(e, file, where, "driver");
        t.gold = positive(e, file, where, "gold");
        t.silver = positive(e, file, where, "silver");
        t.bronze = positive(e, file, where, "bronze");
        // Equal neighbours pass. These two tests together also put gold at or under bronze; the
        // driver's time is not compared with the targets.
        if (t.silver < t.gold)
            throw engine::LoadError::at(file, where, "silver", "must not be under gold");
        if (t.bronze < t.silver)
            throw engine::LoadError::at(file, where, "bronze", "must not be under silver");
        table.levels_[n] = t;
    }
    return table;
}

// The reference stays valid when further folders are added, because a std::map does not move its
// entries.
const MedalTable& MedalTable::of_content() {
    // One table per content folder: scenario runs with other content folders in one process
    // each see their own.
    static std::map<std::filesystem::path, MedalTable> read;
    const std::filesystem::path dir = engine::runtime().content_dir();
    auto it = read.find(dir);
    if (it != read.end()) return it->second;
    MedalTable table;
    const std::filesystem::path file = dir / "medals.json";
    if (std::filesystem::exists(file)) {
        try {
            // A throw leaves the table empty, since the assignment happens only after load has
            // returned.
            table = load(file);
        } catch (const engine::LoadError& e) {
            engine::log(std::string("medals off: ") + e.what());
        }
    }
    // An empty table is stored too, which is why a bad file is logged once per folder. Later
    // changes to the file are not seen by this process.
    return read.emplace(dir, std::move(table)).first->second;
}

std::optional<MedalTargets> MedalTable::targets(int level) const {
    auto it = levels_.find(level);
    if (it == levels_.end()) return std::nullopt;
    return it->second;
}

// Tests run from the tightest target to the loosest, so the first match is the best medal. With
// targets 46, 56 and 73, a time of 50 earns silver and 80 earns none.
Medal MedalTable::medal(int level, float seconds) const {
    auto t = targets(level);
    if (!t || !std::isfinite(seconds) || seconds <= 0) return Medal::None;
    if (seconds <= t->gold) return Medal::Gold;
    if (seconds <= t->silver) return Medal::Silver;
    if (seconds <= t->bronze) return Medal::Bronze;
    return Medal::None;
}

MedalTargets MedalTable::from_driver(float driver_seconds) {
    MedalTargets t;
    // The driver's time to a tenth, as the table prints it.
    t.driver = std::round(driver_seconds * 10) / 10;
    // A driver's time of 41.3 gives 45.43, 55.755 and 72.275, rounded up to 46, 56 and 73. The
    // margins apply to the unrounded time: 40.04 is kept as driver 40.0 but gives gold 45, where
    // 40.0 would give 44.
    t.gold = std::ceil(driver_seconds * kGoldMargin);
    t.silver = std::ceil(driver_seconds * kSilverMargin);
    t.bronze = std::ceil(driver_seconds * kBronzeMargin);
    return t;
}

std::string MedalTable::to_json() const {
    std::ostringstream out;
    out << "{\"levels\": [\n";
    size_t i = 0;
    // The map yields levels in ascending order, whatever order they were added in.
    for (const auto& [level, t] : levels_) {
        char line[200];
        // The counter reaches the map's size on the last entry, which gets no comma, as JSON
        // allows none there. A whole number of seconds prints without decimals through %g.
        std::snprintf(line, sizeof line,
                      "  {\"level\": %d, \"driver\": %.1f, \"gold\": %g, \"silver\": %g, "
                      "\"bronze\": %g}%s\n",
                      level, t.driver, t.gold, t.silver, t.bronze,
                      ++i == levels_.size() ? "" : ",");
        out << line;
    }
    out << "]}\n";
    return out.str();
}

const char* medal_name(Medal m) {
    switch (m) {
        case Medal::Gold:
            return "gold";
        case Medal::Silver:
            return "silver";
        case Medal::Bronze:
            return "bronze";
        case Medal::None:
            break;
    }
    return "none";
}

engine::Color medal_color(Medal m) {
    switch (m) {
        case Medal::Gold:
            return {1.0f, 0.78f, 0.1f, 1};
        case Medal::Silver:
            return {0.72f, 0.76f, 0.82f, 1};
        case Medal::Bronze:
            return {0.8f, 0.5f, 0.25f, 1};
        case Medal::None:
            break;
    }
    // Alpha 0 makes the colour for no medal fully transparent.
    return {0.5f, 0.5f, 0.5f, 0};
}

void show_medal(engine::Image* image, Medal m) {
    if (!image) return;
    // With no medal the object is switched off and its image keeps the colour it had.
    image->object().set_active(m != Medal::None);
    if (m != Medal::None) image->color = medal_color(m);
}

}  // namespace curbside
