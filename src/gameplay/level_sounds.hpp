#pragma once
// The level's cues, on the audio manager's effects source (so at the player's effects volume):
// a chime each time a pick-up or drop-off zone is reached, and a beep at each whole second of
// the countdown under ten seconds left (at 9, 8, ... 1) while it runs.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/asset.hpp"
#include "engine/component.hpp"
#include "engine/handle.hpp"

namespace curbside {

class LevelSounds : public engine::Component {
  public:
    // Set in the scene.
    std::shared_ptr<engine::AudioClip> chime;
    std::shared_ptr<engine::AudioClip> beep;
    engine::ObjectRef timer;  // the object of the level's TimeScript

    // Run-time state.
    int32_t reached = 0;  // zones reached so far
    int32_t beeps = 0;    // beeps so far
    int32_t chimes = 0;   // chimes so far

    void update() override;

  private:
    void cue(const std::shared_ptr<engine::AudioClip>& clip);
    int32_t last_second_ = -1;
    // The zones of the scene and the timer's TimeScript, found again when the world's shape
    // revision moves or `timer` names another object.
    std::vector<const class PickDropTrigger*> zones_;
    const engine::Object* timer_seen_ = nullptr;
    const class TimeScript* clock_ = nullptr;
    uint64_t listed_revision_ = 0;
    bool listed_ = false;
};

}  // namespace curbside
