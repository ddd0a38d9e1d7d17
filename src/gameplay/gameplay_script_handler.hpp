#pragma once
// The controller of one level in the gameplay scene (build index 2); exactly one per scene.
// At creation it activates the stored level's root, prepares the customer counter, the
// driver's looks and the gameplay music, and shows the loading screen for 2 s, then the
// level's objective dialog. Confirming the objective starts the countdown and brings up the
// driving controls 1 s later. It drives the parking indicator, shows further objectives
// between mission stages, and pauses (time scale 0.0001, also on the back key), resumes,
// restarts and goes home. Other gameplay components reach it through `gsh` and `_instance`.
//
// The objective dialog's label is the Text on child 1 of its child 0. Waits count scaled game
// time, so they practically stop while the game is paused.
//
// A level ends once: the first of level_complete_dailoug (the last drop-off, or the rate
// button) and level_fail_dailoug (the countdown at zero, a fail or fall zone) decides it, and
// every later call of either does nothing. Success pays 2000 coins and unlocks the next level
// when the finished one was the highest unlocked; failure freezes the level (time scale 1e-7).
// The complete dialog's count-up label is the LetterTyping on child 1 of child 1 of its
// child 0.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/asset.hpp"
#include "engine/component.hpp"
#include "engine/widgets.hpp"

namespace curbside {

class Gameplay_Script_Handler : public engine::Component {
  public:
    // Set in the scene.
    engine::ObjectRef objective_dailoug;
    engine::ObjectRef gp_1, gp_2, gp_3;  // button groups; gp_3 is the steering-button set
    engine::ObjectRef joystick;
    engine::ObjectRef loadingScreenObject;
    engine::ObjectRef pause_dailoug;
    engine::ObjectRef level_fail, level_complete, rate_us_dialoug;
    engine::ObjectRef SecDropObjective;
    std::vector<engine::ObjectRef> totalLevels;  // level roots by level number; 0: none stored
    engine::ComponentRef<engine::Image> parkingImage;
    engine::ObjectRef enviroment;
    std::vector<std::shared_ptr<engine::Texture>> driver_textures;  // entries 0 to 2 are used
    std::shared_ptr<engine::Material> Driver_mat;
    engine::ObjectRef timer;      // carries the countdown (TimeScript)
    engine::ObjectRef remaining;  // the customer counter label (a Text)
    // The store page the rate button opens: another of the maker's games, a content setting.
    std::string rateUsLink;
    // Customers per level, by level number minus 1; the scene may hold other values.
    std::vector<int32_t> customer_arr{1, 2, 1, 2, 2, 2, 2, 2, 2, 2};

    // Run-time state.
    engine::ObjectRef golf_cart;      // the active "Player" at the last confirmation
    int32_t selectedLevel_Prefs = 0;  // stored "Selected_level" (absent 1), taken at creation
    bool level_complete_or_fail_event = false;  // set by the first level result
    // Game time of the first confirmation of the objective (-1 before it): a run's time counts
    // from it to the completion, and is kept as the level's best time when it beats it.
    float run_started = -1;
    float run_seconds = 0;  // the completed run's time, game seconds; 0 before a completion
    bool new_best = false;  // the completed run beat the stored best (or there was none)
    bool level_complete_test = false;  // test switches, polled each frame
    bool level_fail_test = false;

    // The most recently created controller.
    static engine::ComponentRef<Gameplay_Script_Handler> gsh;
    // The controller of the running scene: set at creation when it holds no live one.
    static engine::ComponentRef<Gameplay_Script_Handler> _instance;
    // The control set on screen when the game was last paused: true for gp_3, false for the
    // joystick. Kept across scene loads for the whole run.
    static bool isCarControls;

    void awake() override;
    void update() override;

    void display_objective_dailoug();
    void Ok_dailoug_pressed();
    void showSecondaryObjective(std::string txt);
    void SecondaryObjectiveOff();
    void hide_all_game_play_buttons();  // gp_2 and gp_3; gp_1 and the joystick stay
    void show_all_game_play_buttons();  // gp_1, gp_2 and gp_3; never the joystick
    // Shows the parking indicator filled to `amount` (0 to 1) while in a zone; hides it and
    // empties it outside.
    void UpdateParking(bool inCollider, float amount);
    void pause_game_play();
    void resume_game_play();
    void restart_game_play();
    void home();

    // The level results (gameplay_script_handler_results.cpp).
    void level_complete_dailoug();
    void level_fail_dailoug();
    void showAds();  // interstitial, the rectangle banner, the top banner hidden
    void rateUSButton();
    void not_now_rate();
    void next_button_pressed();

    engine::Routine loadScreenDisplay();
    engine::Routine disable_game_play_buttons_on_start(float disable_time);

    // "<pick-ups so far> / <customers of the stored level>" on the label's Text; nothing when
    // the label has no Text or the stored level is not one of customer_arr's.
    void show_customer_count(engine::Object* label) const;

  private:
    engine::Text* objective_label() const;
    void set_counter_label();
    void dress_driver();
};

}  // namespace curbside
