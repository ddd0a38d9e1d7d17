#pragma once
// The sounds of the player's vehicle, driven by its VehicleController each frame:
//   - the engine: three looping layers recorded at rising pitches (`engine_low`, `engine_mid`,
//     `engine_high`), cross-faded by the speed's fraction of top speed, so that the heard pitch
//     climbs as the car goes faster, and louder under throttle (`engine_load`);
//   - a tyre squeal (`squeal`, looping) that rises with the sideways slide above 1.5 units/s;
//   - a thud (`thud`) when the speed drops faster than the brakes can make it (a knock), its
//     volume scaled by the speed lost, full at 8 units/s;
//   - the horn (`horn`, looping) while the H key is held (a pad's shoulder button holds it too).
// Every volume is scaled by the player's effects volume, the stored float `volume_key`, read
// each frame, and the engine's layers by the player's engine volume (the stored float
// kEngineVolumeKey, absent: 1) and by `engine_mix` too: recorded near full scale, they would
// drown the music, so they sit under it (the gameplay test of the mix measures both); all of them
// fall silent while the game is paused (time scale below 0.01), when the object is switched off and
// while the vehicle is not the player's (a car on show). Sources are the AudioSource of each
// referenced object; volumes are handed on only when they change noticeably, so an idle car makes
// no calls.

#include <string>

#include "engine/component.hpp"
#include "engine/handle.hpp"

namespace engine {

class AudioSource;

inline constexpr const char* kEngineVolumeKey = "Engine_Volume";  // 0..1, the engine's share

class VehicleSound : public Component {
  public:
    // Set in the prefab: objects that carry an AudioSource with the clip.
    ObjectRef engine_low, engine_mid, engine_high, squeal, thud, horn;
    std::string volume_key = "savedVolume";  // the effects volume, 0..1 (absent: 1)
    float engine_mix = 0.2f;                 // the engine layers' share of the effects volume

    // Run-time state.
    float engine_level = 0;  // 0..1, the engine's loudness before the effects volume
    float squeal_level = 0;  // 0..1
    float last_thud = 0;     // 0..1, the volume of the last thud

    void update() override;
    void onDisable() override;

  private:
    void hold(const ObjectRef& ref, float volume);  // a loop at that volume, stopped at 0
    float last_speed_ = 0;
    bool seen_ = false;
};

}  // namespace engine
