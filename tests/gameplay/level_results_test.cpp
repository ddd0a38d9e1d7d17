// Level results in the shipped gameplay scene: the one result of a level, the reward and the
// unlock, the rate prompt's buttons, the count-up and the next button.

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "engine/scene_manager.hpp"
#include "gameplay/gameplay_script_handler.hpp"
#include "gameplay/letter_typing.hpp"
#include "level_fixture.hpp"

namespace curbside {
namespace {

using level_test::Lines;

// The label is looked up by this path again after each launch, because a launch builds a new scene
// and any pointer from the one before is gone.
constexpr const char* kCountUp = "/Canvas/LevelComplete/Panel/Reward/CoinsText";

// Each test launches a level and calls the controller's result and button methods directly instead
// of driving to the end, then reads the effects from the store, the log, the audio calls, the
// device and the active objects. The runtime is new on every launch(), but the store and the audio
// record belong to the fixture and live on. A test that launches more than once therefore has to
// clear the store itself wherever old coins or unlocks would spoil its numbers.
class LevelResults : public level_test::LevelFixture {};

TEST_F(LevelResults, CompletionPaysUnlocksAndOpensItsDialog) {
    launch(3);
    play();
    // Starting from coins other than zero tells adding from overwriting: 150 plus the reward of
    // 2000 gives 2150.
    store->set_int("XPCoins", 150);
    // Opened by hand so that the later check on this dialog shows the completion closing it.
    at("/Canvas/RateUsDialog")->set_active(true);
    Lines sounds;
    // The two recorders are nested so that one call fills both lists. A second call could not be
    // used for the sounds, since only the first result of a run has any effect.
    Lines lines =
        lines_of([&] { sounds = audio_of([&] { controller().level_complete_dailoug(); }); });

    // The ad calls stay in the list because lines_of() drops only lines that begin with the plugin
    // prefix followed by a space. The comparison is exact, so an extra line or another order fails
    // too.
    EXPECT_EQ(lines,
              (Lines{"Analytics: User_Completed_LevelNo3", "Tuvo Plugin::InterstitialAd Called",
                     "Tuvo Plugin::ShowLargeBanner Called", "Tuvo Plugin::HideBanner Called"}));
    EXPECT_EQ(store->get_int("XPCoins", 0), 2150);
    // has_key() is used because the point is that nothing is written at all, not even the old
    // value.
    EXPECT_FALSE(store->has_key("unlockLevel")) << "level 3 is not the highest unlocked (1)";
    EXPECT_EQ(device().vibration_count(), 1);
    EXPECT_EQ(sounds, (Lines{"stop Music", "play LevelResult LevelComplete"}));
    EXPECT_TRUE(active("/Canvas/LevelComplete"));
    EXPECT_FALSE(active("/Canvas/RateUsDialog"));
    EXPECT_TRUE(active("/Canvas/Gp1"));
    EXPECT_FALSE(active("/Canvas/Gp2"));
    EXPECT_FALSE(active("/Canvas/Gp3"));
    // Completion alone leaves the clock running; the freeze comes when the coin count-up ends.
    EXPECT_EQ(rt->clock().time_scale(), 1) << "the level runs on behind the dialog";
    EXPECT_TRUE(controller().level_complete_or_fail_event);
}

// The stored unlock rises by one only when the played level equals it: 3 with 3 gives 4, while 2
// with 5 and 4 with 2 change nothing. A missing value counts as 1 on either side, so an empty
// store ends at 2. Level 12 giving 13 shows that the number is not capped at ten. The coins are
// paid in every case.
TEST_F(LevelResults, OnlyTheHighestUnlockedLevelUnlocksAnother) {
    struct Case {
        std::optional<int> selected, unlocked;
        int unlocked_after;
    };
    const std::vector<Case> cases = {
        {3, 3, 4},
        {2, 5, 5},
        {10, 10, 11},
        {12, 12, 13},
        {1, std::nullopt, 2},
        {std::nullopt, std::nullopt, 2},
        {4, 2, 2},
    };
    for (const Case& c : cases) {
        // Without this the rewards would add up from case to case, 4000 in the second, and the
        // case with no stored level would find the one left by the case before it.
        store->clear();
        if (c.unlocked) store->set_int("unlockLevel", *c.unlocked);
        launch(c.selected);
        controller().level_complete_dailoug();
        const std::string what = "level " + (c.selected ? std::to_string(*c.selected) : "absent");
        EXPECT_EQ(store->get_int("unlockLevel", 0), c.unlocked_after) << what;
        EXPECT_EQ(store->get_int("XPCoins", 0), 2000) << what;
    }
}

// Failure shares the sound, vibration and ad steps with completion but differs in two ways: it
// slows the clock at once, and it writes neither coins nor an unlock.
TEST_F(LevelResults, FailureFreezesTheLevelAndStoresNothing) {
    launch(6);
    play();
    Lines sounds;
    Lines lines = lines_of([&] { sounds = audio_of([&] { controller().level_fail_dailoug(); }); });

    EXPECT_EQ(lines,
              (Lines{"Analytics: User_Failed_LevelNo6", "Tuvo Plugin::InterstitialAd Called",
                     "Tuvo Plugin::ShowLargeBanner Called", "Tuvo Plugin::HideBanner Called"}));
    EXPECT_EQ(sounds, (Lines{"stop Music", "play LevelResult LevelFail"}));
    // The clock is slowed to a tiny scale rather than set to zero, so a check for a paused game
    // must not compare with 0.
    EXPECT_FLOAT_EQ(rt->clock().time_scale(), 1e-7f);
    EXPECT_EQ(device().vibration_count(), 1);
    EXPECT_TRUE(active("/Canvas/LevelFail"));
    EXPECT_FALSE(active("/Canvas/LevelComplete"));
    EXPECT_FALSE(active("/Canvas/Gp2"));
    // The store starts empty and only the level is put into it, so a key found here could only
    // come from the failure.
    EXPECT_FALSE(store->has_key("XPCoins"));
    EXPECT_FALSE(store->has_key("unlockLevel"));
}

// Whichever result comes first is kept, and later calls, the same or the opposite, add no dialog,
// log line, coins or vibration. The three-call cases cover a repeat followed by the other result.
TEST_F(LevelResults, TheFirstResultWins) {
    using Result = void (Gameplay_Script_Handler::*)();
    // Member pointers let the table hold the order of the calls; the loop applies them to the
    // controller of the current run.
    const Result complete = &Gameplay_Script_Handler::level_complete_dailoug;
    const Result fail = &Gameplay_Script_Handler::level_fail_dailoug;
    struct Case {
        const char* what;
        std::vector<Result> calls;
        bool completed;
    };
    const std::vector<Case> cases = {
        {"complete, fail", {complete, fail}, true},
        {"fail, complete", {fail, complete}, false},
        {"complete twice", {complete, complete, fail}, true},
        {"fail twice", {fail, fail, complete}, false},
    };
    for (const Case& c : cases) {
        store->clear();
        launch(2);
        play();
        for (Result r : c.calls) (controller().*r)();
        EXPECT_EQ(active("/Canvas/LevelComplete"), c.completed) << c.what;
        EXPECT_EQ(active("/Canvas/LevelFail"), !c.completed) << c.what;
        EXPECT_EQ(count_log("Analytics: User_Completed_LevelNo2"), c.completed ? 1 : 0) << c.what;
        EXPECT_EQ(count_log("Analytics: User_Failed_LevelNo2"), c.completed ? 0 : 1) << c.what;
        EXPECT_EQ(store->get_int("XPCoins", 0), c.completed ? 2000 : 0) << c.what;
        // One vibration even after three calls. The count does not carry over between cases, since
        // each launch has its own runtime.
        EXPECT_EQ(device().vibration_count(), 1) << c.what;
    }
}

// With both switches set before the same frame, completion is the result that counts. The fail
// switch is still cleared, so it cannot fire in a later frame.
TEST_F(LevelResults, BothTestSwitchesInOneFrameCompleteOnly) {
    launch(2);
    play();
    controller().level_complete_test = true;
    controller().level_fail_test = true;
    frames(1);
    EXPECT_FALSE(controller().level_complete_test);
    EXPECT_FALSE(controller().level_fail_test);
    EXPECT_TRUE(active("/Canvas/LevelComplete"));
    EXPECT_FALSE(active("/Canvas/LevelFail"));
    // A failure would have left the scale at 1e-7, so 1 shows that its steps did not run after the
    // completion.
    EXPECT_EQ(rt->clock().time_scale(), 1);
}

// The label climbs in tens from 0 and stops at the last ten not above the target, so there are
// target / 10 + 1 steps, rounded down: 2000 gives 201, 15 gives 2 (0 and 10), and 5 or 0 gives
// only the first. Each step plays one tick, and the clock freezes once the count is over.
TEST_F(LevelResults, CountUpShowsOneStepPerFrameThenFreezes) {
    struct Case {
        int target;
        Lines labels;  // first and last labels, and how many there are
        size_t steps;
    };
    const std::vector<Case> cases = {
        {2000, {"+0 Coins added", "+2000 Coins added"}, 201},
        {5, {"+0 Coins added", "+0 Coins added"}, 1},
        {15, {"+0 Coins added", "+10 Coins added"}, 2},
        {0, {"+0 Coins added", "+0 Coins added"}, 1},
    };
    for (const Case& c : cases) {
        launch(1);
        play();
        controller().level_complete_dailoug();
        // Shortened only after play(), whose waits are meant to run on quarter-second frames; the
        // loop's end restores it for the next case.
        frame_seconds = 1.0 / 60;
        auto* counter = at(kCountUp)->get_component<LetterTyping>();
        engine::Object& label = counter->MyText->object();
        Lines seen;
        size_t ticks = 0;
        counter->startPrinting(c.target);
        // The limit of 400 frames is well above the 201 steps of the longest case. If the clock
        // never froze, the loop would still end and the last time-scale check would fail.
        for (int i = 0; i < 400 && rt->clock().time_scale() == 1; ++i) {
            // Counting before the clear also takes in ticks played by startPrinting() itself,
            // before any frame has run.
            ticks += std::count(audio->calls.begin(), audio->calls.end(), "play Effects CoinTick");
            audio->calls.clear();
            frames(1);
            const std::string now = counter->MyText->text;
            // The frame that freezes the clock also puts the label back to normal size, so the
            // enlarged size is checked only while the clock still runs.
            if (rt->clock().time_scale() == 1) {
                EXPECT_FLOAT_EQ(label.transform().local_scale().x, 1.4f) << c.target;
                // Only a changed text is added, so the length of the list is the number of
                // different steps and not of frames.
                if (seen.empty() || seen.back() != now) seen.push_back(now);
            }
        }
        // The loop ends before it counts the calls of its last frame, so they are added here.
        ticks += std::count(audio->calls.begin(), audio->calls.end(), "play Effects CoinTick");
        ASSERT_FALSE(seen.empty()) << c.target;
        EXPECT_EQ(seen.size(), c.steps) << c.target;
        EXPECT_EQ(ticks, c.steps) << c.target;
        EXPECT_EQ(seen.front(), c.labels[0]) << c.target;
        EXPECT_EQ(seen.back(), c.labels[1]) << c.target;
        EXPECT_EQ(label.transform().local_scale(), glm::vec3(1)) << c.target;
        EXPECT_FLOAT_EQ(rt->clock().time_scale(), 1e-7f) << c.target;
        frame_seconds = 0.25;
    }
}

// The button closes the prompt and starts the count-up; after one frame the label stands at its
// first step, zero.
TEST_F(LevelResults, NotNowOpensTheDialogAndCountsUp) {
    launch(1);
    play();
    controller().level_complete_dailoug();
    at("/Canvas/RateUsDialog")->set_active(true);
    controller().not_now_rate();
    EXPECT_FALSE(active("/Canvas/RateUsDialog"));
    EXPECT_TRUE(active("/Canvas/LevelComplete"));
    frames(1);
    EXPECT_EQ(text(kCountUp), "+0 Coins added");
}

TEST_F(LevelResults, NotNowWithoutTheCountUpLabelStillOpensTheDialog) {
    launch(1);
    play();
    // The following frame lets the destruction finish, so that the button finds the label really
    // gone.
    rt->world().destroy(at(kCountUp));
    frames(1);
    controller().not_now_rate();
    EXPECT_TRUE(active("/Canvas/LevelComplete"));
    frames(10);
    EXPECT_EQ(rt->clock().time_scale(), 1) << "nothing counted, so nothing froze";
}

// The button opens the link and asks for a completion. After a result the second part has no
// effect, so the coins stay at 2000; before one it completes the level as usual.
TEST_F(LevelResults, RateButtonOpensTheLinkAndCompletesOnlyOnce) {
    launch(2);
    play();
    const std::string link = controller().rateUsLink;
    // With an empty link the comparison of opened links would say little, so the test stops here.
    ASSERT_FALSE(link.empty());
    controller().level_complete_dailoug();
    controller().rateUSButton();
    EXPECT_EQ(device().opened_links(), (Lines{link}));
    EXPECT_EQ(store->get_int("XPCoins", 0), 2000) << "no second reward";
    EXPECT_EQ(count_log("Analytics: User_Completed_LevelNo2"), 1);

    // Before any result the same button completes the level.
    store->clear();
    // The relaunch gives a controller with no result yet, and the cleared store keeps the first
    // 2000 coins from making the final sum 4000.
    launch(2);
    play();
    controller().rateUSButton();
    EXPECT_TRUE(active("/Canvas/LevelComplete"));
    EXPECT_EQ(store->get_int("XPCoins", 0), 2000);
}

// Only level 1 moves on, to build index 2 with level 2 selected. The other levels load index 1 and
// leave the selection as it was.
TEST_F(LevelResults, NextButtonGoesToLevelTwoOrToTheMenu) {
    struct Case {
        int level;
        int scene;  // build index loaded
        int selected_after;
    };
    for (const Case& c : std::vector<Case>{{1, 2, 2}, {2, 1, 2}, {7, 1, 7}, {10, 1, 10}}) {
        launch(c.level);
        play();
        controller().level_complete_dailoug();
        Lines sounds = audio_of([&] { controller().next_button_pressed(); });
        EXPECT_EQ(store->get_string("Coming_From_GP", ""), "Yes") << c.level;
        // The default of -1 tells a stored 0 from a missing key.
        EXPECT_EQ(store->get_int("ChartBoastPart", -1), 0) << c.level;
        EXPECT_EQ(store->get_int("Selected_level", 0), c.selected_after) << c.level;
        EXPECT_NE(std::find(sounds.begin(), sounds.end(), "stop LevelResult"), sounds.end())
            << c.level;
        // The new scene is in place only after the next frame, so the index is read after it.
        frames(1);
        EXPECT_EQ(rt->scenes().active_index(), c.scene) << c.level;
        EXPECT_EQ(rt->clock().time_scale(), 1) << c.level;
    }
}

}  // namespace
}  // namespace curbside
