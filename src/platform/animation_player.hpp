#pragma once
// An animation player: holds named clips ("Idle", "FemaleWalking") and plays one at a time,
// looping, in its default play mode (the new clip replaces the one playing). It records the
// clip last played, which is all the game and its tests read; the window may draw it.
// Playing a clip the player does not hold logs a line and changes nothing.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/component.hpp"

namespace engine {

class AnimationPlayer : public Component {
  public:
    // Set in the scene.
    std::vector<std::string> clips;
    std::string clip;                // played whenever the object is enabled; empty: none
    bool play_automatically = true;  // whether `clip` starts on enable

    // Run-time state.
    std::string playing;  // the clip last played; empty before any
    int32_t plays = 0;    // how many times a clip was started, for tests and tools
    float clip_time = 0;  // seconds of scaled time since the clip last started

    bool has_clip(const std::string& name) const;
    // Starts `name` from its beginning; false (and a log line) when the player lacks it.
    bool play(const std::string& name);

    void onEnable() override;
    void update() override;
};

}  // namespace engine
