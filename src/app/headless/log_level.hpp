#pragma once
// How much of the game's log the desktop program keeps (in the log file) and says (on the
// terminal). The engine's lines have no level and are kept exactly as the game writes them
// (scenarios read them so): the level is worked out from a line's text here, where the
// program appends it.
// Debug: the ad layer's routine account of itself (its calls and the SDK's events) and the
// daily bonus's trace line. Problem: anything that failed, could not be done or is not kept,
// with its reason (also when it comes from the ad layer). Info: the rest.
// --quiet keeps the problems only, the default the problems and the info lines, --verbose
// everything, and also says every kept line on the terminal.

#include <string_view>

namespace app {

enum class LogLevel { Debug, Info, Problem };

LogLevel level_of(std::string_view line);

// Whether a line of `level` goes into the log when the player chose `kept` (the lowest kept).
inline bool keeps(LogLevel kept, LogLevel level) {
    return static_cast<int>(level) >= static_cast<int>(kept);
}

}  // namespace app
