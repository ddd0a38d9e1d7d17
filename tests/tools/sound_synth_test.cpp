/*
 * Checks the generated sounds in three stages: the WAV encoder byte by byte, the synthesized clips
 * as float samples, and the files in content/audio against a fresh synthesis. The little-endian
 * readers serve the first stage, where they decode header fields. The other two walk the same clip
 * list and encode it at the same rate, so a changed generator can pass the second stage and still
 * fail the third until the files are written again.
 */
#include "tools/sound_synth.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <set>

namespace {

// The top byte is widened to unsigned before its shift, since a value of 128 or more moved up 24
// places does not fit a signed int. Needs four bytes from `at` on.
uint32_t le32(const std::vector<uint8_t>& b, size_t at) {
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (uint32_t{b[at + 3]} << 24);
}
uint16_t le16(const std::vector<uint8_t>& b, size_t at) {
    return static_cast<uint16_t>(b[at] | (b[at + 1] << 8));
}

TEST(WavBytes, HeaderDescribesEightBitMonoPcmAndSamplesAreCentredAt128) {
    auto wav = tools::wav_bytes({0.0f, 1.0f, -1.0f, 2.0f, -5.0f}, 8000);
    ASSERT_EQ(wav.size(), 44u + 5 + 1);  // odd data is padded to an even chunk
    EXPECT_EQ(std::string(wav.begin(), wav.begin() + 4), "RIFF");
    // The RIFF size counts what follows its own eight bytes, pad included: 50 - 8 = 42.
    EXPECT_EQ(le32(wav, 4), wav.size() - 8);
    EXPECT_EQ(std::string(wav.begin() + 8, wav.begin() + 16), "WAVEfmt ");
    EXPECT_EQ(le16(wav, 20), 1);      // PCM
    EXPECT_EQ(le16(wav, 22), 1);      // mono
    EXPECT_EQ(le32(wav, 24), 8000u);  // rate
    EXPECT_EQ(le16(wav, 34), 8);      // bits
    EXPECT_EQ(std::string(wav.begin() + 36, wav.begin() + 40), "data");
    // The data size leaves the pad byte out.
    EXPECT_EQ(le32(wav, 40), 5u);
    std::vector<uint8_t> samples(wav.begin() + 44, wav.begin() + 49);
    // Samples become 128 + 127 * s once held to -1..1: 1 gives 255, -1 gives 1, and -5 is held at
    // -1 and also gives 1.
    EXPECT_EQ(samples, (std::vector<uint8_t>{128, 255, 1, 255, 1}));  // out of range: clamped
}

TEST(SynthClips, EveryClipIsSmallAudibleAndUnclippedAndTheMusicLastsAMinute) {
    std::set<std::string> names;
    for (const auto& clip : tools::synth_clips()) {
        SCOPED_TRACE(clip.name);
        EXPECT_TRUE(names.insert(clip.name).second) << "two clips share the name";
        const size_t bytes = tools::wav_bytes(clip.samples, tools::kSynthRate).size();
        if (clip.name.starts_with("Music_")) {
            EXPECT_GE(clip.samples.size(), 60u * tools::kSynthRate) << "a track of a minute";
            EXPECT_LT(bytes, 1024u * 1024);
        } else {
            EXPECT_LT(bytes, 50u * 1024);
        }
        float peak = 0;
        for (float s : clip.samples) peak = std::max(peak, std::abs(s));
        EXPECT_GT(peak, 0.2f);  // can be heard
        EXPECT_LE(peak, 1.0f);  // not clipped into distortion
        // Starts and ends near silence, so neither a start nor a loop clicks.
        EXPECT_LT(std::abs(clip.samples.front()), 0.05f);
        EXPECT_LT(std::abs(clip.samples.back()), 0.05f);
    }
    for (const char* needed : {"Click", "CoinTick", "LevelComplete", "LevelFail", "Music_Menu",
                               "Music_Gameplay", "Music_Selection", "EngineLow", "EngineMid",
                               "EngineHigh", "TyreSqueal", "Thud", "Horn", "Chime", "Beep"})
        EXPECT_TRUE(names.count(needed)) << needed;
}

TEST(SynthClips, ShippedFilesAreWhatTheGeneratorMakes) {
    // A stale file in content/audio means the generator changed without `curbside synth-sounds`.
    for (const auto& clip : tools::synth_clips()) {
        auto file = std::filesystem::path(CURBSIDE_CONTENT_DIR) / "audio" / (clip.name + ".wav");
        std::ifstream in(file, std::ios::binary);
        ASSERT_TRUE(in) << file << " is missing: run `curbside synth-sounds`";
        std::vector<uint8_t> shipped((std::istreambuf_iterator<char>(in)),
                                     std::istreambuf_iterator<char>());
        auto made = tools::wav_bytes(clip.samples, tools::kSynthRate);
        // Equal sizes also keep shipped[i] in range in the loop below.
        ASSERT_EQ(shipped.size(), made.size()) << file << " is stale: run `curbside synth-sounds`";
        // Another maths library may round a sample the other way; a changed jingle moves many.
        size_t off = 0;
        // The 44 header bytes must match exactly; later bytes may differ by one, so 130 against
        // 131 passes and 130 against 132 counts.
        for (size_t i = 0; i < made.size(); ++i)
            off +=
                std::abs(int{shipped[i]} - int{made[i]}) > 1 || (i < 44 && shipped[i] != made[i]);
        EXPECT_EQ(off, 0u) << file << " is stale: run `curbside synth-sounds`";
    }
}

}  // namespace
