#pragma once
// Medals by the time a level took: gold, silver and bronze targets per level, in game seconds,
// from the content file medals.json. The targets come from the autoplay driver's own times
// (`curbside autoplay --write-medals content/medals.json` writes the file): gold a little over
// the driver's time, silver and bronze looser, so every medal can be earned.
//
//   {"levels": [{"level": 1, "driver": 41.3, "gold": 46, "silver": 56, "bronze": 73}, ...]}
//
// A time at a target earns that medal (46.0 on level 1 is gold, 46.1 silver).

#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "engine/color.hpp"

namespace engine {
class Image;
}

namespace curbside {

enum class Medal { None, Bronze, Silver, Gold };

struct MedalTargets {
    float driver = 0;  // the autoplay driver's time the targets come from
    float gold = 0, silver = 0, bronze = 0;
};

class MedalTable {
  public:
    // Throws engine::LoadError naming the file, the entry ("/levels/2") and the field, for a
    // file that cannot be read, is not JSON, or holds targets out of order (gold <= silver <=
    // bronze, all positive) or a level twice.
    static MedalTable load(const std::filesystem::path& file);
    // The running game's table, from its content folder, read once per folder. A missing or
    // bad file logs its reason once and gives an empty table: the levels play without medals.
    static const MedalTable& of_content();

    std::optional<MedalTargets> targets(int level) const;
    Medal medal(int level, float seconds) const;
    const std::map<int, MedalTargets>& levels() const { return levels_; }
    void set(int level, MedalTargets t) { levels_[level] = t; }

    // The targets for a driver's time: gold within kGoldMargin of it, whole seconds rounded up.
    static MedalTargets from_driver(float driver_seconds);
    static constexpr float kGoldMargin = 1.10f, kSilverMargin = 1.35f, kBronzeMargin = 1.75f;

    std::string to_json() const;  // the file's text, one level a line

  private:
    std::map<int, MedalTargets> levels_;
};

const char* medal_name(Medal m);  // "gold", "silver", "bronze", "none"
engine::Color medal_color(Medal m);
// The medal's picture on `image`: its object shown in the medal's colour, hidden for none.
void show_medal(engine::Image* image, Medal m);

}  // namespace curbside
