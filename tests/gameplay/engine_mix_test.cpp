// The engine's sound sits under the music in a level's mix: over a drive, the engine's loudness
// (its three layers at the volumes the game gives them, each layer's clip measured as the RMS
// of its WAV in content/audio) is at most the music's (its clip's RMS at the music source's
// volume), at the shipped settings and with both sliders at the same place.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/asset.hpp"
#include "engine/audio.hpp"
#include "level_fixture.hpp"
#include "platform/vehicle_controller.hpp"

namespace curbside {
namespace {

// The RMS of a PCM WAV's samples, full scale 1 (8-bit unsigned or 16-bit signed).
double wav_rms(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    const std::vector<uint8_t> b{std::istreambuf_iterator<char>(in), {}};
    auto u32 = [&](size_t at) {
        return uint32_t{b[at]} | uint32_t{b[at + 1]} << 8 | uint32_t{b[at + 2]} << 16 |
               uint32_t{b[at + 3]} << 24;
    };
    if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0) {
        ADD_FAILURE() << file << ": not a RIFF file";
        return 0;
    }
    int bits = 0;
    for (size_t at = 12; at + 8 <= b.size();) {
        const uint32_t size = u32(at + 4);
        if (std::memcmp(&b[at], "fmt ", 4) == 0) bits = b[at + 22] | b[at + 23] << 8;
        if (std::memcmp(&b[at], "data", 4) == 0 && (bits == 8 || bits == 16)) {
            double sum = 0;
            const size_t n = std::min<size_t>(size, b.size() - at - 8) / (bits / 8);
            for (size_t i = 0; i < n; ++i) {
                const size_t p = at + 8 + i * (bits / 8);
                const double v = bits == 8 ? (b[p] - 128) / 128.0
                                           : static_cast<int16_t>(b[p] | b[p + 1] << 8) / 32768.0;
                sum += v * v;
            }
            return n ? std::sqrt(sum / static_cast<double>(n)) : 0;
        }
        at += 8 + size + (size & 1);
    }
    ADD_FAILURE() << file << ": no 8- or 16-bit PCM data";
    return 0;
}

class EngineMix : public level_test::LevelFixture {
  protected:
    engine::AudioSource& source(std::string_view path) {
        return *at(path)->get_component<engine::AudioSource>();
    }
    double clip_rms(const engine::AudioSource& s) {
        EXPECT_TRUE(s.clip && !s.clip->file.empty()) << "a source without a clip file";
        if (!s.clip || s.clip->file.empty()) return 0;
        return wav_rms(std::filesystem::path(CURBSIDE_CONTENT_DIR) / s.clip->file);
    }
};

TEST_F(EngineMix, TheEngineIsNoLouderThanTheMusicOverADrive) {
    struct Case {
        const char* what;
        float effects, music;  // the sliders; negative: as shipped (nothing stored)
    };
    const Case cases[] = {
        {"as shipped", -1, -1},
        {"both sliders full", 1, 1},
        {"both sliders at half", 0.5f, 0.5f},
    };
    const char* layers[] = {"/Vehicle0/Sounds/EngineLow", "/Vehicle0/Sounds/EngineMid",
                            "/Vehicle0/Sounds/EngineHigh"};
    for (const Case& c : cases) {
        store->clear();
        if (c.effects >= 0) store->set_float("savedVolume", c.effects);
        launch(1);
        play();
        if (c.music >= 0) source("/AudioManager/Music").set_volume(c.music);
        engine::VehicleController* car =
            engine::player_vehicle_root()->get_component<engine::VehicleController>();
        ASSERT_TRUE(car) << c.what;
        // Full throttle from a standstill, then the brake to a stop: every layer and load.
        double engine_power = 0, music = 0;
        int n = 0;
        for (int f = 0; f < 48; ++f) {
            car->throttle = f < 36 ? 1.0f : 0.0f;
            car->brake = f < 36 ? 0.0f : 1.0f;
            frames(1);
            // The layers are tones of different pitches: their powers add.
            double power = 0;
            for (const char* path : layers)
                if (const engine::AudioSource& s = source(path); s.is_playing())
                    power += std::pow(s.volume * clip_rms(s), 2);
            engine_power += power;
            const engine::AudioSource& m = source("/AudioManager/Music");
            ASSERT_TRUE(m.is_playing()) << c.what;
            music += m.volume * clip_rms(m);
            ++n;
        }
        const double engine_rms = std::sqrt(engine_power / n), music_rms = music / n;
        EXPECT_GT(engine_rms, 0) << c.what << ": the engine is heard";
        EXPECT_LE(engine_rms, music_rms) << c.what;
        RecordProperty(std::string(c.what) + " engine / music RMS",
                       std::to_string(engine_rms) + " / " + std::to_string(music_rms));
    }
}

}  // namespace
}  // namespace curbside
