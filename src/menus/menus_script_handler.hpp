#pragma once
// The one controller of the menu scene (build index 1). It owns the main menu, the level
// selection with its locks, the about and settings dialogs, the welcome-bonus panel, the
// loading overlay shown for 2 s on arrival, the outbound links, the big banner request and
// the menu's rewarded video; the same component carries the vehicle browser (browsing, prices,
// buying with coins, handing the chosen vehicle to the run) and the three quality buttons of
// the settings dialog.
//
// Scene contract: element i of `level` is the button of level i + 1 and its child 0 is the
// lock overlay; the price text of `lockedIcon` is the Text on its child 1. Every reference is
// set in the scene; one left empty is skipped, so a sparse test scene still runs.
//
// Implemented in menus_script_handler.cpp (main menu, level selection, dialogs, links, ads,
// quality) and vehicle_browser.cpp (the vehicle browser).

#include <cstdint>
#include <string>
#include <vector>

#include "engine/component.hpp"
#include "engine/widgets.hpp"
#include "menus/menu_links.hpp"

namespace curbside {

class Menus_Script_Handler : public engine::Component {
  public:
    // --- set in the scene: main menu and level selection ---
    engine::ObjectRef main_menu_screen;
    engine::ObjectRef level_selection;
    std::vector<engine::ComponentRef<engine::Button>> level;  // level i + 1 at index i
    engine::ObjectRef rewardedVideoBtn;  // the level selection's rewarded-video button
    engine::ObjectRef loadingScreenObject;
    engine::ObjectRef aboutUs_Dialoug, settings_Dialoug;
    bool usingAboutUs_Dialoug = false;
    std::string aboutUs_text;
    engine::ComponentRef<engine::Text> aboutUs_Text_UI;
    engine::ObjectRef noAbout_US_MoreApps;  // shown only when the about dialog is not in use
    bool enableHints_loadingScreen = true;  // handed to the gameplay scene's hint display
    engine::ComponentRef<engine::Slider> volumeSilder_ref, musicSilder_ref;
    engine::ComponentRef<engine::Text> Coins;  // the coin total on screen
    engine::ObjectRef welcomeBonus;
    engine::ObjectRef Objective;
    std::string fb_Link, youTube_Link, twitterLink, gPlus_Link;

    // --- set in the scene: vehicle browser ---
    engine::ObjectRef carSelectionScreen;  // buttons and labels
    engine::ObjectRef carSelectionObj;     // the 3D stage
    std::vector<engine::ObjectRef> cars;   // display models by vehicle index
    engine::ObjectRef nextCarBtn, previousCarBtn;
    engine::ObjectRef lockedIcon;          // its child 1 carries the price label
    engine::ObjectRef ownedMark;           // "Owned", over a bought vehicle's stats
    std::vector<engine::ObjectRef> stats;  // stats panels of vehicles 0 to 3
    engine::ObjectRef Char_selection;      // the driver selection panel

    // --- set in the scene: quality buttons' ticks ---
    engine::ObjectRef lowCheck, mediumCheck, highCheck;

    // --- run-time state ---
    bool inLevelSelection = false;
    bool inCarSelection = false;        // stays true while the driver selection is shown
    int32_t playerPrefUnlockValue = 0;  // unlocked-level count read by the last lock refresh
    int32_t carNumber = 0;              // vehicle on show, 0 to cars.size() - 1
    int32_t carPrice = 0;               // coins; the price last set by DecidePrice

    void awake() override;
    void start() override;
    void update() override;

    // Main menu and level selection.
    void playButton();
    void backButton();
    void level_selection_initaliztion();
    void levelCheck();
    void PlayLevel(int32_t levelNumber);
    void aboutUsDialoug(bool temp);
    void settingsDialoug(bool temp);
    void close_objective();
    void WelcomeBonus();

    // Ads.
    void showRewardedVideo();
    void RewardedVideoComplete();
    void Showbigbanner();
    void Hidebigbanner();

    // Links, opened in the system browser.
    void privacyPolicy();
    void rateUSButton();
    void moreAppsButton();
    void PromotionButton();
    void visitFacebook();
    void visitYoutube();
    void visitTwitter();
    void visitGooglePlus();

    // The settings dialog: quality buttons 1 (low), 2 (medium), 3 (high), and the two sliders'
    // change handlers, which reach whichever audio manager is alive (the scene's own copy
    // destroys itself when one came from an earlier scene).
    void changeQuality_Settings(int32_t temp);
    void effectsVolumeChanged();
    void musicVolumeChanged();

    // Vehicle browser (vehicle_browser.cpp).
    void carSelection(bool temp);
    void nextCar();
    void previousCar();
    int32_t DecidePrice(int32_t index);
    void buyingCar();
    void GameStart();

    engine::Routine loadingScreen();

  private:
    void open_link(const std::string& url);
    void show_coins();
    void show_car(int32_t index, bool shown);
    void show_stats_only(int32_t index);
    void show_ownership();

    MenuLinks links_;  // the four fixed addresses, read at creation
};

}  // namespace curbside
