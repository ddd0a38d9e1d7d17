// The gameplay controller in the shipped gameplay scene: creation, the loading screen and the
// objective, the controls, pause and resume, and the ways out of a level.

#include "gameplay/gameplay_script_handler.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/game_constants.hpp"
#include "core/sound_manager_script.hpp"
#include "engine/assets.hpp"
#include "engine/runtime.hpp"
#include "engine/scene_manager.hpp"
#include "engine/store.hpp"
#include "level_fixture.hpp"
#include "gameplay/time_script.hpp"

namespace curbside {
namespace {

using engine::Object;
using level_test::Lines;

// The shared level fixture at 4 frames per second, with the controller's own reads.
class LevelTest : public level_test::LevelFixture {
  protected:
    std::string objective() { return text("/Canvas/ObjectiveDialog/Panel/Label"); }
    float time_scale() { return rt->clock().time_scale(); }
    // The release is only queued and waits for the next frame the test runs. When this is called
    // twice in a row, the release and the new press therefore enter the queue in that order before
    // the second call's frame, and the game sees two separate presses.
    void press_back_key() {
        rt->input().queue_key(engine::Key::Escape, true);
        frames(1);
        rt->input().queue_key(engine::Key::Escape, false);
    }
    bool music_playing() {
        return at("/AudioManager/Music")->get_component<engine::AudioSource>()->is_playing();
    }
};

TEST_F(LevelTest, CreationPreparesTheLevelBeforeTheFirstFrame) {
    GameConstants::pick_count = 3;  // left over from elsewhere: reset before the label shows it
    store->set_int("Selected_level", 2);
    // Launching without a level leaves Selected_level alone, so the 2 stored above is the one the
    // controller reads. The test runs no frame of its own afterwards: everything checked below
    // must already hold when launch() returns.
    launch(std::nullopt);
    const Lines& lines = rt->log().lines();  // a run's log starts empty

    EXPECT_TRUE(active("/Environment"));
    EXPECT_EQ(store->get_int("Coming_From_OtherScene", 0), 1);
    EXPECT_EQ(store->get_int("ChartBoastPart", 0), 1);
    EXPECT_EQ(Gameplay_Script_Handler::gsh.get(), Gameplay_Script_Handler::_instance.get());
    EXPECT_EQ(GameConstants::pick_count, 0);
    EXPECT_EQ(text("/Canvas/Hud/Customers"), "0 / 2");
    EXPECT_EQ(controller().selectedLevel_Prefs, 2);
    EXPECT_EQ(time_scale(), 1);
    // The whole log is compared, so one more line written during creation fails the test as well.
    EXPECT_EQ(lines, Lines{"Selected2"});
    EXPECT_TRUE(active("/Levels/Level2"));
    EXPECT_FALSE(active("/Levels/Level0"));
    EXPECT_TRUE(active("/Canvas/LoadingScreen"));
    EXPECT_FALSE(active("/Canvas/ObjectiveDialog"));
    EXPECT_FALSE(active("/Canvas/Hud/Timer"));
    EXPECT_TRUE(music_playing());
    EXPECT_EQ(audio->calls.back(), "play Music Music_Gameplay");
}

// With no stored level, Level0 opens with the same objective text as level 1. Numbers outside 0 to
// 10, tried here as 11 and -1, activate no root, leave the counter at "0 / 0" and show the plain
// text "Objective". Texts are compared character by character, so a changed wording in the game
// must be changed here too.
TEST_F(LevelTest, StoredLevelChoosesRootCounterAndObjective) {
    struct Case {
        std::optional<int> level;
        const char* root;  // nullptr: no root activated
        const char* counter;
        const char* objective;
    };
    const std::vector<Case> cases = {
        {std::nullopt, "Level0", "0 / 0", "Deliver the Pizza On time"},
        {1, "Level1", "0 / 1", "Deliver the Pizza On time"},
        {2, "Level2", "0 / 2", "Time to transport a few VIP's. Let's finish this task in no time"},
        {3, "Level3", "0 / 1", "Pick up and Deliver the Pizza in Given time."},
        {4, "Level4", "0 / 2", "Let's enjoy the Pizza Delivery on Time"},
        {5, "Level5", "0 / 2", "Time to transport a few VIP's adn Deliver Pizza"},
        {6, "Level6", "0 / 2", "Pick up and Deliver the Pizza in Given time to the Customers"},
        {7, "Level7", "0 / 2",
         "Time to transport a few Customers. Let's finish this task in no time"},
        {8, "Level8", "0 / 2", "Pick up and Deliver the Pizza in Given time to the Customers"},
        {9, "Level9", "0 / 2", "Time for royal drive! Ride the customer on your Cart"},
        {10, "Level10", "0 / 2",
         "A grand Golf Cart driving experience! Let's enjoy the while your ride the Customers"},
        {11, nullptr, "0 / 0", "Objective"},
        {-1, nullptr, "0 / 0", "Objective"},
    };
    for (const Case& c : cases) {
        const std::string what = "level " + (c.level ? std::to_string(*c.level) : "absent");
        // launch() does not clear the key for an absent level, so it is removed first; the absent
        // case then holds wherever it stands in the table.
        store->delete_key("Selected_level");
        launch(c.level);
        // Every child of Levels is checked, not only the chosen one: a second root left active
        // fails the case, and with a null root all of them must be inactive.
        for (auto& root : at("/Levels")->children())
            EXPECT_EQ(root->active_self(), c.root && root->name() == c.root)
                << what << ": " << root->name();
        EXPECT_EQ(text("/Canvas/Hud/Customers"), c.counter) << what;
        seconds(2);
        EXPECT_TRUE(active("/Canvas/ObjectiveDialog")) << what;
        EXPECT_EQ(objective(), c.objective) << what;
    }
}

TEST_F(LevelTest, LoadingScreenShowsForTwoSecondsThenTheObjective) {
    launch();
    // Seven frames of 0.25 s make 1.75 s, one frame short of the two seconds. The eighth frame
    // alone is captured below, so the banner change must be logged in the same frame that swaps
    // the screens.
    frames(7);
    EXPECT_TRUE(active("/Canvas/LoadingScreen"));
    EXPECT_FALSE(active("/Canvas/ObjectiveDialog"));
    Lines lines = lines_of([&] { frames(1); });
    EXPECT_FALSE(active("/Canvas/LoadingScreen"));
    EXPECT_TRUE(active("/Canvas/ObjectiveDialog"));
    EXPECT_EQ(lines,
              (Lines{"Tuvo Plugin::HideBanner Called", "Tuvo Plugin::ShowLargeBanner Called"}));
    EXPECT_FALSE(active("/Canvas/Hud/Timer")) << "the countdown waits for the confirmation";
}

// Characters 0 to 2 put their own skin in both texture slots, and an absent choice counts as 0.
// Numbers outside that range, here 3 and -1, give the main slot DriverBase and leave the detail
// slot empty.
TEST_F(LevelTest, DriverLooksFollowTheSelectedCharacter) {
    struct Case {
        std::optional<int> character;
        const char* main;
        const char* detail;  // nullptr: slot left empty
    };
    const std::vector<Case> cases = {
        {std::nullopt, "DriverSkin0", "DriverSkin0"},
        {0, "DriverSkin0", "DriverSkin0"},
        {1, "DriverSkin1", "DriverSkin1"},
        {2, "DriverSkin2", "DriverSkin2"},
        {3, "DriverBase", nullptr},
        {-1, "DriverBase", nullptr},
    };
    for (const Case& c : cases) {
        store->delete_key("selectedCharacter");
        if (c.character) store->set_int("selectedCharacter", *c.character);
        launch();
        auto material = rt->assets().get<engine::Material>("Driver");
        // The looks are read from the material in the assets, so this first makes sure that it is
        // the same object the controller holds.
        ASSERT_EQ(material, controller().Driver_mat);
        const std::string what = c.character ? std::to_string(*c.character) : "absent";
        EXPECT_EQ(material->main_texture->name, c.main) << what;
        auto detail = material->texture("_DetailAlbedoMap");
        EXPECT_EQ(detail ? detail->name : "none", c.detail ? c.detail : "none") << what;
    }
}

TEST_F(LevelTest, ConfirmingStartsTheCountdownAndShowsTheControlsOneSecondLater) {
    launch();
    seconds(2);
    Object* vehicle = at("/Vehicle0/Body/Collider");  // the level's vehicle, tagged "Player"
    ASSERT_NE(vehicle, nullptr);
    // Pressing the button itself, where other tests call Ok_dailoug_pressed() directly, also
    // covers the link from the button to the controller. The timer, the dialog and the vehicle
    // reference are checked before another frame runs, so they must change within the press.
    Lines lines = lines_of(
        [&] { at("/Canvas/ObjectiveDialog/OkButton")->get_component<engine::Button>()->press(); });

    EXPECT_EQ(lines,
              (Lines{"Tuvo Plugin::HideLargeBanner Called", "Tuvo Plugin::ShowBanner Called"}));
    EXPECT_FALSE(active("/Canvas/ObjectiveDialog"));
    EXPECT_EQ(controller().golf_cart.get(), vehicle);
    EXPECT_TRUE(active("/Canvas/Hud/Timer"));
    EXPECT_EQ(at("/Canvas/Hud/Timer")->get_component<TimeScript>()->TimerVal, 300);
    EXPECT_EQ(audio->calls.back(), "play Effects Click");

    // Three frames are 0.75 s, still short of the second the controls wait for. Until then the
    // joystick shows; the fourth frame replaces it with the button groups.
    frames(3);
    EXPECT_TRUE(active("/Canvas/Joystick"));
    EXPECT_FALSE(active("/Canvas/Gp3"));
    frames(1);
    EXPECT_FALSE(active("/Canvas/Joystick"));
    EXPECT_TRUE(active("/Canvas/Gp1"));
    EXPECT_TRUE(active("/Canvas/Gp2"));
    EXPECT_TRUE(active("/Canvas/Gp3"));
}

TEST_F(LevelTest, ConfirmingAgainGivesTheFullTimeBack) {
    launch();
    play();
    // Any value other than 300 would do: it makes the reset by the second confirmation visible.
    at("/Canvas/Hud/Timer")->get_component<TimeScript>()->TimerVal = 42;
    controller().showSecondaryObjective("Drop the customer at the mall");
    EXPECT_EQ(objective(), "Drop the customer at the mall");
    EXPECT_TRUE(active("/Canvas/ObjectiveDialog"));
    // The object tagged "Player" sits below this one and goes with it. Confirming must then cope
    // with finding no vehicle: the reference is null, yet the timer still restarts.
    rt->world().destroy(at("/Vehicle0"));
    frames(1);
    controller().Ok_dailoug_pressed();
    EXPECT_EQ(at("/Canvas/Hud/Timer")->get_component<TimeScript>()->TimerVal, 300);
    EXPECT_EQ(controller().golf_cart.get(), nullptr) << "no Player in the scene";
}

// isCarControls is true for the steering buttons and false for the joystick. When neither shows,
// the pause leaves the flag as it was, and resume brings back the set it names, so one set shows
// afterwards even though none did before.
TEST_F(LevelTest, PauseRemembersTheControlSetThatResumeRestores) {
    struct Case {
        const char* what;
        bool joystick, steering, remembered_before;
        Lines marker;  // "a" joystick, "b" steering buttons, nothing when neither shows
        bool remembered;
    };
    // In the first two cases remembered_before is the opposite of the expected result, so a pause
    // that fails to write the flag is caught. In the last two it equals the result, because there
    // the flag must not change.
    const std::vector<Case> cases = {
        {"joystick", true, false, true, {"a"}, false},
        {"steering buttons", false, true, false, {"b"}, true},
        {"neither, joystick last", false, false, false, {}, false},
        {"neither, buttons last", false, false, true, {}, true},
    };
    for (const Case& c : cases) {
        launch();
        play();
        at("/Canvas/Joystick")->set_active(c.joystick);
        at("/Canvas/Gp3")->set_active(c.steering);
        Gameplay_Script_Handler::isCarControls = c.remembered_before;
        Lines lines = lines_of([&] { controller().pause_game_play(); });
        Lines markers;
        // The pause also logs ad and analytics lines; only the two control markers matter here.
        for (auto& l : lines)
            if (l == "a" || l == "b") markers.push_back(l);
        EXPECT_EQ(markers, c.marker) << c.what;
        EXPECT_EQ(Gameplay_Script_Handler::isCarControls, c.remembered) << c.what;

        controller().resume_game_play();
        EXPECT_EQ(active("/Canvas/Gp3"), c.remembered) << c.what;
        EXPECT_EQ(active("/Canvas/Joystick"), !c.remembered) << c.what;
    }
}

TEST_F(LevelTest, PauseFreezesTimeAndResumeRestoresPlay) {
    launch(3);
    play();
    Lines lines = lines_of([&] { controller().pause_game_play(); });
    EXPECT_EQ(lines,
              (Lines{"Tuvo Plugin::InterstitialAd Called", "Tuvo Plugin::ShowLargeBanner Called",
                     "Tuvo Plugin::HideBanner Called", "Analytics: User_LevelPause_3", "b"}));
    // The pause slows time to a ten-thousandth instead of stopping it, so a 0.25 s frame still
    // adds 0.000025 s of game time and waits go on, very slowly.
    EXPECT_FLOAT_EQ(time_scale(), 0.0001f);
    EXPECT_TRUE(active("/Canvas/PauseDialog"));
    EXPECT_TRUE(active("/Canvas/Gp1")) << "the pause keeps the top buttons";
    EXPECT_FALSE(active("/Canvas/Gp2"));
    EXPECT_FALSE(active("/Canvas/Gp3"));
    EXPECT_FALSE(music_playing());

    lines = lines_of([&] { controller().resume_game_play(); });
    EXPECT_EQ(lines,
              (Lines{"Tuvo Plugin::HideLargeBanner Called", "Tuvo Plugin::ShowBanner Called"}));
    EXPECT_EQ(time_scale(), 1);
    EXPECT_FALSE(active("/Canvas/PauseDialog"));
    EXPECT_TRUE(active("/Canvas/Gp2"));
    EXPECT_TRUE(music_playing());
}

// A second press while paused does not resume: it runs the whole pause again, with another ad call
// and another analytics line. The pause does not stack, though, so a single resume brings the time
// scale back to 1.
TEST_F(LevelTest, BackKeyPausesEachTimeEvenOverTheObjectiveDialog) {
    launch(2);
    seconds(2);
    press_back_key();
    EXPECT_TRUE(active("/Canvas/PauseDialog"));
    EXPECT_TRUE(active("/Canvas/ObjectiveDialog")) << "the pause dialog opens on top";
    press_back_key();
    auto count = [&](const std::string& line) {
        return std::count(rt->log().lines().begin(), rt->log().lines().end(), line);
    };
    EXPECT_EQ(count("Analytics: User_LevelPause_2"), 2);
    EXPECT_EQ(count("Tuvo Plugin::InterstitialAd Called"), 2);
    controller().resume_game_play();
    EXPECT_EQ(time_scale(), 1);
    EXPECT_FALSE(active("/Canvas/PauseDialog"));
}

TEST_F(LevelTest, WaitsStretchWhileThePauseSlowsTime) {
    launch();
    frames(4);  // one second into the loading screen
    controller().pause_game_play();
    frames(8);  // two seconds of real time are 0.0002 s of game time
    EXPECT_TRUE(active("/Canvas/LoadingScreen"));
    // The loading wait now stands at 1.0002 s of game time. Three more frames bring it to 1.7502
    // s, still loading, and the fourth to 2.0002 s, which opens the objective.
    controller().resume_game_play();
    frames(3);
    EXPECT_TRUE(active("/Canvas/LoadingScreen"));
    frames(1);
    EXPECT_TRUE(active("/Canvas/ObjectiveDialog"));
}

TEST_F(LevelTest, RestartReloadsTheLevelAndKeepsTheAudioManager) {
    launch();
    play();
    SoundManager_Script* manager = SoundManager_Script::alive();
    Gameplay_Script_Handler* old = &controller();
    controller().pause_game_play();
    // Makes sure the flag is true before the reload; otherwise the check that it is kept across
    // scene loads would fail for another reason.
    ASSERT_TRUE(Gameplay_Script_Handler::isCarControls);
    Lines lines = lines_of([&] { controller().restart_game_play(); });
    EXPECT_EQ(lines,
              (Lines{"Tuvo Plugin::HideLargeBanner Called", "Tuvo Plugin::ShowBanner Called"}));
    // Time runs again as soon as restart returns, while the scene is replaced in the frame after
    // it.
    EXPECT_EQ(time_scale(), 1);
    frames(1);

    EXPECT_EQ(rt->scenes().active_name(), "Level1");
    // The old pointer is only compared, never followed, because its controller belongs to the
    // scene that was replaced. The audio manager, by contrast, must be the very same object after
    // the reload.
    EXPECT_NE(&controller(), old);
    EXPECT_EQ(Gameplay_Script_Handler::_instance.get(), &controller());
    EXPECT_EQ(SoundManager_Script::alive(), manager);
    EXPECT_TRUE(music_playing());
    EXPECT_TRUE(Gameplay_Script_Handler::isCarControls) << "kept across scene loads";
    EXPECT_TRUE(active("/Canvas/LoadingScreen"));
}

TEST_F(LevelTest, HomeLoadsTheMenuWithTimeRunning) {
    launch();
    play();
    controller().pause_game_play();
    controller().home();
    EXPECT_EQ(time_scale(), 1);
    frames(1);
    EXPECT_EQ(rt->scenes().active_index(), 1);
    // The static reference must read as null once the gameplay scene is gone, so code running in
    // the menu does not reach a dead controller.
    EXPECT_EQ(Gameplay_Script_Handler::_instance.get(), nullptr);
}

TEST_F(LevelTest, ButtonGroupsAndTheParkingIndicator) {
    launch();
    play();
    // Confirming the objective hid the joystick, so it is switched on by hand to show that neither
    // group call touches it: they switch Gp2 and Gp3 only, and Gp1 stays on.
    at("/Canvas/Joystick")->set_active(true);
    controller().hide_all_game_play_buttons();
    EXPECT_TRUE(active("/Canvas/Gp1"));
    EXPECT_TRUE(active("/Canvas/Joystick"));
    EXPECT_FALSE(active("/Canvas/Gp2"));
    EXPECT_FALSE(active("/Canvas/Gp3"));
    controller().show_all_game_play_buttons();
    EXPECT_TRUE(active("/Canvas/Gp2"));
    EXPECT_TRUE(active("/Canvas/Gp3"));
    EXPECT_TRUE(active("/Canvas/Joystick"));

    auto* fill = at("/Canvas/Hud/ParkingIndicator")->get_component<engine::Image>();
    controller().UpdateParking(true, 0.5f);
    EXPECT_TRUE(active("/Canvas/Hud/ParkingIndicator"));
    EXPECT_FLOAT_EQ(fill->fill_amount, 0.5f);
    // When the indicator is switched off, the passed 0.8 is ignored and the fill goes back to 0.
    controller().UpdateParking(false, 0.8f);
    EXPECT_FALSE(active("/Canvas/Hud/ParkingIndicator"));
    EXPECT_FLOAT_EQ(fill->fill_amount, 0);

    // Switched on first, so that the call has something to hide.
    at("/Canvas/SecDropObjective")->set_active(true);
    controller().SecondaryObjectiveOff();
    EXPECT_FALSE(active("/Canvas/SecDropObjective"));
}

TEST_F(LevelTest, WithoutAnAudioManagerEverythingElseRuns) {
    launch();
    rt->world().destroy(at("/AudioManager"));
    frames(1);
    ASSERT_EQ(SoundManager_Script::alive(), nullptr);
    // Confirming, pausing and resuming normally play a click or stop and restart the music. With
    // no manager alive they must skip the sound and still do the rest, down to restoring the time
    // scale.
    seconds(2);
    controller().Ok_dailoug_pressed();
    controller().pause_game_play();
    EXPECT_TRUE(active("/Canvas/PauseDialog"));
    controller().resume_game_play();
    EXPECT_EQ(time_scale(), 1);
}

}  // namespace
}  // namespace curbside
