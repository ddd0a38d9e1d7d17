/*
 * Plays music, effects and result jingles through audio sources on the manager's child objects,
 * and turns slider changes into volumes. awake first settles which manager stays. After that, the
 * play operations go through play_on, and they and the stop and volume operations all find their
 * child through source, which tolerates a missing one. The two volume handlers also write the
 * slider's value to the store under the keys from GameConstants.
 */
#include "core/sound_manager_script.hpp"

#include <string>

#include "core/game_constants.hpp"
#include "engine/log.hpp"
#include "engine/object.hpp"
#include "engine/reflection.hpp"
#include "engine/runtime.hpp"
#include "engine/store.hpp"

namespace curbside {

namespace {
// These are positions among the manager's children, not names, so reordering the children in the
// scene would send sounds to the wrong source.
constexpr size_t kMusic = 0;
constexpr size_t kEffects = 2;
constexpr size_t kResult = 3;
constexpr float kDefaultFxVolume = 0.4f;
}  // namespace

engine::ComponentRef<SoundManager_Script> SoundManager_Script::_instance;

void SoundManager_Script::awake() {
    // An empty reference is claimed by this manager. If another object holds it, this one is a
    // copy and goes; if it already refers to this same object, awake simply carries on.
    if (!_instance) {
        _instance = ref<SoundManager_Script>();
    } else if (&_instance->object() != &object()) {
        engine::world().destroy(&object());
        // Leaving here keeps the copy from being marked to survive scene loads.
        return;
    }
    // The mark goes on the topmost object of the hierarchy, which need not be the manager's own.
    engine::world().keep_across_loads(*object().root());
}

engine::AudioSource* SoundManager_Script::source(size_t index) {
    engine::Object* child = object().child(index);
    // A missing child and a child without an audio source end the same way: a log line and
    // nullptr, which callers must check.
    engine::AudioSource* s = child ? child->get_component<engine::AudioSource>() : nullptr;
    if (!s)
        engine::log("SoundManager_Script: no audio source on child " + std::to_string(index) +
                    " of " + object().path());
    return s;
}

void SoundManager_Script::play_on(size_t index, std::shared_ptr<engine::AudioClip> clip) {
    // Without a source the request is dropped after the log line. The clip is set before play so
    // that the new sound starts, not the one held before.
    if (engine::AudioSource* s = source(index)) {
        s->set_clip(std::move(clip));
        s->play();
    }
}

void SoundManager_Script::playMusic_Sound(std::shared_ptr<engine::AudioClip> clip) {
    play_on(kMusic, std::move(clip));
}

void SoundManager_Script::gp_Sound_Stop() {
    if (engine::AudioSource* s = source(kMusic)) s->stop();
}

void SoundManager_Script::gp_Sound_Resume() {
    if (engine::AudioSource* s = source(kMusic)) s->play();
}

void SoundManager_Script::buttonClickSound() {
    // Clicks, coin ticks and driving cues share this one source, so each replaces the clip the
    // previous one left there.
    play_on(kEffects, buttonClick);
}

void SoundManager_Script::CoinsAddedSound() {
    play_on(kEffects, CoinsAdded);
}

void SoundManager_Script::playEffect(std::shared_ptr<engine::AudioClip> clip) {
    play_on(kEffects, std::move(clip));
}

void SoundManager_Script::levelFail_Or_CompleteSound(std::shared_ptr<engine::AudioClip> clip) {
    // A source of its own lets the jingle be stopped without touching music or effects.
    play_on(kResult, std::move(clip));
}

void SoundManager_Script::levelFail_Or_CompleteSoundOff() {
    if (engine::AudioSource* s = source(kResult)) s->stop();
}

void SoundManager_Script::changeVolume() {
    engine::Slider* slider = volumeSilder.get();
    // Without a slider there is no value to apply, so neither the store nor the sources change.
    if (!slider) return;
    engine::Store& store = engine::store();
    store.set_float(GameConstants::fxVolume, slider->value);
    // Read back from the store, as the volume a later change starts from.
    if (engine::AudioSource* s = source(kEffects))
        s->set_volume(store.get_float(GameConstants::fxVolume, kDefaultFxVolume));
    // The result source has no slider of its own and follows the effects volume.
    if (engine::AudioSource* s = source(kResult))
        s->set_volume(store.get_float(GameConstants::fxVolume, kDefaultFxVolume));
}

void SoundManager_Script::changeMusic_Vol() {
    engine::Slider* slider = musicSilder.get();
    if (!slider) return;
    const float value = slider->value;
    // The music source takes the slider's value directly. A missing source does not prevent the
    // value from being stored.
    if (engine::AudioSource* s = source(kMusic)) s->set_volume(value);
    engine::store().set_float(GameConstants::musicVolume, value);
}

void SoundManager_Script::setVolumeSlider(float value) {
    // Only moves the slider; this method itself touches neither the store nor a source.
    if (engine::Slider* slider = volumeSilder.get()) slider->set_value(value);
}

static const engine::Register<SoundManager_Script> registration("SoundManager_Script", [](auto& t) {
    // Fields are registered under these exact strings, "Silder" included, so changing a spelling
    // here also changes the name by which the field is found.
    t.field("volumeSilder", &SoundManager_Script::volumeSilder);
    t.field("musicSilder", &SoundManager_Script::musicSilder);
    t.field("mmSound", &SoundManager_Script::mmSound);
    t.field("gpSound", &SoundManager_Script::gpSound);
    t.field("ssSound", &SoundManager_Script::ssSound);
    t.field("buttonClick", &SoundManager_Script::buttonClick);
    t.field("CoinsAdded", &SoundManager_Script::CoinsAdded);
    t.field("levelFail", &SoundManager_Script::levelFail);
    t.field("levelComplete", &SoundManager_Script::levelComplete);
    t.static_member("_instance", &SoundManager_Script::_instance);
    t.op("playMusic_Sound", &SoundManager_Script::playMusic_Sound);
    t.op("gp_Sound_Stop", &SoundManager_Script::gp_Sound_Stop);
    t.op("gp_Sound_Resume", &SoundManager_Script::gp_Sound_Resume);
    t.op("buttonClickSound", &SoundManager_Script::buttonClickSound);
    t.op("CoinsAddedSound", &SoundManager_Script::CoinsAddedSound);
    t.op("levelFail_Or_CompleteSound", &SoundManager_Script::levelFail_Or_CompleteSound);
    t.op("levelFail_Or_CompleteSoundOff", &SoundManager_Script::levelFail_Or_CompleteSoundOff);
    t.op("changeVolume", &SoundManager_Script::changeVolume);
    t.op("changeMusic_Vol", &SoundManager_Script::changeMusic_Vol);
    t.op("setVolumeSlider", &SoundManager_Script::setVolumeSlider);
});

}  // namespace curbside
