#include "tools/sound_synth.hpp"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <numbers>
#include <stdexcept>

namespace tools {

namespace {

constexpr float kTwoPi = 2 * std::numbers::pi_v<float>;

// Semitones from A4 (440 Hz); -100 is a rest.
float pitch(int semitones) {
    return 440.0f * std::pow(2.0f, static_cast<float>(semitones) / 12);
}
constexpr int kRest = -100;

struct Track {
    std::vector<float> out;
    explicit Track(float seconds) : out(static_cast<size_t>(seconds * kSynthRate), 0.0f) {}

    // A note from `start` for `length` seconds; `bright` adds odd harmonics (0 a pure sine).
    void note(float start, float length, int semitones, float gain, float bright = 0.3f) {
        if (semitones == kRest) return;
        const float f = pitch(semitones);
        const size_t s0 = static_cast<size_t>(start * kSynthRate);
        const size_t n = static_cast<size_t>(length * kSynthRate);
        for (size_t i = 0; i < n && s0 + i < out.size(); ++i) {
            float t = static_cast<float>(i) / kSynthRate;
            float attack = std::min(1.0f, t / 0.005f);  // no click at the start
            float decay = std::exp(-3.0f * t / length);
            float release = std::min(1.0f, static_cast<float>(n - i) / (0.01f * kSynthRate));
            float wave = std::sin(kTwoPi * f * t) + bright * std::sin(3 * kTwoPi * f * t) / 3 +
                         bright * std::sin(5 * kTwoPi * f * t) / 5;
            out[s0 + i] += gain * attack * decay * release * wave;
        }
    }
    // A short burst of noise (a hi-hat).
    void noise(float start, float length, float gain, uint32_t& seed) {
        const size_t s0 = static_cast<size_t>(start * kSynthRate);
        const size_t n = static_cast<size_t>(length * kSynthRate);
        for (size_t i = 0; i < n && s0 + i < out.size(); ++i) {
            seed = seed * 1664525u + 1013904223u;
            float white = static_cast<float>(seed >> 8) / static_cast<float>(1u << 24) * 2 - 1;
            out[s0 + i] += gain * white * std::exp(-8.0f * static_cast<float>(i) / n);
        }
    }
    // Notes one after the other, `step` seconds each.
    void melody(float start, float step, const std::vector<int>& notes, float gain,
                float bright = 0.3f) {
        for (size_t i = 0; i < notes.size(); ++i)
            note(start + step * static_cast<float>(i), step * 0.95f, notes[i], gain, bright);
    }
};

// Semitones from A4 for the notes used below.
constexpr int C3 = -21, G3 = -14, A3 = -12, B3 = -10, C4 = -9, D4 = -7, E4 = -5, F4 = -4, G4 = -2,
              A4 = 0, B4 = 2, C5 = 3, D5 = 5, E5 = 7, G5 = 10, C6 = 15, E6 = 19;

std::vector<float> click() {
    Track t(0.06f);
    t.note(0, 0.06f, E6, 0.6f, 0);
    return t.out;
}

std::vector<float> coin_tick() {
    Track t(0.1f);
    t.note(0, 0.04f, C6, 0.5f, 0.1f);
    t.note(0.035f, 0.065f, E6 + 3, 0.5f, 0.1f);
    return t.out;
}

std::vector<float> level_complete() {
    Track t(2.5f);
    t.melody(0, 0.15f, {C5, E5, G5}, 0.4f);
    t.note(0.45f, 2.0f, C6, 0.45f);
    t.note(0.45f, 2.0f, G5, 0.25f);
    t.note(0.45f, 2.0f, E5, 0.2f);
    return t.out;
}

std::vector<float> level_fail() {
    Track t(2.5f);
    t.melody(0, 0.3f, {G4, F4, D4}, 0.4f, 0.6f);
    t.note(0.9f, 1.6f, B3, 0.45f, 0.6f);
    t.note(0.9f, 1.6f, G3, 0.3f, 0.6f);
    return t.out;
}

// Music: 4 s loops (whole bars, so a looping source has no seam).
std::vector<float> music_menu() {
    Track t(4);
    t.melody(0, 0.5f, {C5, E5, G5, E5, A4, C5, E5, D5}, 0.25f);
    t.melody(0, 1.0f, {C3 + 12, A3, F4 - 12, G3}, 0.3f, 0.1f);
    return t.out;
}

std::vector<float> music_gameplay() {
    Track t(4);
    uint32_t seed = 7;
    t.melody(0, 0.25f, {E5, G5, A4, G5, E5, D5, C5, D5, E5, G5, A4, C6, B4, G4, A4, kRest}, 0.2f,
             0.5f);
    t.melody(0, 0.5f, {A3, A3, F4 - 12, F4 - 12, C4, C4, G3, G3}, 0.3f, 0.2f);
    for (int i = 0; i < 16; ++i)
        t.noise(0.25f * static_cast<float>(i) + 0.125f, 0.05f, 0.08f, seed);
    return t.out;
}

std::vector<float> music_selection() {
    Track t(4);
    t.melody(0, 0.333f, {G4, C5, E5, G4, C5, E5, A4, D5, F4 + 12, B3 + 12, D5, G4}, 0.22f, 0.2f);
    t.melody(0, 1.0f, {C3 + 12, C3 + 12, D4 - 12, G3}, 0.3f, 0.1f);
    return t.out;
}

}  // namespace

std::vector<SynthClip> synth_clips() {
    return {{"Click", click()},
            {"CoinTick", coin_tick()},
            {"LevelComplete", level_complete()},
            {"LevelFail", level_fail()},
            {"Music_Menu", music_menu()},
            {"Music_Gameplay", music_gameplay()},
            {"Music_Selection", music_selection()}};
}

std::vector<uint8_t> wav_bytes(const std::vector<float>& samples, int rate) {
    std::vector<uint8_t> out;
    out.reserve(44 + samples.size() + 1);
    auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    auto u16 = [&](uint16_t v) {
        out.push_back(static_cast<uint8_t>(v));
        out.push_back(static_cast<uint8_t>(v >> 8));
    };
    auto tag = [&](const char* t) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(t[i]));
    };
    const auto n = static_cast<uint32_t>(samples.size());
    tag("RIFF");
    u32(36 + n + (n & 1));
    tag("WAVE");
    tag("fmt ");
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(static_cast<uint32_t>(rate));
    u32(static_cast<uint32_t>(rate));  // bytes per second
    u16(1);                            // bytes per frame
    u16(8);                            // bits per sample
    tag("data");
    u32(n);
    for (float s : samples)
        out.push_back(static_cast<uint8_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 127.0f) + 128));
    if (n & 1) out.push_back(0);  // chunks are padded to an even length
    return out;
}

std::vector<std::filesystem::path> write_synth_clips(const std::filesystem::path& dir) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    std::vector<std::filesystem::path> written;
    for (const SynthClip& clip : synth_clips()) {
        auto file = dir / (clip.name + ".wav");
        auto bytes = wav_bytes(clip.samples, kSynthRate);
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        if (!out) throw std::runtime_error("cannot write " + file.string());
        written.push_back(file);
    }
    return written;
}

}  // namespace tools
