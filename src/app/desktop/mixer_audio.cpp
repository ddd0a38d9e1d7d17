/*
 * Plays clips through SDL2_mixer, with channels_ recording where a source last started and owners_
 * which source last started a channel; a source may touch a channel only while both agree. play()
 * resolves the clip to a file, fetches its cached chunk and lets the mixer pick a free channel.
 * Without a device both tables stay empty, so the other calls find no channel and do nothing.
 */
#include "app/desktop/mixer_audio.hpp"

#include <cmath>

namespace app {

MixerAudio::MixerAudio(std::filesystem::path content_dir, LogFn log)
    : content_dir_(std::move(content_dir)), log_(std::move(log)) {
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        if (log_) log_(std::string("Sound is off: ") + Mix_GetError());
        return;
    }
    open_ = true;
    Mix_AllocateChannels(kChannels);
    owners_.assign(kChannels, nullptr);
}

MixerAudio::~MixerAudio() {
    if (!open_) return;
    // Playback stops before the chunks it reads from are freed.
    Mix_HaltChannel(-1);
    for (auto& [file, c] : chunks_)
        if (c) Mix_FreeChunk(c);
    Mix_CloseAudio();
}

std::filesystem::path MixerAudio::clip_file(const engine::AudioClip& clip) const {
    if (!clip.file.empty()) return content_dir_ / clip.file;
    auto generated = content_dir_ / "audio" / (clip.name + ".wav");
    // The error code overload makes an unreadable path count as no file instead of throwing.
    std::error_code ec;
    return std::filesystem::is_regular_file(generated, ec) ? generated : std::filesystem::path();
}

Mix_Chunk* MixerAudio::chunk(const std::filesystem::path& file) {
    if (auto it = chunks_.find(file); it != chunks_.end()) return it->second;
    Mix_Chunk* c = Mix_LoadWAV(file.string().c_str());
    if (!c && log_) log_("Sound: cannot play " + file.string() + ": " + Mix_GetError());
    // A failed load is stored as null too, so it is logged once and not tried again.
    chunks_[file] = c;
    return c;
}

int MixerAudio::channel_of(const engine::AudioSource& source) const {
    auto it = channels_.find(&source);
    if (it == channels_.end()) return -1;
    // If A started on channel 3 and B has since been given it, channels_ still says 3 for A but
    // the owner is B, so A gets -1.
    return owners_[static_cast<size_t>(it->second)] == &source ? it->second : -1;
}

void MixerAudio::play(engine::AudioSource& source) {
    if (!open_ || !source.clip) return;
    if (int ch = channel_of(source); ch >= 0) Mix_HaltChannel(ch);
    auto file = clip_file(*source.clip);
    if (file.empty()) return;
    Mix_Chunk* c = chunk(file);
    if (!c) return;
    int ch = Mix_PlayChannel(-1, c, source.loop ? -1 : 0);
    if (ch < 0 || ch >= kChannels) return;  // every channel busy: this sound is dropped
    owners_[static_cast<size_t>(ch)] = &source;
    channels_[&source] = ch;
    Mix_Volume(ch, static_cast<int>(std::lround(source.volume * MIX_MAX_VOLUME)));
}

void MixerAudio::stop(engine::AudioSource& source) {
    if (int ch = channel_of(source); ch >= 0) Mix_HaltChannel(ch);
}

void MixerAudio::volume_changed(engine::AudioSource& source) {
    if (int ch = channel_of(source); ch >= 0)
        Mix_Volume(ch, static_cast<int>(std::lround(source.volume * MIX_MAX_VOLUME)));
}

void MixerAudio::source_gone(engine::AudioSource& source) {
    if (int ch = channel_of(source); ch >= 0) {
        Mix_HaltChannel(ch);
        owners_[static_cast<size_t>(ch)] = nullptr;
    }
    // Sources are known by address, and a new one could be created at the same address and inherit
    // a stale entry.
    channels_.erase(&source);
}

}  // namespace app
