// The audio manager: one per run, its four sources by child position, the slider handlers.

#include "core/sound_manager_script.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/runtime.hpp"
#include "engine/store.hpp"

namespace curbside {
namespace {

using engine::AudioSource;
using engine::Object;

// The recorded audio calls end with the clip's name, as in play Effects Click, so clips that a
// test tells apart need different names.
std::shared_ptr<engine::AudioClip> clip(const std::string& name, double length = 1) {
    auto c = std::make_shared<engine::AudioClip>();
    c->name = name;
    c->length = length;
    return c;
}

class SoundManagerTest : public ::testing::Test {
  protected:
    std::shared_ptr<engine::Store> store{engine::make_memory_store()};
    std::shared_ptr<engine::NullAudio> audio = std::make_shared<engine::NullAudio>();
    std::unique_ptr<engine::Runtime> rt = start_run();

    std::unique_ptr<engine::Runtime> start_run() {
        engine::RunConfig config;
        config.store = store;
        config.audio = audio;
        return std::make_unique<engine::Runtime>(config);
    }

    // An audio manager root with the sources Music, Ambient, Effects and LevelResult at their
    // scene volumes; created inactive and then activated, as a scene brings it to life.
    SoundManager_Script& make_manager(const std::string& name = "AudioManager", int sources = 4) {
        Object& root = rt->world().create_object(name);
        // Kept inactive until the children, their volumes and the clips are in place, so that the
        // manager comes to life with everything it addresses already there.
        root.set_active(false);
        const char* names[] = {"Music", "Ambient", "Effects", "LevelResult"};
        const float volumes[] = {0.6f, 0.5f, 0.4f, 0.4f};
        // A smaller count leaves out the later children: 2 creates Music and Ambient but no child
        // 2 or 3. The count must not exceed 4, the length of both arrays. Music alone loops, being
        // index 0.
        for (int i = 0; i < sources; ++i) {
            Object& child = rt->world().create_object(names[i], &root);
            auto& source = child.add_component<AudioSource>();
            source.volume = volumes[i];
            source.loop = i == 0;
        }
        auto& m = root.add_component<SoundManager_Script>();
        m.gpSound = clip("Gameplay", 60);
        m.mmSound = clip("Menu", 60);
        m.buttonClick = clip("Click", 0.2);
        m.CoinsAdded = clip("Tick", 0.1);
        m.levelComplete = clip("Complete", 2);
        m.levelFail = clip("Fail", 2);
        root.set_active(true);
        return m;
    }

    AudioSource& source(SoundManager_Script& m, size_t child) {
        // Finds the source by position, as the manager does, and dereferences each step, so the
        // child must exist and carry an AudioSource.
        return *m.object().child(child)->get_component<AudioSource>();
    }

    // A Slider on its own object, for the handlers to read.
    engine::Slider& slider(const std::string& name, float value) {
        auto& s = rt->world().create_object(name).add_component<engine::Slider>();
        s.value = value;
        return s;
    }

    std::vector<std::string> audio_calls_since(size_t from) const {
        // Copies the calls recorded after the first from entries. Take from as the list's size
        // before the action under test; it must not exceed the current size.
        return {audio->calls.begin() + static_cast<long>(from), audio->calls.end()};
    }
};

TEST_F(SoundManagerTest, FirstManagerIsTheInstanceAndSurvivesSceneLoads) {
    EXPECT_EQ(SoundManager_Script::alive(), nullptr);
    auto& m = make_manager();
    EXPECT_EQ(SoundManager_Script::alive(), &m);
    EXPECT_TRUE(m.object().kept_across_loads());
}

TEST_F(SoundManagerTest, LaterCopyDestroysItselfWhileTheMusicPlaysOn) {
    auto& first = make_manager();
    first.playMusic_Sound(first.gpSound);
    const size_t before = audio->calls.size();

    // A ref is kept instead of a C++ reference because the copy is destroyed during the test: the
    // ref then compares equal to nullptr, where a reference would dangle.
    auto copy = make_manager("AudioManagerCopy").ref<SoundManager_Script>();
    rt->run_frame(1.0 / 60);

    EXPECT_EQ(SoundManager_Script::alive(), &first);
    EXPECT_EQ(copy, nullptr) << "gone at the end of the frame";
    EXPECT_TRUE(source(first, 0).is_playing());
    EXPECT_EQ(source(first, 0).clip, first.gpSound);
    EXPECT_EQ(audio_calls_since(before), std::vector<std::string>{})
        << "the copy's creation must not touch any source";
}

TEST_F(SoundManagerTest, EachSoundGoesToItsSourceByChildPosition) {
    struct Case {
        const char* what;
        std::function<void(SoundManager_Script&)> play;
        std::string expected_call;
    };
    const std::vector<Case> cases = {
        {"music", [](auto& m) { m.playMusic_Sound(m.mmSound); }, "play Music Menu"},
        {"click", [](auto& m) { m.buttonClickSound(); }, "play Effects Click"},
        {"coin tick", [](auto& m) { m.CoinsAddedSound(); }, "play Effects Tick"},
        {"jingle", [](auto& m) { m.levelFail_Or_CompleteSound(m.levelComplete); },
         "play LevelResult Complete"},
    };
    auto& m = make_manager();
    for (const Case& c : cases) {
        const size_t before = audio->calls.size();
        c.play(m);
        // The whole list is compared, so a sound must cause one call and no second one on another
        // source.
        EXPECT_EQ(audio_calls_since(before), std::vector<std::string>{c.expected_call}) << c.what;
    }
    EXPECT_FALSE(source(m, 1).is_playing()) << "child 1 is never addressed";
}

TEST_F(SoundManagerTest, CoinTickRestartsOnEachCallOnOneSource) {
    auto& m = make_manager();
    const size_t before = audio->calls.size();
    for (int i = 0; i < 3; ++i) m.CoinsAddedSound();
    // Three calls give three entries although Effects is still playing from the call before: a
    // tick restarts the source and is not skipped.
    EXPECT_EQ(audio_calls_since(before), std::vector<std::string>(3, "play Effects Tick"));
    EXPECT_TRUE(source(m, 2).is_playing());
}

TEST_F(SoundManagerTest, MusicStopsAndResumesWithTheClipItHolds) {
    auto& m = make_manager();
    m.playMusic_Sound(m.gpSound);
    m.gp_Sound_Stop();
    EXPECT_FALSE(source(m, 0).is_playing());
    const size_t before = audio->calls.size();
    // Resuming takes no clip. The entry names Gameplay because stopping left that clip on the
    // source.
    m.gp_Sound_Resume();
    EXPECT_EQ(audio_calls_since(before), std::vector<std::string>{"play Music Gameplay"});
    EXPECT_TRUE(source(m, 0).is_playing());

    m.levelFail_Or_CompleteSound(m.levelFail);
    m.levelFail_Or_CompleteSoundOff();
    EXPECT_FALSE(source(m, 3).is_playing());
}

TEST_F(SoundManagerTest, EffectsSliderSetsAndStoresTheEffectsVolumes) {
    auto& m = make_manager();
    m.volumeSilder = slider("Effects slider", 0.7f).ref<engine::Slider>();
    // The handler takes no argument and reads the value from the slider. One slider drives
    // children 2 and 3, while 0 and 1 keep the volumes from make_manager, 0.6 and 0.5.
    m.changeVolume();
    EXPECT_FLOAT_EQ(store->get_float("savedVolume", -1), 0.7f);
    EXPECT_FLOAT_EQ(source(m, 2).volume, 0.7f);
    EXPECT_FLOAT_EQ(source(m, 3).volume, 0.7f);
    EXPECT_FLOAT_EQ(source(m, 0).volume, 0.6f);
    EXPECT_FLOAT_EQ(source(m, 1).volume, 0.5f);
}

TEST_F(SoundManagerTest, MusicSliderSetsAndStoresTheMusicVolume) {
    auto& m = make_manager();
    m.musicSilder = slider("Music slider", 0.25f).ref<engine::Slider>();
    m.changeMusic_Vol();
    EXPECT_FLOAT_EQ(source(m, 0).volume, 0.25f);
    EXPECT_FLOAT_EQ(store->get_float("savedMusicVolume", -1), 0.25f);
    EXPECT_FLOAT_EQ(source(m, 2).volume, 0.4f);
}

TEST_F(SoundManagerTest, StoredVolumesAreNotAppliedAtCreation) {
    // Stored before the manager exists and different from the scene volumes 0.6 and 0.4, so
    // applying them at creation would show.
    store->set_float("savedVolume", 0.9f);
    store->set_float("savedMusicVolume", 0.1f);
    auto& m = make_manager();
    EXPECT_FLOAT_EQ(source(m, 0).volume, 0.6f);
    EXPECT_FLOAT_EQ(source(m, 2).volume, 0.4f);
    EXPECT_FLOAT_EQ(source(m, 3).volume, 0.4f);
}

TEST_F(SoundManagerTest, EffectsSliderMovedByItsOperationRaisesItsHandler) {
    auto& m = make_manager();
    auto& s = slider("Effects slider", 0.4f);
    s.on_value_changed.push_back({m.ref<engine::Component>(), "changeVolume", {}});
    m.volumeSilder = s.ref<engine::Slider>();
    // The slider and child 2 both start at 0.4. A source volume of 0.2 afterwards shows that the
    // new value reached the source as well as the slider.
    m.setVolumeSlider(0.2f);
    EXPECT_FLOAT_EQ(s.value, 0.2f);
    EXPECT_FLOAT_EQ(source(m, 2).volume, 0.2f);
}

TEST_F(SoundManagerTest, HandlersWithoutSlidersChangeNothing) {
    auto& m = make_manager();
    // Neither slider field is set here, so each handler must leave the store alone; writing even a
    // default value would show as a key.
    m.changeVolume();
    m.changeMusic_Vol();
    EXPECT_FALSE(store->has_key("savedVolume"));
    EXPECT_FALSE(store->has_key("savedMusicVolume"));
}

TEST_F(SoundManagerTest, MissingSourceIsLoggedNotFollowed) {
    auto& m = make_manager("Short", 2);
    // With two sources, the click looks for child 2 and the jingle stop for child 3, and neither
    // exists. Both calls must return normally; the log is searched for child 2's line.
    m.buttonClickSound();
    m.levelFail_Or_CompleteSoundOff();
    const auto& lines = rt->log().lines();
    EXPECT_NE(std::find(lines.begin(), lines.end(),
                        "SoundManager_Script: no audio source on child 2 of /Short"),
              lines.end());
}

TEST_F(SoundManagerTest, NextRunStartsWithoutAManager) {
    make_manager();
    // The first manager goes down with its runtime. A pointer left over from that run would make
    // alive() non-null before the next manager is created.
    rt.reset();
    rt = start_run();
    EXPECT_EQ(SoundManager_Script::alive(), nullptr);
    auto& m = make_manager();
    EXPECT_EQ(SoundManager_Script::alive(), &m);
}

}  // namespace
}  // namespace curbside
