// The level results of the gameplay controller.
// Needs: the controller's dialogs (level_complete, level_fail, rate_us_dialoug), the store,
// the device (vibration, the rate link), the audio manager when one is alive, and the ad and
// analytics facades.
// Gives: the one result of a level (complete or fail, whichever comes first), the 2000-coin
// reward and the unlock of the next level, the result ads, the rate prompt's two buttons and
// the next button; the run's time, kept as the level's best when it beats it.
// How: level_complete_or_fail_event is the latch both results test first; each result then
// follows its steps in order. The count-up of the complete dialog is LetterTyping's routine.

#include <string>

#include "core/activation.hpp"
#include "core/best_times.hpp"
#include "core/custom_analytics.hpp"
#include "core/game_constants.hpp"
#include "core/game_scenes.hpp"
#include "core/saturating.hpp"
#include "core/sound_manager_script.hpp"
#include "core/tuvo_ads_manager.hpp"
#include "engine/device.hpp"
#include "engine/object.hpp"
#include "engine/runtime.hpp"
#include "engine/scene_manager.hpp"
#include "engine/store.hpp"
#include "gameplay/gameplay_script_handler.hpp"
#include "gameplay/letter_typing.hpp"

namespace curbside {

namespace {

constexpr int32_t kLevelReward = 2000;  // coins, the same on every level
constexpr int32_t kCountUpTarget = 2000;
constexpr float kFrozenTimeScale = 1e-7f;  // not 0: the level's routines still creep on

void click_sound() {
    if (SoundManager_Script* sound = SoundManager_Script::alive()) sound->buttonClickSound();
}

// The count-up label of the complete dialog: child 1 of child 1 of its child 0.
LetterTyping* count_up_label(engine::Object* dialog) {
    engine::Object* o = dialog;
    for (size_t index : {0, 1, 1}) o = o ? o->child(index) : nullptr;
    return o ? o->get_component<LetterTyping>() : nullptr;
}

}  // namespace

void Gameplay_Script_Handler::level_complete_dailoug() {
    if (level_complete_or_fail_event) return;
    level_complete_or_fail_event = true;
    CustomAnalytics::logDesignEvent("User_Completed_LevelNo" + std::to_string(selectedLevel_Prefs));
    GameConstants::addCoins(kLevelReward);

    // Only finishing the highest unlocked level unlocks another; there is no upper bound.
    engine::Store& store = engine::store();
    const int32_t finished = store.get_int(GameConstants::selectedPref, 1);
    const int32_t unlocked = store.get_int(GameConstants::unlockedPref, 1);
    if (finished == unlocked)
        store.set_int(GameConstants::unlockedPref, saturating_add(unlocked, 1));
    if (run_started >= 0) {
        run_seconds = static_cast<float>(engine::game_clock().time() - run_started);
        new_best = BestTimes::offer(selectedLevel_Prefs, run_seconds);
    }

    engine::device().vibrate();
    if (SoundManager_Script* sound = SoundManager_Script::alive()) {
        sound->gp_Sound_Stop();
        sound->levelFail_Or_CompleteSound(sound->levelComplete);
    }
    hide_all_game_play_buttons();
    set_active(rate_us_dialoug, false);
    set_active(level_complete, true);
    showAds();
    // The time scale stays 1: the level runs on behind the dialog until the count-up ends.
}

void Gameplay_Script_Handler::level_fail_dailoug() {
    if (level_complete_or_fail_event) return;
    CustomAnalytics::logDesignEvent("User_Failed_LevelNo" + std::to_string(selectedLevel_Prefs));
    level_complete_or_fail_event = true;
    if (SoundManager_Script* sound = SoundManager_Script::alive()) {
        sound->gp_Sound_Stop();
        sound->levelFail_Or_CompleteSound(sound->levelFail);
    }
    hide_all_game_play_buttons();
    engine::device().vibrate();
    engine::game_clock().set_time_scale(kFrozenTimeScale);
    set_active(level_fail, true);
    showAds();
}

void Gameplay_Script_Handler::showAds() {
    TuvoAdsManager::ShowInterstitialAd();
    TuvoAdsManager::ShowRectBanner(BannerSize::MediumRectangle, BannerPosition::BottomRight);
    TuvoAdsManager::HideBannerAd();
}

void Gameplay_Script_Handler::rateUSButton() {
    click_sound();
    engine::device().open_url(rateUsLink);  // a refused link is the device's to log
    level_complete_dailoug();
}

void Gameplay_Script_Handler::not_now_rate() {
    click_sound();
    set_active(rate_us_dialoug, false);
    set_active(level_complete, true);
    if (LetterTyping* label = count_up_label(level_complete.get()))
        label->startPrinting(kCountUpTarget);
}

void Gameplay_Script_Handler::next_button_pressed() {
    click_sound();
    engine::Store& store = engine::store();
    store.set_string("Coming_From_GP", "Yes");
    store.set_int("ChartBoastPart", 0);
    if (SoundManager_Script* sound = SoundManager_Script::alive())
        sound->levelFail_Or_CompleteSoundOff();
    TuvoAdsManager::HideLargeBanner();
    TuvoAdsManager::ShowBannerAd(BannerSize::SmartBanner, BannerPosition::Top);

    // After level 1 the game goes straight on to level 2; "Coming_From_GP" then waits for the
    // next time the menu starts.
    if (selectedLevel_Prefs != 1) {
        engine::runtime().scenes().load(GameScenes::kMenu);
    } else {
        store.set_int(GameConstants::selectedPref, 2);
        engine::runtime().scenes().load(GameScenes::kLevel);
    }
}

}  // namespace curbside
