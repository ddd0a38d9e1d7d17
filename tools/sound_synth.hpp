#pragma once
// The game's sounds, made by the game itself.
// Needs: nothing but arithmetic; no samples or downloaded assets.
// Gives: the clips the content names - clicks, coin ticks, the level result stingers, the
// driving effects (engine drones at three pitches, tyre squeal, thud, horn, zone chime,
// countdown beep) and three music tracks of 64 s - as 8-bit mono WAV files (effects well under
// 50 KB, a track under 1 MB), written by `curbside synth-sounds` into content/audio/<clip>.wav.
// How: notes are sines with a few harmonics under an attack/decay envelope, hi-hats and
// crunches are seeded noise, loops hold whole cycles; the music is a chord progression with a
// bass, a pad and a motif that is turned over and thinned out from section to section. A clip
// changes only when its recipe does.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace tools {

inline constexpr int kSynthRate = 11025;  // samples per second

struct SynthClip {
    std::string name;            // the clip's asset name, e.g. "Click"
    std::vector<float> samples;  // -1..1 at kSynthRate
};

std::vector<SynthClip> synth_clips();

// A RIFF/WAVE file: PCM, unsigned 8-bit, mono, `rate` samples per second; samples are
// clamped to -1..1.
std::vector<uint8_t> wav_bytes(const std::vector<float>& samples, int rate);

// Writes every clip as <dir>/<name>.wav, creating dir; answers the files written, or throws
// std::runtime_error naming the file that could not be written.
std::vector<std::filesystem::path> write_synth_clips(const std::filesystem::path& dir);

}  // namespace tools
