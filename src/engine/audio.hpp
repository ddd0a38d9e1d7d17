#pragma once
// Audio sources and the backend that plays them. A source holds a clip, a volume and whether
// it plays; the backend makes the sound (SDL_mixer in the window) or records the calls (the
// null backend, for headless runs and tests). A non-looping source stops counting as playing
// once its clip's length has passed in real time.

#include <memory>
#include <string>
#include <vector>

#include "engine/asset.hpp"
#include "engine/component.hpp"

namespace engine {

class AudioSource;

class AudioBackend {
  public:
    virtual ~AudioBackend() = default;
    virtual void play(AudioSource& source) = 0;  // from the clip's beginning
    virtual void stop(AudioSource& source) = 0;
    virtual void volume_changed(AudioSource& source) = 0;
    virtual void source_gone(AudioSource&) {}
};

// Records each call as a line: "play <object> <clip>", "stop <object>", "volume <object> <v>".
class NullAudio : public AudioBackend {
  public:
    void play(AudioSource& source) override;
    void stop(AudioSource& source) override;
    void volume_changed(AudioSource& source) override;
    std::vector<std::string> calls;
};

class AudioSource : public Component {
  public:
    std::shared_ptr<AudioClip> clip;
    float volume = 1;
    bool loop = false;
    bool play_on_awake = false;

    void play();
    void stop();
    bool is_playing() const;
    void set_volume(float v);
    void set_clip(std::shared_ptr<AudioClip> c) { clip = std::move(c); }

    void awake() override;
    void onDisable() override;
    void onDestroy() override;

  private:
    bool playing_ = false;
    double started_at_ = 0;  // real seconds since launch
};

}  // namespace engine
