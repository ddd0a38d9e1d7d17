#pragma once
// The player's best time on each level, kept in the store beside the progress under keys of
// its own: "BestTime_<level>", a float of game seconds from the first confirmation of the
// level's objective to its completion. Absent until the level is first completed.

#include <optional>
#include <string>

namespace curbside {

class BestTimes {
  public:
    BestTimes() = delete;

    static std::string key(int level);  // "BestTime_3"
    static std::optional<float> best(int level);
    // Keeps `seconds` when it beats the stored best (or there is none); answers whether it did.
    // A time that is not a positive finite number is never kept.
    static bool offer(int level, float seconds);
};

// A run's time as the screens show it: "0:38.2", "12:05.0" (minutes, seconds to a tenth,
// rounded down so that a shown time is never better than the time taken; a thousandth of
// slack keeps a stored 49.1, held as 49.0999985, at 49.1).
std::string race_time_text(float seconds);

}  // namespace curbside
