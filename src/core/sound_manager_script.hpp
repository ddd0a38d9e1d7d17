#pragma once
// The audio manager: one object that lives from the first scene holding it to the end of the
// run, with four child audio sources addressed by position:
//   child 0  music (volume from the music slider)
//   child 1  not used by any operation
//   child 2  effects: button click, coin tick (volume from "savedVolume")
//   child 3  level result: complete and fail jingles (volume from "savedVolume")
// A copy brought by a later scene load destroys itself at creation, so the first manager's
// music plays on without a break. Volumes change only through the two slider handlers; the
// stored volumes are not applied at creation. Callers reach it through `_instance` and skip
// their audio calls when it holds no live manager (see alive()).

#include <memory>

#include "engine/asset.hpp"
#include "engine/audio.hpp"
#include "engine/component.hpp"
#include "engine/widgets.hpp"

namespace curbside {

class SoundManager_Script : public engine::Component {
  public:
    // Set in the scene; the menu replaces both with its own sliders when it starts.
    engine::ComponentRef<engine::Slider> volumeSilder;
    engine::ComponentRef<engine::Slider> musicSilder;

    std::shared_ptr<engine::AudioClip> mmSound;  // main-menu music
    std::shared_ptr<engine::AudioClip> gpSound;  // gameplay music
    std::shared_ptr<engine::AudioClip> ssSound;  // level- and vehicle-selection music
    std::shared_ptr<engine::AudioClip> buttonClick;
    std::shared_ptr<engine::AudioClip> CoinsAdded;
    std::shared_ptr<engine::AudioClip> levelFail;
    std::shared_ptr<engine::AudioClip> levelComplete;

    // The first manager of the run, or none.
    static engine::ComponentRef<SoundManager_Script> _instance;
    // `_instance` when it holds a live manager, else nullptr.
    static SoundManager_Script* alive() { return _instance.get(); }

    void awake() override;

    void playMusic_Sound(std::shared_ptr<engine::AudioClip> clip);  // from its beginning
    void gp_Sound_Stop();
    void gp_Sound_Resume();  // the clip the music source holds, from its beginning
    void buttonClickSound();
    void CoinsAddedSound();  // each call restarts the tick
    // A driving cue (a zone's chime, a countdown beep) on the effects source, from its
    // beginning, at the effects volume.
    void playEffect(std::shared_ptr<engine::AudioClip> clip);
    void levelFail_Or_CompleteSound(std::shared_ptr<engine::AudioClip> clip);
    void levelFail_Or_CompleteSoundOff();
    void changeVolume();                // effects slider's change handler
    void changeMusic_Vol();             // music slider's change handler
    void setVolumeSlider(float value);  // moves the effects slider; no game code calls it

  private:
    // The audio source on child `index`; nullptr (and a log line) when the scene lacks it.
    engine::AudioSource* source(size_t index);
    void play_on(size_t index, std::shared_ptr<engine::AudioClip> clip);
};

}  // namespace curbside
