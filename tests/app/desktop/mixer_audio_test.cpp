/*
 * Plays engine audio sources through a real MixerAudio and reads the outcome straight from
 * SDL_mixer, with Mix_Playing and Mix_Volume. The fixture writes two wav files into a temporary
 * content folder, opens the mixer on it and hands it to a Runtime, in whose world the tests make
 * their sources. What the mixer logs is collected in the fixture, so a test can count the
 * complaints.
 */
#include "app/desktop/mixer_audio.hpp"

#include <gtest/gtest.h>

#include <SDL.h>

#include <fstream>

#include "engine/runtime.hpp"
#include "tools/sound_synth.hpp"

namespace {

namespace fs = std::filesystem;

// SDL's dummy audio driver: channels play (in real time) with no sound card.
class MixerAudioTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // SDL reads this variable when the audio subsystem starts, so it has to be set before the
        // call below.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0) << SDL_GetError();
        fs::create_directories(dir / "audio");
        write(dir / "tone.wav");
        write(dir / "audio" / "Generated.wav");
        audio = std::make_shared<app::MixerAudio>(
            dir, [this](std::string_view l) { lines.emplace_back(l); });
        ASSERT_TRUE(audio->open());
        engine::RunConfig config;
        config.content_dir = dir;
        config.audio = audio;
        rt = std::make_unique<engine::Runtime>(config);
    }
    void TearDown() override {
        // The runtime was given a share of the mixer, so it goes first; then the reset of `audio`
        // can let go of the last share while SDL's audio is still up.
        rt.reset();
        audio.reset();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        fs::remove_all(dir);
    }
    static void write(const fs::path& file) {
        auto bytes =
            tools::wav_bytes(std::vector<float>(tools::kSynthRate, 0.5f), tools::kSynthRate);
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<long>(bytes.size()));
    }
    // Each call makes a clip object of its own, even for the same file, so sources playing one
    // sound have only the file in common.
    engine::AudioSource& source(const std::string& name, const std::string& clip_name,
                                const std::string& file) {
        auto clip = std::make_shared<engine::AudioClip>();
        clip->name = clip_name;
        clip->file = file;
        auto& s = rt->world().create_object(name).add_component<engine::AudioSource>();
        s.clip = clip;
        s.loop = true;  // keeps playing however slow the test runs
        return s;
    }

    // The process id keeps test processes that run at the same time out of each other's folder.
    fs::path dir = fs::temp_directory_path() / ("curbside_mixer_test_" + std::to_string(getpid()));
    std::vector<std::string> lines;
    std::shared_ptr<app::MixerAudio> audio;
    std::unique_ptr<engine::Runtime> rt;
};

TEST_F(MixerAudioTest, EachSourceStopsOnlyItsOwnSound) {
    auto& music = source("Music", "Tone", "tone.wav");
    auto& click = source("Click", "Tone", "tone.wav");
    auto& horn = source("Horn", "Tone", "tone.wav");
    music.play();
    click.play();
    // With -1, Mix_Playing counts the playing channels of the whole mixer.
    EXPECT_EQ(Mix_Playing(-1), 2);
    click.stop();
    EXPECT_EQ(Mix_Playing(-1), 1);
    horn.play();  // takes the channel the click let go of
    EXPECT_EQ(Mix_Playing(-1), 2);
    // The click's old channel now belongs to the horn, so this takes a third one. The stop has to
    // end that one: the count goes from 2 to 3 and back to 2.
    click.play();
    click.stop();  // the click's new channel only: the horn plays on
    EXPECT_EQ(Mix_Playing(-1), 2);
    music.play();  // from the beginning, still one channel
    EXPECT_EQ(Mix_Playing(-1), 2);
    rt->world().destroy(&music.object());
    rt->world().destroy(&horn.object());
    // The count is taken after a frame, so the sounds of destroyed sources have to be silent by
    // the end of it.
    rt->run_frame(0.01);
    EXPECT_EQ(Mix_Playing(-1), 0);
}

TEST_F(MixerAudioTest, VolumeFollowsTheSource) {
    auto& s = source("Music", "Tone", "tone.wav");
    s.volume = 0.5f;
    s.play();
    int playing = -1;
    // The channel is found by looking for one that plays; with a single source there is only one
    // to find.
    for (int ch = 0; ch < app::MixerAudio::kChannels; ++ch)
        if (Mix_Playing(ch)) playing = ch;
    ASSERT_GE(playing, 0);
    // A volume of -1 only asks. MIX_MAX_VOLUME is 128, so 0.5 gives 64. The 0.25 below has to give
    // 32 without another play(), on the channel already sounding.
    EXPECT_EQ(Mix_Volume(playing, -1), MIX_MAX_VOLUME / 2);
    s.set_volume(0.25f);
    EXPECT_EQ(Mix_Volume(playing, -1), MIX_MAX_VOLUME / 4);
}

TEST_F(MixerAudioTest, WhichFileAClipPlays) {
    struct Case {
        const char* clip;
        const char* file;
        int playing;
        size_t log_lines;
    };
    for (Case c : {Case{"Tone", "tone.wav", 1, 0},          // its own file
                   Case{"Generated", "", 1, 0},             // audio/<name>.wav
                   Case{"Silent", "", 0, 0},                // neither: a silent clip
                   Case{"Broken", "no_such.wav", 0, 1}}) {  // a file that does not load
        // Both checks count totals, so each round starts with an empty log and, through the stop()
        // at its end, a silent mixer.
        lines.clear();
        auto& s = source(c.clip, c.clip, c.file);
        s.play();
        EXPECT_EQ(Mix_Playing(-1), c.playing) << c.clip;
        EXPECT_EQ(lines.size(), c.log_lines) << c.clip;
        s.stop();
    }
}

}  // namespace
