#pragma once
// The autoplay driver played through the game's input as a player's pad and pointer would
// (AutoPlayer::through_input), in a game set up as `curbside scenario` sets one up, each frame
// recorded (ReplayRecorder): at the end of each level, the script from the launch to that
// level's result, closed by checks of the result, the time taken, the time left and the
// coins. `curbside scenario` plays such a script again to the same checks, and
// `curbside autoplay --record DIR` writes them.

#include <functional>
#include <string>

#include "app/autoplay/autoplay.hpp"

namespace app {

// Called once per level played, with its report and its replay script.
using LevelReplay = std::function<void(const LevelReport&, const std::string& script)>;

// As run_autoplay, through the input; headless, as fast as the machine runs.
AutoplayRun run_autoplay_recorded(const AutoplayOptions& options, const LevelReplay& on_level);

}  // namespace app
