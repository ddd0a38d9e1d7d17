#pragma once
// The window's sound: an engine::AudioBackend on SDL2_mixer.
// Needs: SDL's audio subsystem (SDL_Init done by the caller), the content folder.
// Gives: an AudioSource's clip played from its beginning on a channel of its own (looping if
// the source loops), at the source's volume; stop and volume changes reach only that
// source's sound. A clip's file is <content>/<file>; a clip without a file plays
// <content>/audio/<clip name>.wav when the content has one (the generated jingles), and is
// silent otherwise. No audio device, or a file that does not load, is one log line and
// silence, never a failure of the game.
// How: one Mix_Chunk per file, loaded on first play and kept for the run; each channel
// remembers the source that last started it, so a source never stops a channel that another
// source has taken over since.

#include <SDL_mixer.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string_view>
#include <vector>

#include "engine/audio.hpp"

namespace app {

class MixerAudio : public engine::AudioBackend {
  public:
    using LogFn = std::function<void(std::string_view)>;
    static constexpr int kChannels = 32;

    MixerAudio(std::filesystem::path content_dir, LogFn log);
    ~MixerAudio() override;
    MixerAudio(const MixerAudio&) = delete;
    MixerAudio& operator=(const MixerAudio&) = delete;

    bool open() const { return open_; }

    void play(engine::AudioSource& source) override;
    void stop(engine::AudioSource& source) override;
    void volume_changed(engine::AudioSource& source) override;
    void source_gone(engine::AudioSource& source) override;

    // The file a clip plays, or empty for a silent clip.
    std::filesystem::path clip_file(const engine::AudioClip& clip) const;

  private:
    Mix_Chunk* chunk(const std::filesystem::path& file);
    int channel_of(const engine::AudioSource& source) const;  // -1 when none is still its own

    std::filesystem::path content_dir_;
    LogFn log_;
    bool open_ = false;
    std::map<std::filesystem::path, Mix_Chunk*> chunks_;  // nullptr: failed to load
    std::map<const engine::AudioSource*, int> channels_;
    std::vector<const engine::AudioSource*> owners_;  // by channel
};

}  // namespace app
