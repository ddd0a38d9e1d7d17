/*
 * Tracks whether a source is playing and passes its changes to the runtime's audio backend. play()
 * notes the real time, and is_playing() works out the end of a clip from it, so no backend has to
 * report back.
 */
#include "engine/audio.hpp"

#include "engine/number_format.hpp"
#include "engine/object.hpp"
#include "engine/reflection.hpp"
#include "engine/runtime.hpp"

namespace engine {

void NullAudio::play(AudioSource& s) {
    calls.push_back("play " + s.object().name() + " " + (s.clip ? s.clip->name : "none"));
}
void NullAudio::stop(AudioSource& s) {
    calls.push_back("stop " + s.object().name());
}
void NullAudio::volume_changed(AudioSource& s) {
    calls.push_back("volume " + s.object().name() + " " + format_number(s.volume));
}

void AudioSource::play() {
    playing_ = true;
    started_at_ = runtime().clock().real_time();
    runtime().audio().play(*this);
}

void AudioSource::stop() {
    // A clip that ran out leaves playing_ set, so stopping it still reaches the backend; a second
    // stop does not.
    if (!playing_) return;
    playing_ = false;
    runtime().audio().stop(*this);
}

bool AudioSource::is_playing() const {
    if (!playing_ || !clip) return false;
    if (loop) return true;
    // A clip of 0.2 seconds started at 10.0 counts as playing until just before 10.2.
    return runtime().clock().real_time() - started_at_ < clip->length;
}

void AudioSource::set_volume(float v) {
    volume = v < 0 ? 0 : (v > 1 ? 1 : v);
    runtime().audio().volume_changed(*this);
}

void AudioSource::awake() {
    if (play_on_awake && clip) play();
}

void AudioSource::onDisable() {
    stop();
}

void AudioSource::onDestroy() {
    // A source can be destroyed when no runtime exists, and then there is no backend to tell.
    if (has_runtime()) runtime().audio().source_gone(*this);
}

static const Register<AudioSource> registration("AudioSource", [](auto& t) {
    t.field("clip", &AudioSource::clip);
    t.field("volume", &AudioSource::volume);
    t.field("loop", &AudioSource::loop);
    t.field("play_on_awake", &AudioSource::play_on_awake);
    t.op("play", &AudioSource::play);
    t.op("stop", &AudioSource::stop);
    t.op("is_playing", &AudioSource::is_playing);
});

}  // namespace engine
