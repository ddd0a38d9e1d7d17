/*
 * Runs the menu scene: it switches between the title, level-selection and dialog objects, plays
 * the matching sounds and forwards the ad, link, quality and volume buttons. awake() prepares the
 * clock, labels and links, start() raises the welcome and loading panels, and after that the
 * registered ops do the work as they are called. inLevelSelection and inCarSelection record which
 * screen is open, which decides what a finished video pays. The unlock count, the chosen level and
 * the coins live in the store.
 */
#include "menus/menus_script_handler.hpp"

#include <algorithm>
#include <array>

#include "core/activation.hpp"
#include "core/custom_analytics.hpp"
#include "core/game_constants.hpp"
#include "core/loading_hints.hpp"
#include "core/saturating.hpp"
#include "core/sound_manager_script.hpp"
#include "core/tuvo_ads_manager.hpp"
#include "engine/device.hpp"
#include "engine/log.hpp"
#include "engine/object.hpp"
#include "engine/reflection.hpp"
#include "engine/runtime.hpp"
#include "engine/store.hpp"

namespace curbside {

namespace {

constexpr float kPlayingTimeScale = 1.0f;
constexpr float kLoadingScreenSeconds = 2.0f;  // scaled time
constexpr int32_t kWelcomeBonusCoins = 1000;
constexpr int32_t kRewardedCoins = 250;
// The video reward adds to this key directly, while the coin label reads
// GameConstants::getCoins(); both must mean the same stored total, or the reward would not show.
constexpr const char* kCoinsKey = "XPCoins";
constexpr const char* kBannerLine = "Banner Call Sent Now Show Ad = Banner";

// What each quality button sets: engine quality level and anti-aliasing; vertical sync is
// always switched off.
struct QualityChoice {
    int level;
    int antialiasing;
};
// Indexed by button number minus one, so button 2 gives level 3 without anti-aliasing. The size is
// also the upper bound changeQuality_Settings() accepts, but the check marks are listed there by
// hand, so a fourth entry needs a fourth mark.
constexpr std::array<QualityChoice, 3> kQualityButtons = {{{1, 0}, {3, 0}, {5, 1}}};

void click_sound() {
    if (SoundManager_Script* sound = SoundManager_Script::alive()) sound->buttonClickSound();
}

// Takes a pointer to member, so the clip is read from the manager only once one is known to be
// alive; without a manager nothing plays.
void play_music(std::shared_ptr<engine::AudioClip> SoundManager_Script::*clip) {
    if (SoundManager_Script* sound = SoundManager_Script::alive())
        sound->playMusic_Sound(sound->*clip);
}

}  // namespace

// --- creation --------------------------------------------------------------------------------

void Menus_Script_Handler::awake() {
    // The loading screen waits in scaled time, so a scale of 0 left on the clock would keep it up
    // for good; this has to come before start() launches that wait.
    engine::game_clock().set_time_scale(kPlayingTimeScale);
    LoadingHints::enabled = enableHints_loadingScreen;

    if (usingAboutUs_Dialoug)
        if (engine::Text* label = aboutUs_Text_UI.get()) label->text = aboutUs_text;
    set_active(noAbout_US_MoreApps, !usingAboutUs_Dialoug);
    show_coins();

    // A links file that cannot be used does not stop the menu: links_ keeps its empty addresses,
    // and only the four buttons that read it are affected.
    try {
        links_ = read_menu_links(engine::runtime().content_dir() / "links.json");
    } catch (const MenuLinksError& e) {
        engine::log(std::string("Menus_Script_Handler: no fixed links: ") + e.what());
    }
}

void Menus_Script_Handler::start() {
    engine::Store& store = engine::store();
    // The flag is stored when the panel is shown, not when the coins are taken, so the panel is
    // not offered again even if the player leaves it unused.
    if (store.get_int("WelcomeBonus", 0) == 0) {
        set_active(welcomeBonus, true);
        store.set_int("WelcomeBonus", 1);
    }
    play_music(&SoundManager_Script::mmSound);
    // The manager gets the sliders themselves, which is why effectsVolumeChanged() and
    // musicVolumeChanged() pass no value.
    if (SoundManager_Script* sound = SoundManager_Script::alive()) {
        sound->volumeSilder = volumeSilder_ref;
        sound->musicSilder = musicSilder_ref;
    }
    start_routine(loadingScreen());

    // A one-shot request to open on the level selection. Going through playButton() brings the
    // same event, ad, click and music change as a real tap; deleting the key lets the next start
    // stay on the title screen.
    if (store.get_string("Coming_From_GP", "") == "Yes") {
        playButton();
        store.delete_key("Coming_From_GP");
        store.set_int("ChartBoastPart", 1);
    }
}

engine::Routine Menus_Script_Handler::loadingScreen() {
    engine::log(kBannerLine);
    set_active(loadingScreenObject, true);
    co_await engine::wait_seconds(kLoadingScreenSeconds);
    set_active(loadingScreenObject, false);
}

void Menus_Script_Handler::show_coins() {
    if (engine::Text* label = Coins.get()) label->text = std::to_string(GameConstants::getCoins());
}

// The platform raises Escape for the system back button; only the level selection answers it.
void Menus_Script_Handler::update() {
    if (engine::input().key_down(engine::Key::Escape) && inLevelSelection) backButton();
}

// --- main menu and level selection -----------------------------------------------------------

void Menus_Script_Handler::playButton() {
    CustomAnalytics::logDesignEvent("Play_Button_Clicked");
    TuvoAdsManager::ShowInterstitialAd();
    click_sound();
    play_music(&SoundManager_Script::ssSound);
    set_active(main_menu_screen, false);
    set_active(level_selection, true);
    inLevelSelection = true;
    level_selection_initaliztion();
}

void Menus_Script_Handler::level_selection_initaliztion() {
    engine::game_clock().set_time_scale(kPlayingTimeScale);
    // Read with default 0 here, unlike the lock refresh, which counts level 1 as unlocked.
    if (engine::store().get_int(GameConstants::unlockedPref, 0) >=
        static_cast<int64_t>(level.size()))
        set_active(rewardedVideoBtn, false);
    // The video button is hidden above once the stored count reaches the number of level buttons,
    // 10 of 10 for example, as a further unlock would open nothing; this method does not show it
    // again.
    levelCheck();
}

// Unlocks the first `unlockLevel` buttons; never locks one again: locked buttons are locked as
// authored in the scene (overlay shown, not interactable).
void Menus_Script_Handler::levelCheck() {
    playerPrefUnlockValue = engine::store().get_int(GameConstants::unlockedPref, 1);
    // The stored count can exceed the list, because each video reward adds 1 without looking at
    // its size. The cap keeps the index valid: 12 stored with 10 buttons unlocks 10. A negative
    // count gives no passes.
    const int64_t unlocked = std::min<int64_t>(playerPrefUnlockValue, level.size());
    for (int64_t i = 0; i < unlocked; ++i) {
        engine::Button* button = level[i].get();
        if (!button) continue;
        if (engine::Object* overlay = button->object().child(0)) overlay->set_active(false);
        button->interactable = true;
    }
}

void Menus_Script_Handler::backButton() {
    click_sound();
    play_music(&SoundManager_Script::mmSound);
    set_active(main_menu_screen, true);
    set_active(level_selection, false);
    inLevelSelection = false;
}

void Menus_Script_Handler::PlayLevel(int32_t levelNumber) {
    CustomAnalytics::logDesignEvent("User_LevelStarted_" + std::to_string(levelNumber));
    click_sound();
    // No level is loaded yet: the choice is kept in the store under selectedPref, and the flow
    // goes on to the car selection.
    engine::store().set_int(GameConstants::selectedPref, levelNumber);
    carSelection(true);
}

void Menus_Script_Handler::aboutUsDialoug(bool temp) {
    click_sound();
    set_active(aboutUs_Dialoug, temp);
}

void Menus_Script_Handler::settingsDialoug(bool temp) {
    click_sound();
    set_active(settings_Dialoug, temp);
}

void Menus_Script_Handler::close_objective() {
    set_active(Objective, false);
}

// The coin label is not written here: its CoinCounter shows the new total from the next frame.
void Menus_Script_Handler::WelcomeBonus() {
    GameConstants::addCoins(kWelcomeBonusCoins);
}

// --- ads -------------------------------------------------------------------------------------

void Menus_Script_Handler::showRewardedVideo() {
    click_sound();
    engine::log(kBannerLine);
    // The reward may come after this scene is gone; the handle then holds none.
    TuvoAdsManager::ShowRewardedAd([self = ref<Menus_Script_Handler>()] {
        if (Menus_Script_Handler* menu = self.get()) menu->RewardedVideoComplete();
    });
}

void Menus_Script_Handler::RewardedVideoComplete() {
    engine::Store& store = engine::store();
    // The screen open when the video ends decides the reward, not the one where the button was
    // tapped: one more level in the level selection, 250 coins in the car selection, nothing
    // elsewhere. If both flags are set, the level wins.
    if (inLevelSelection) {
        // An absent count reads as 1, as in levelCheck(), so the first reward stores 2 and opens
        // the second level; the levelCheck() call then shows it at once.
        store.set_int(GameConstants::unlockedPref,
                      saturating_add(store.get_int(GameConstants::unlockedPref, 1), 1));
        levelCheck();
    } else if (inCarSelection) {
        store.set_int(kCoinsKey, saturating_add(store.get_int(kCoinsKey, 0), kRewardedCoins));
        show_coins();
    }
}

void Menus_Script_Handler::Showbigbanner() {
    TuvoAdsManager::ShowRectBanner(BannerSize::MediumRectangle, BannerPosition::BottomRight);
}

void Menus_Script_Handler::Hidebigbanner() {}

// --- links -----------------------------------------------------------------------------------

// The device checks the address and logs a refused one.
void Menus_Script_Handler::open_link(const std::string& url) {
    // The fixed links come from links_ as filled in awake(), the social ones from scene fields. An
    // empty address is passed on like any other and left to the device.
    click_sound();
    engine::device().open_url(url);
}

void Menus_Script_Handler::privacyPolicy() {
    open_link(links_.privacyPolicy);
}
void Menus_Script_Handler::rateUSButton() {
    open_link(links_.storePage);
}
void Menus_Script_Handler::moreAppsButton() {
    open_link(links_.developerPage);
}
void Menus_Script_Handler::PromotionButton() {
    open_link(links_.promotedGame);
}
void Menus_Script_Handler::visitFacebook() {
    open_link(fb_Link);
}
void Menus_Script_Handler::visitYoutube() {
    open_link(youTube_Link);
}
void Menus_Script_Handler::visitTwitter() {
    open_link(twitterLink);
}
void Menus_Script_Handler::visitGooglePlus() {
    open_link(gPlus_Link);
}

// --- settings dialog -------------------------------------------------------------------------

void Menus_Script_Handler::changeQuality_Settings(int32_t temp) {
    click_sound();
    // Button numbers start at 1, and this keeps temp - 1 inside the table. Any other number clicks
    // but leaves the quality and the check marks as they were.
    if (temp < 1 || temp > static_cast<int32_t>(kQualityButtons.size())) return;
    const QualityChoice& choice = kQualityButtons[temp - 1];
    engine::Device& device = engine::device();
    // The level goes first so that the sync and anti-aliasing values set after it are the ones
    // that stand, whatever the level brings with it.
    device.set_quality_level(choice.level, false);
    device.set_vsync_count(0);
    device.set_antialiasing(choice.antialiasing);
    set_active(lowCheck, temp == 1);
    set_active(mediumCheck, temp == 2);
    set_active(highCheck, temp == 3);
}

void Menus_Script_Handler::effectsVolumeChanged() {
    // Without a live manager, moving the slider has no effect; nothing is stored here to be
    // applied later.
    if (SoundManager_Script* sound = SoundManager_Script::alive()) sound->changeVolume();
}

void Menus_Script_Handler::musicVolumeChanged() {
    if (SoundManager_Script* sound = SoundManager_Script::alive()) sound->changeMusic_Vol();
}

static const engine::Register<Menus_Script_Handler> registration(
    "Menus_Script_Handler", [](auto& t) {
        using M = Menus_Script_Handler;
        // The strings are the names by which the scene sets these fields, so their spelling,
        // Silder and Dialoug included, has to stay in step with it even if a member is renamed.
        t.field("main_menu_screen", &M::main_menu_screen);
        t.field("level_selection", &M::level_selection);
        t.field("level", &M::level);
        t.field("rewardedVideoBtn", &M::rewardedVideoBtn);
        t.field("loadingScreenObject", &M::loadingScreenObject);
        t.field("aboutUs_Dialoug", &M::aboutUs_Dialoug);
        t.field("settings_Dialoug", &M::settings_Dialoug);
        t.field("usingAboutUs_Dialoug", &M::usingAboutUs_Dialoug);
        t.field("aboutUs_text", &M::aboutUs_text);
        t.field("aboutUs_Text_UI", &M::aboutUs_Text_UI);
        t.field("noAbout_US_MoreApps", &M::noAbout_US_MoreApps);
        t.field("enableHints_loadingScreen", &M::enableHints_loadingScreen);
        t.field("volumeSilder_ref", &M::volumeSilder_ref);
        t.field("musicSilder_ref", &M::musicSilder_ref);
        t.field("Coins", &M::Coins);
        t.field("welcomeBonus", &M::welcomeBonus);
        t.field("Objective", &M::Objective);
        t.field("fb_Link", &M::fb_Link);
        t.field("youTube_Link", &M::youTube_Link);
        t.field("twitterLink", &M::twitterLink);
        t.field("gPlus_Link", &M::gPlus_Link);
        t.field("carSelectionScreen", &M::carSelectionScreen);
        t.field("carSelectionObj", &M::carSelectionObj);
        t.field("cars", &M::cars);
        t.field("nextCarBtn", &M::nextCarBtn);
        t.field("previousCarBtn", &M::previousCarBtn);
        t.field("lockedIcon", &M::lockedIcon);
        t.field("ownedMark", &M::ownedMark);
        t.field("stats", &M::stats);
        t.field("Char_selection", &M::Char_selection);
        t.field("lowCheck", &M::lowCheck);
        t.field("mediumCheck", &M::mediumCheck);
        t.field("highCheck", &M::highCheck);
        t.field("inLevelSelection", &M::inLevelSelection);
        t.field("inCarSelection", &M::inCarSelection);
        t.field("playerPrefUnlockValue", &M::playerPrefUnlockValue);
        t.field("carNumber", &M::carNumber);
        t.field("carPrice", &M::carPrice);
        // The methods are reached from the scene by these names; one that is not listed, such as
        // open_link(), is called from code alone.
        t.op("playButton", &M::playButton);
        t.op("backButton", &M::backButton);
        t.op("level_selection_initaliztion", &M::level_selection_initaliztion);
        t.op("levelCheck", &M::levelCheck);
        t.op("PlayLevel", &M::PlayLevel);
        t.op("aboutUsDialoug", &M::aboutUsDialoug);
        t.op("settingsDialoug", &M::settingsDialoug);
        t.op("close_objective", &M::close_objective);
        t.op("WelcomeBonus", &M::WelcomeBonus);
        t.op("showRewardedVideo", &M::showRewardedVideo);
        t.op("RewardedVideoComplete", &M::RewardedVideoComplete);
        t.op("Showbigbanner", &M::Showbigbanner);
        t.op("Hidebigbanner", &M::Hidebigbanner);
        t.op("privacyPolicy", &M::privacyPolicy);
        t.op("rateUSButton", &M::rateUSButton);
        t.op("moreAppsButton", &M::moreAppsButton);
        t.op("PromotionButton", &M::PromotionButton);
        t.op("visitFacebook", &M::visitFacebook);
        t.op("visitYoutube", &M::visitYoutube);
        t.op("visitTwitter", &M::visitTwitter);
        t.op("visitGooglePlus", &M::visitGooglePlus);
        t.op("changeQuality_Settings", &M::changeQuality_Settings);
        t.op("effectsVolumeChanged", &M::effectsVolumeChanged);
        t.op("musicVolumeChanged", &M::musicVolumeChanged);
        t.op("carSelection", &M::carSelection);
        t.op("nextCar", &M::nextCar);
        t.op("previousCar", &M::previousCar);
        t.op("DecidePrice", &M::DecidePrice);
        t.op("buyingCar", &M::buyingCar);
        t.op("GameStart", &M::GameStart);
    });

}  // namespace curbside
