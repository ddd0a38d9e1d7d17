// The gameplay controller's steps.
// Needs: the scene's references (dialogs, button groups, level roots, the timer, the counter
// label, the driver's material), the store, the audio manager when one is alive, and the ad
// and analytics facades.
// Gives: the creation of a level, the loading screen and objective flow, the controls, the
// parking indicator, pause, resume, restart and the way home (the level results are in
// gameplay_script_handler_results.cpp).
// How: each operation follows the steps of its behaviour in order. The two waits are routines
// on the controller's object, so a scene load that destroys it also ends them.

#include "gameplay/gameplay_script_handler.hpp"

#include <array>
#include <string_view>

#include "core/activation.hpp"
#include "core/custom_analytics.hpp"
#include "core/game_constants.hpp"
#include "core/game_scenes.hpp"
#include "core/sound_manager_script.hpp"
#include "core/tuvo_ads_manager.hpp"
#include "engine/log.hpp"
#include "engine/object.hpp"
#include "engine/reflection.hpp"
#include "engine/runtime.hpp"
#include "engine/scene_manager.hpp"
#include "engine/store.hpp"
#include "gameplay/time_script.hpp"

namespace curbside {

namespace {

constexpr float kPlayingTimeScale = 1.0f;
constexpr float kPausedTimeScale = 0.0001f;  // not 0: routines still creep on
constexpr float kLoadingScreenSeconds = 2.0f;
constexpr float kControlsDelaySeconds = 1.0f;
constexpr float kLevelSeconds = 300.0f;

// Objective texts of levels 1 to 10, as the objective dialog shows them.
constexpr std::array<std::string_view, 10> kObjectives = {
    "Deliver the Pizza On time",
    "Time to transport a few VIP's. Let's finish this task in no time",
    "Pick up and Deliver the Pizza in Given time.",
    "Let's enjoy the Pizza Delivery on Time",
    "Time to transport a few VIP's adn Deliver Pizza",
    "Pick up and Deliver the Pizza in Given time to the Customers",
    "Time to transport a few Customers. Let's finish this task in no time",
    "Pick up and Deliver the Pizza in Given time to the Customers",
    "Time for royal drive! Ride the customer on your Cart",
    "A grand Golf Cart driving experience! Let's enjoy the while your ride the Customers",
};

void show_top_banner() {
    TuvoAdsManager::ShowBannerAd(BannerSize::SmartBanner, BannerPosition::Top);
}

void show_rect_banner() {
    TuvoAdsManager::ShowRectBanner(BannerSize::MediumRectangle, BannerPosition::BottomRight);
}

void click_sound() {
    if (SoundManager_Script* sound = SoundManager_Script::alive()) sound->buttonClickSound();
}

void set_time_scale(float scale) {
    engine::game_clock().set_time_scale(scale);
}

}  // namespace

// awake points gsh at the newest controller, while _instance keeps the earlier one until that
// reference reads empty.
engine::ComponentRef<Gameplay_Script_Handler> Gameplay_Script_Handler::gsh;
engine::ComponentRef<Gameplay_Script_Handler> Gameplay_Script_Handler::_instance;
// Written by pause_game_play and read by resume_game_play. Being static, it keeps its last value
// across scene loads.
bool Gameplay_Script_Handler::isCarControls = false;

// Walks from the dialog to its child 0, then to that object's child 1, and takes the Text there. A
// missing step gives nullptr, on which the callers here leave the text alone but still show the
// dialog.
engine::Text* Gameplay_Script_Handler::objective_label() const {
    engine::Object* dialog = objective_dailoug.get();
    engine::Object* panel = dialog ? dialog->child(0) : nullptr;
    engine::Object* label = panel ? panel->child(1) : nullptr;
    return label ? label->get_component<engine::Text>() : nullptr;
}

// --- creation --------------------------------------------------------------------------------

void Gameplay_Script_Handler::awake() {
    engine::Store& store = engine::store();
    set_active(enviroment, true);
    store.set_int("Coming_From_OtherScene", 1);

    gsh = ref<Gameplay_Script_Handler>();
    // Zeroed before the label is written, so a level for 4 customers opens with "0 / 4".
    GameConstants::pick_count = 0;
    set_counter_label();
    if (!_instance) _instance = ref<Gameplay_Script_Handler>();

    if (SoundManager_Script* sound = SoundManager_Script::alive())
        sound->playMusic_Sound(sound->gpSound);

    selectedLevel_Prefs = store.get_int(GameConstants::selectedPref, 1);
    // Has to be back to normal before the loading routine waits: at the pause scale of 0.0001 its
    // 2 seconds of game time would last 20 000 real seconds.
    set_time_scale(kPlayingTimeScale);
    store.set_int("ChartBoastPart", 1);
    engine::log("Selected" + std::to_string(selectedLevel_Prefs));

    // The root is chosen by the stored number read afresh (absent 0), the size test by the
    // controller's own copy (absent 1).
    if (static_cast<int64_t>(totalLevels.size()) >= selectedLevel_Prefs) {
        const int32_t level = store.get_int(GameConstants::selectedPref, 0);
        // The number indexes the list directly, with nothing subtracted: level 3 activates
        // totalLevels[3]. The outer test lets a level equal to the list's size through, so this
        // one keeps the index inside: with 10 roots, level 10 activates none.
        if (level >= 0 && static_cast<size_t>(level) < totalLevels.size())
            set_active(totalLevels[level], true);
    }

    start_routine(loadScreenDisplay());
    dress_driver();
}

void Gameplay_Script_Handler::set_counter_label() {
    show_customer_count(remaining.get());
}

void Gameplay_Script_Handler::show_customer_count(engine::Object* label) const {
    // Customer counts are stored from level 1 on, so level 3 reads customer_arr[2]. An absent
    // setting gives -1 and leaves the label as it is. The 64-bit type keeps the subtraction from
    // overflowing at the lowest stored number.
    const int64_t index = int64_t{engine::store().get_int(GameConstants::selectedPref, 0)} - 1;
    if (index < 0 || static_cast<uint64_t>(index) >= customer_arr.size()) return;
    engine::Text* text = label ? label->get_component<engine::Text>() : nullptr;
    if (!text) return;
    text->text =
        std::to_string(GameConstants::pick_count) + " / " + std::to_string(customer_arr[index]);
}

void Gameplay_Script_Handler::dress_driver() {
    const int32_t character = engine::store().get_int("selectedCharacter", 0);
    // Characters 0 to 2 are accepted, and only as far as the texture list reaches; otherwise the
    // material keeps what it has.
    if (character < 0 || character > 2 || !Driver_mat) return;
    if (static_cast<size_t>(character) >= driver_textures.size()) return;
    const auto& texture = driver_textures[character];
    // Both slots get the same texture; setting one alone would leave the other with whatever it
    // held before.
    Driver_mat->set_texture("_MainTex", texture);
    Driver_mat->set_texture("_DetailAlbedoMap", texture);
}

// First link of the opening sequence: the loading screen, then the objective dialog, whose
// confirmation in Ok_dailoug_pressed starts the countdown and, a second later, brings the
// controls.
engine::Routine Gameplay_Script_Handler::loadScreenDisplay() {
    set_active(loadingScreenObject, true);
    co_await engine::wait_seconds(kLoadingScreenSeconds);
    set_active(loadingScreenObject, false);
    display_objective_dailoug();
}

// --- objectives ------------------------------------------------------------------------------

void Gameplay_Script_Handler::display_objective_dailoug() {
    set_active(objective_dailoug, true);
    // Levels count from 1 and the array from 0, so level 10 takes kObjectives[9]. For a level
    // outside 1 to 10 the dialog opens with the text the label already holds.
    if (selectedLevel_Prefs >= 1 && selectedLevel_Prefs <= static_cast<int32_t>(kObjectives.size()))
        if (engine::Text* label = objective_label())
            label->text = std::string(kObjectives[selectedLevel_Prefs - 1]);
    // The banner gives way to the rectangle while the dialog is up; Ok_dailoug_pressed swaps them
    // back.
    TuvoAdsManager::HideBannerAd();
    show_rect_banner();
}

// Reuses the objective dialog, so confirming it goes through Ok_dailoug_pressed again, with the
// countdown back at 300 seconds and another delayed switch of the controls.
void Gameplay_Script_Handler::showSecondaryObjective(std::string txt) {
    if (engine::Text* label = objective_label()) label->text = std::move(txt);
    set_active(objective_dailoug, true);
    TuvoAdsManager::HideBannerAd();
    show_rect_banner();
}

void Gameplay_Script_Handler::SecondaryObjectiveOff() {
    // A separate reference from objective_dailoug, the one showSecondaryObjective opens; hiding
    // this does not close that dialog.
    set_active(SecDropObjective, false);
}

void Gameplay_Script_Handler::Ok_dailoug_pressed() {
    TuvoAdsManager::HideLargeBanner();
    show_top_banner();
    set_active(objective_dailoug, false);
    // The search answers active objects only, so the result depends on what is active at this
    // moment. golf_cart is overwritten in either case and becomes empty when nothing active
    // carries the tag.
    engine::Object* player = engine::world().find_with_tag("Player");
    golf_cart = player ? player->ref() : engine::ObjectRef();

    // The first activation starts the countdown; a later confirmation, after a secondary
    // objective, gives the full time again.
    set_active(timer, true);
    // A negative value means the run has not begun. Later confirmations refill the countdown but
    // keep this first start, so time measured from it covers the whole run.
    if (run_started < 0) run_started = static_cast<float>(engine::game_clock().time());
    if (engine::Object* t = timer.get())
        if (TimeScript* countdown = t->get_component<TimeScript>())
            countdown->TimerVal = kLevelSeconds;

    click_sound();
    start_routine(disable_game_play_buttons_on_start(kControlsDelaySeconds));
}

// In spite of the name, what goes off after the wait is the joystick, and the three button groups
// come on. The wait counts scaled time, so a pause during it practically holds it still.
engine::Routine Gameplay_Script_Handler::disable_game_play_buttons_on_start(float disable_time) {
    co_await engine::wait_seconds(disable_time);
    set_active(joystick, false);
    show_all_game_play_buttons();
}

// --- controls and the parking indicator ------------------------------------------------------

void Gameplay_Script_Handler::hide_all_game_play_buttons() {
    // gp_1 is left as it is, so this is not the exact reverse of show_all_game_play_buttons, which
    // turns on all three.
    set_active(gp_2, false);
    set_active(gp_3, false);
}

void Gameplay_Script_Handler::show_all_game_play_buttons() {
    set_active(gp_1, true);
    set_active(gp_2, true);
    set_active(gp_3, true);
}

void Gameplay_Script_Handler::UpdateParking(bool inCollider, float amount) {
    engine::Image* image = parkingImage.get();
    if (!image) return;
    engine::Object& indicator = image->object();
    if (inCollider) {
        // The state is compared first, so repeated calls with the same inCollider change only the
        // fill and do not activate the object again.
        if (!indicator.active_self()) indicator.set_active(true);
        image->fill_amount = amount;
    } else {
        if (indicator.active_self()) indicator.set_active(false);
        // Emptied on leaving, so the indicator does not come back later with an old fill.
        image->fill_amount = 0;
    }
}

// --- per frame, pause and the ways out -------------------------------------------------------

void Gameplay_Script_Handler::update() {
    // Escape only pauses and does not toggle: pressed during a pause, it runs the pause steps
    // again.
    if (engine::input().key_down(engine::Key::Escape)) pause_game_play();
    if (engine::input().key_down(engine::Key::R)) restart_game_play();  // the restart key
    // The two test flags are registered fields, so they can be set from outside the code. Each is
    // cleared before its call, so one setting opens the dialog once.
    if (level_complete_test) {
        level_complete_test = false;
        level_complete_dailoug();
    }
    if (level_fail_test) {
        level_fail_test = false;
        level_fail_dailoug();
    }
}

void Gameplay_Script_Handler::pause_game_play() {
    if (SoundManager_Script* sound = SoundManager_Script::alive()) {
        sound->buttonClickSound();
        sound->gp_Sound_Stop();
    }
    TuvoAdsManager::ShowInterstitialAd();
    show_rect_banner();
    TuvoAdsManager::HideBannerAd();
    // The level is part of the event's name: level 3 logs "User_LevelPause_3".
    CustomAnalytics::logDesignEvent("User_LevelPause_" + std::to_string(selectedLevel_Prefs));

    // Must be read before the groups are hidden below, since that switches gp_3 off. The joystick
    // wins if both are showing. On a second pause under car controls neither is active any more,
    // so neither branch runs and the earlier true survives for the resume.
    if (active_in_hierarchy(joystick)) {
        isCarControls = false;
        engine::log("a");
    } else if (active_in_hierarchy(gp_3)) {
        isCarControls = true;
        engine::log("b");
    }
    hide_all_game_play_buttons();
    set_time_scale(kPausedTimeScale);
    set_active(pause_dailoug, true);
}

void Gameplay_Script_Handler::resume_game_play() {
    if (SoundManager_Script* sound = SoundManager_Script::alive()) {
        sound->buttonClickSound();
        sound->gp_Sound_Resume();
    }
    // Turns on gp_3 too, so the choice between gp_3 and the joystick has to come after it. With
    // isCarControls true the result is gp_3 on and the joystick off; with false it is the other
    // way round, and gp_1 and gp_2 are on in both cases.
    show_all_game_play_buttons();
    set_time_scale(kPlayingTimeScale);
    set_active(pause_dailoug, false);
    set_active(gp_3, isCarControls);
    set_active(joystick, !isCarControls);
    TuvoAdsManager::HideLargeBanner();
    show_top_banner();
}

void Gameplay_Script_Handler::restart_game_play() {
    click_sound();
    // The restart key also works during a pause, so the clock may still be at the pause scale
    // here.
    set_time_scale(kPlayingTimeScale);
    TuvoAdsManager::HideLargeBanner();
    show_top_banner();
    engine::SceneManager& scenes = engine::runtime().scenes();
    // Loads the active scene over again. The stored level number is not touched, so the new
    // controller's awake picks the same level.
    scenes.load(scenes.active_index());
}

void Gameplay_Script_Handler::home() {
    click_sound();
    // The time scale belongs to the game clock and not to the scene, so without this the menu
    // would be entered at the pause scale.
    set_time_scale(kPlayingTimeScale);
    TuvoAdsManager::HideLargeBanner();
    show_top_banner();
    engine::runtime().scenes().load(GameScenes::kMenu);
}

// The strings are the names by which content and bindings reach the members, so changing one
// breaks whatever refers to it, even if the C++ name stays.
static const engine::Register<Gameplay_Script_Handler> registration(
    "Gameplay_Script_Handler", [](auto& t) {
        using G = Gameplay_Script_Handler;
        t.field("objective_dailoug", &G::objective_dailoug);
        t.field("gp_1", &G::gp_1);
        t.field("gp_2", &G::gp_2);
        t.field("gp_3", &G::gp_3);
        t.field("joystick", &G::joystick);
        t.field("loadingScreenObject", &G::loadingScreenObject);
        t.field("pause_dailoug", &G::pause_dailoug);
        t.field("level_fail", &G::level_fail);
        t.field("level_complete", &G::level_complete);
        t.field("rate_us_dialoug", &G::rate_us_dialoug);
        t.field("SecDropObjective", &G::SecDropObjective);
        t.field("totalLevels", &G::totalLevels);
        t.field("parkingImage", &G::parkingImage);
        t.field("enviroment", &G::enviroment);
        t.field("driver_textures", &G::driver_textures);
        t.field("Driver_mat", &G::Driver_mat);
        t.field("timer", &G::timer);
        t.field("remaining", &G::remaining);
        t.field("rateUsLink", &G::rateUsLink);
        t.field("golf_cart", &G::golf_cart);
        t.field("customer_arr", &G::customer_arr);
        // From here to the test flags come values the code itself writes during a run.
        // World::instantiate copies fields through reflection, so a copied controller would take
        // them over as well.
        t.field("selectedLevel_Prefs", &G::selectedLevel_Prefs);
        t.field("level_complete_or_fail_event", &G::level_complete_or_fail_event);
        t.field("run_started", &G::run_started);
        t.field("run_seconds", &G::run_seconds);
        t.field("new_best", &G::new_best);
        t.field("level_complete_test", &G::level_complete_test);
        t.field("level_fail_test", &G::level_fail_test);
        t.static_member("gsh", &G::gsh);
        t.static_member("_instance", &G::_instance);
        t.static_member("isCarControls", &G::isCarControls);
        // call_from_json looks up a binding's "op" among these names. It accepts operations with
        // no parameter or one, so UpdateParking, which takes two, can be called from code but not
        // bound to a button in content.
        t.op("display_objective_dailoug", &G::display_objective_dailoug);
        t.op("Ok_dailoug_pressed", &G::Ok_dailoug_pressed);
        t.op("showSecondaryObjective", &G::showSecondaryObjective);
        t.op("SecondaryObjectiveOff", &G::SecondaryObjectiveOff);
        t.op("hide_all_game_play_buttons", &G::hide_all_game_play_buttons);
        t.op("show_all_game_play_buttons", &G::show_all_game_play_buttons);
        t.op("UpdateParking", &G::UpdateParking);
        t.op("pause_game_play", &G::pause_game_play);
        t.op("resume_game_play", &G::resume_game_play);
        t.op("restart_game_play", &G::restart_game_play);
        t.op("home", &G::home);
        t.op("level_complete_dailoug", &G::level_complete_dailoug);
        t.op("level_fail_dailoug", &G::level_fail_dailoug);
        t.op("showAds", &G::showAds);
        t.op("rateUSButton", &G::rateUSButton);
        t.op("not_now_rate", &G::not_now_rate);
        t.op("next_button_pressed", &G::next_button_pressed);
    });

}  // namespace curbside
