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

// --- driving effects ---------------------------------------------------------------------

// An engine's drone near `hz` (a whole number of cycles in `seconds`, so the loop has no
// seam): a wave of falling harmonics under a firing flutter of a quarter of its rate.
std::vector<float> engine_loop(float hz, float seconds) {
    Track t(seconds);
    // Whole firing cycles of four strokes, so the flutter repeats with the loop too.
    const float cycles = 4 * std::max(1.0f, std::round(hz * seconds / 4));
    const float f = cycles / seconds;
    for (size_t i = 0; i < t.out.size(); ++i) {
        float x = kTwoPi * f * static_cast<float>(i) / kSynthRate;
        float wave = 0;
        for (int h = 1; h <= 6; ++h)
            wave += std::sin(static_cast<float>(h) * x) / static_cast<float>(h * h) * 1.6f;
        // The firing flutter is quietest at the loop's seam, where the wave crosses zero.
        float flutter = 0.55f - 0.45f * std::cos(x / 4);
        t.out[i] = 0.45f * flutter * wave;
    }
    return t.out;
}

// Tyres sliding: a wavering high tone with hiss, in a seamless half-second loop.
std::vector<float> squeal() {
    Track t(0.5f);
    uint32_t seed = 11;
    float phase = 0;
    for (size_t i = 0; i < t.out.size(); ++i) {
        float time = static_cast<float>(i) / kSynthRate;
        float f = 1400 + 120 * std::sin(kTwoPi * 4 * time);  // 4 Hz: two wobbles a loop
        phase += kTwoPi * f / kSynthRate;
        seed = seed * 1664525u + 1013904223u;
        float white = static_cast<float>(seed >> 8) / static_cast<float>(1u << 24) * 2 - 1;
        float ends = std::min(1.0f, std::min(time, 0.5f - time) / 0.01f);
        t.out[i] = ends * (0.35f * std::sin(phase) + 0.12f * white);
    }
    return t.out;
}

// A knock: a low body thump under a short burst of filtered noise.
std::vector<float> thud() {
    Track t(0.35f);
    uint32_t seed = 5;
    float low = 0;
    for (size_t i = 0; i < t.out.size(); ++i) {
        float time = static_cast<float>(i) / kSynthRate;
        float f = 90 - 50 * time / 0.35f;  // the pitch sags as the panel settles
        seed = seed * 1664525u + 1013904223u;
        float white = static_cast<float>(seed >> 8) / static_cast<float>(1u << 24) * 2 - 1;
        low += 0.08f * (white - low);  // a one-pole low-pass: a dull crunch
        float attack = std::min(1.0f, time / 0.003f);
        t.out[i] =
            attack * std::exp(-12 * time) * (0.7f * std::sin(kTwoPi * f * time) + 1.2f * low);
    }
    return t.out;
}

// A car horn: two reedy tones a major third apart, a seamless half-second loop.
std::vector<float> horn() {
    Track t(0.5f);
    for (size_t i = 0; i < t.out.size(); ++i) {
        float time = static_cast<float>(i) / kSynthRate;
        float wave = 0;
        for (float f : {400.0f, 500.0f})
            for (int h = 1; h <= 5; h += 2)
                wave += std::sin(kTwoPi * f * static_cast<float>(h) * time) / static_cast<float>(h);
        float ends = std::min(1.0f, std::min(time, 0.5f - time) / 0.01f);
        t.out[i] = 0.3f * ends * wave;
    }
    return t.out;
}

// A zone reached: two bell notes up a fifth.
std::vector<float> chime() {
    Track t(0.9f);
    t.note(0, 0.6f, E5, 0.45f, 0.05f);
    t.note(0.12f, 0.78f, E5 + 7 + 12, 0.4f, 0.05f);
    return t.out;
}

// A countdown second: a short high blip.
std::vector<float> beep() {
    Track t(0.12f);
    t.note(0, 0.12f, C6 + 12, 0.5f, 0);
    return t.out;
}

// --- music ---------------------------------------------------------------------------------
// Tracks of 16 four-second bars (64 s), whole bars so that a looping source has no seam. Each
// is a chord progression with a bass, a melody that answers itself (the second half of a
// phrase moves the first half's notes), and, for the gameplay, a beat.

struct Song {
    std::vector<std::vector<int>> chords;  // per bar: root, third, fifth (semitones from A4)
    std::vector<int> motif;                // melody steps as chord tones (0..2, +3 an octave)
    float beat = 0.5f;                     // seconds per melody note
    float gain = 0.2f, bright = 0.3f;
    bool drums = false;
};

std::vector<float> compose(const Song& song) {
    const int bars = 16;
    const float bar = 4;
    Track t(bar * bars);
    uint32_t seed = 3;
    const int per_bar = static_cast<int>(std::lround(bar / song.beat));
    for (int b = 0; b < bars; ++b) {
        const std::vector<int>& chord = song.chords[static_cast<size_t>(b) % song.chords.size()];
        const float start = bar * static_cast<float>(b);
        // Bass: the root on each beat of the bar, an octave and a half down.
        for (int q = 0; q < 4; ++q)
            t.note(start + static_cast<float>(q), 0.9f, chord[0] - 24, 0.28f, 0.15f);
        // A soft pad of the chord under the whole bar; the last bar fades out into the loop.
        for (int n : chord) t.note(start, bar, n - 12, 0.06f, 0);
        // Melody: the motif over the chord's tones; bars 5-8 and 13-16 turn it upside down,
        // bars 9-12 rest every other note, so the tune develops instead of repeating.
        const int section = b / 4;
        for (int i = 0; i < per_bar; ++i) {
            int step = song.motif[static_cast<size_t>(i + b) % song.motif.size()];
            if (section % 2 == 1) step = 5 - step;
            if (section == 2 && i % 2 == 1) continue;
            int octave = step >= 3 ? 12 : 0;
            int tone = chord[static_cast<size_t>(step % 3)] + octave;
            if (b == bars - 1 && i >= per_bar - 2) break;  // a breath before the loop
            t.note(start + song.beat * static_cast<float>(i), song.beat * 0.9f, tone, song.gain,
                   song.bright);
        }
        if (song.drums)
            for (int i = 0; i < 16; ++i) {
                t.noise(start + 0.25f * static_cast<float>(i) + 0.125f, 0.05f, 0.07f, seed);
                if (i % 4 == 0)
                    t.note(start + 0.25f * static_cast<float>(i), 0.12f, C3 - 12, 0.3f, 0);
            }
    }
    // The loop's seam: the last few milliseconds fade to silence.
    const size_t tail = static_cast<size_t>(0.02f * kSynthRate);
    for (size_t i = 0; i < tail; ++i)
        t.out[t.out.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(tail);
    return t.out;
}

std::vector<float> music_menu() {
    return compose({{{C4, E4, G4}, {A3, C4, E4}, {F4 - 12, A3, C4}, {G3, B3, D4}},
                    {0, 1, 2, 1, 3, 2, 1, 0},
                    0.5f,
                    0.2f,
                    0.3f,
                    false});
}

std::vector<float> music_gameplay() {
    return compose({{{A3, C4, E4}, {F4 - 12, A3, C4}, {C4, E4, G4}, {G3, B3, D4}},
                    {0, 2, 3, 2, 1, 2, 4, 3, 2, 1, 0, 1, 2, 3, 5, 4},
                    0.25f,
                    0.16f,
                    0.5f,
                    true});
}

std::vector<float> music_selection() {
    return compose({{{C4, E4, G4}, {D4, F4, A4}, {G3, B3, D4}, {C4, E4, G4}},
                    {0, 1, 2, 3, 2, 1},
                    0.333f,
                    0.18f,
                    0.2f,
                    false});
}

}  // namespace

std::vector<SynthClip> synth_clips() {
    return {{"Click", click()},
            {"CoinTick", coin_tick()},
            {"LevelComplete", level_complete()},
            {"LevelFail", level_fail()},
            {"Music_Menu", music_menu()},
            {"Music_Gameplay", music_gameplay()},
            {"Music_Selection", music_selection()},
            {"EngineLow", engine_loop(38, 0.5f)},
            {"EngineMid", engine_loop(62, 0.5f)},
            {"EngineHigh", engine_loop(96, 0.5f)},
            {"TyreSqueal", squeal()},
            {"Thud", thud()},
            {"Horn", horn()},
            {"Chime", chime()},
            {"Beep", beep()}};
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
