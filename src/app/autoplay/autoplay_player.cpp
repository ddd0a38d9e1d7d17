// Playing the game between frames.
// Needs: the running game, the city's road graph, the levels to play.
// Gives: button presses and vehicle inputs, one report per level played.
// How: each step first looks for a dialog that is up - in the menu the consent, bonus and
// information dialogs, then the driver showroom, the vehicle browser, the level selection and
// the main menu; in a level the result dialogs, rating prompts, pause and objective dialogs -
// and presses its button once it has been up for a player's reaction time. With no dialog up
// in a level it drives: the target is the nearest active zone not yet reached; the route is
// planned on the roads when the target changes (or the car has strayed) and kept to the right
// lane; traffic and pedestrians are read from the scene every two seconds of game time and
// followed every frame. Sighted, it reads instead the HUD's arrow, its distance text and the
// parking indicator, and the car's own speedometer and gear, and nothing else of the level.
// Collisions are hard knocks (the speed falling faster than the brakes can make it) and touches of
// a traffic body, each counted once however long it lasts; seconds stuck are timed from the
// pedals of the frame just run against the speed it left (StuckMeter).

#include "app/autoplay/autoplay_player.hpp"

#include <cmath>
#include <cstdlib>

#include <glm/geometric.hpp>

#include "ads/ads_service.hpp"
#include "app/scenario/scenario_refs.hpp"
#include "core/game_scenes.hpp"
#include "engine/object.hpp"
#include "engine/rigidbody.hpp"
#include "engine/runtime.hpp"
#include "engine/scene_manager.hpp"
#include "engine/store.hpp"
#include "engine/transform.hpp"
#include "engine/ui.hpp"
#include "engine/ui_layout.hpp"
#include "engine/widgets.hpp"
#include "gameplay/gameplay_script_handler.hpp"
#include "gameplay/pick_drop_trigger.hpp"
#include "gameplay/time_script.hpp"
#include "gameplay/traffic_ai.hpp"
#include "platform/hud_guide.hpp"
#include "platform/vehicle_controller.hpp"

namespace app {

namespace {

// Real seconds a player looks at a dialog before pressing its button.
constexpr double kReaction = 0.4;

bool shown(engine::Object* o) {
    return o && o->active_in_hierarchy();
}

glm::vec2 flat(glm::vec3 v) {
    return {v.x, v.z};
}

Handling handling_of(const engine::VehicleController& vc) {
    Handling h;
    h.max_speed = vc.max_speed;
    h.acceleration = vc.acceleration;
    h.brake_deceleration = vc.brake_deceleration;
    h.coast_deceleration = vc.coast_deceleration;
    h.steering = vc.steering();
    return h;
}

}  // namespace

AutoPlayer::AutoPlayer(curbside::RoadGraph roads, std::vector<int> levels)
    : roads_(std::move(roads)), levels_(std::move(levels)) {
    if (levels_.empty()) done_ = true;
}

AutoPlayer AutoPlayer::sighted(std::vector<int> levels) {
    AutoPlayer player(curbside::RoadGraph(), std::move(levels));
    player.by_arrow_ = true;
    return player;
}

scenario::Target AutoPlayer::resolve(std::string_view ref) {
    // A path of names (children by index included) names the same object while the trees keep
    // their shape, however objects are shown or hidden; a tag or a component type while the
    // trees stay as they were (the first active one is preferred); a field or a filter reads
    // values, which neither revision follows, and is never kept.
    const engine::World& world = engine::Runtime::current()->world();
    auto kept = resolved_.find(ref);
    if (kept != resolved_.end()) {
        const auto& [by_shape, revision, target] = kept->second;
        if (revision == (by_shape ? world.shape_revision() : world.revision())) return target;
    }
    scenario::Target target;
    try {
        target = scenario::resolve_ref(std::string(ref));
    } catch (const scenario::BadReference&) {
        target = {};
    }
    const bool path = ref.starts_with('/');
    const KeptRef entry{path, path ? world.shape_revision() : world.revision(), target};
    if (kept != resolved_.end())
        kept->second = entry;
    else if (ref.find_first_of(".{") == std::string_view::npos)
        resolved_.emplace(std::string(ref), entry);
    return target;
}

engine::Object* AutoPlayer::find(std::string_view path) {
    return resolve(path).as_object();
}

bool AutoPlayer::answer(const std::string& dialog, const std::string& button, double now) {
    engine::Object* d = find(dialog);
    if (!shown(d)) return false;
    // A tap reaches only the dialog in front; one waiting behind it is answered after it.
    if (through_input)
        if (engine::Object* front = engine::runtime().ui().shown_dialog(); front && front != d)
            return false;
    if (seen_dialog_ != dialog) {
        seen_dialog_ = dialog;
        seen_since_ = now;
        return true;
    }
    if (now - seen_since_ < kReaction) return true;
    engine::Object* b = find(button);
    auto* widget = b ? b->get_component<engine::Button>() : nullptr;
    if (widget && shown(b) && widget->interactable) {
        if (through_input) {
            // A tap at the button's centre, through the hit testing as a player's goes.
            auto rect = engine::runtime().ui().rect_of(*b);
            if (!rect) return true;
            tap_at_ = engine::centre_of(*rect);
            engine::input().queue_pointer(tap_at_, true);
            release_pointer_ = true;
        } else {
            widget->press();
        }
        seen_dialog_.clear();  // the next dialog, or this one again, gets a fresh look
    }
    return true;
}

void AutoPlayer::set_controls(engine::VehicleController& vc, float throttle, float steer,
                              float brake) {
    if (!through_input) {
        vc.throttle = throttle, vc.steer = steer, vc.brake = brake;
        return;
    }
    // A pad's stick and triggers, in the 32767 steps of their travel that a pad reports; a
    // negative throttle is the brake pedal.
    auto travel = [](float v) {
        return static_cast<float>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767)) / 32767.0f;
    };
    engine::Input& in = engine::input();
    in.queue_pad_axis(engine::PadAxis::Steer, travel(steer));
    in.queue_pad_axis(engine::PadAxis::Throttle, travel(std::max(throttle, 0.0f)));
    in.queue_pad_axis(engine::PadAxis::Brake, travel(std::max({brake, -throttle, 0.0f})));
}

bool AutoPlayer::close_ad(double now) {
    curbside::AdsService* ads = curbside::AdsService::find();
    if (!ads || !ads->sdk().fullscreen_on_screen()) return false;
    if (seen_dialog_ != "ad") {
        seen_dialog_ = "ad";
        seen_since_ = now;
    } else if (now - seen_since_ >= kReaction) {
        // The user closes it, as the window's close box does.
        if (on_command) on_command("ad close");
        ads->sdk().close_fullscreen();
        seen_dialog_.clear();
    }
    return true;
}

void AutoPlayer::step(engine::Runtime& rt) {
    if (done_) return;
    if (release_pointer_) {
        rt.input().queue_pointer(tap_at_, false);
        release_pointer_ = false;
        return;  // the press and its release each take a frame, as a tap does
    }
    if ((through_input || closes_ads) && close_ad(rt.clock().real_time())) return;
    if (curbside::Gameplay_Script_Handler::_instance.get())
        in_level(rt);
    else if (rt.scenes().active_name() == curbside::GameScenes::kMenuName)
        in_menu(rt);
}

void AutoPlayer::in_menu(engine::Runtime& rt) {
    double now = rt.clock().real_time();
    if (playing_) {
        // Back in the menu without a result: the level was left.
        finish_level(false, 0, "left the level");
        if (done_) return;
    }
    static const std::vector<std::pair<std::string, std::string>> dialogs = {
        {"/Canvas/ConsentDialog", "/Canvas/ConsentDialog/AcceptButton"},
        {"/Canvas/WelcomeBonus", "/Canvas/WelcomeBonus/ClaimButton"},
        {"/Canvas/DailyBonusPanel", "/Canvas/DailyBonusPanel/CloseButton"},
        {"/Canvas/Objective", "/Canvas/Objective/CloseButton"},
        {"/Canvas/AboutDialog", "/Canvas/AboutDialog/CloseButton"},
        {"/Canvas/SettingsDialog", "/Canvas/SettingsDialog/CloseButton"},
        {"/CharacterSelection/CanvasSelector", "/CharacterSelection/CanvasSelector/SelectButton"},
        {"/Canvas/CarSelection", "/Canvas/CarSelection/StartButton"},
    };
    for (auto& [dialog, button] : dialogs)
        if (answer(dialog, button, now)) return;
    int level = levels_[next_level_];
    std::string level_button = "Menus_Script_Handler.level[" + std::to_string(level - 1) + "]";
    if (shown(find("/Canvas/LevelSelection"))) {
        engine::Object* b = find(level_button);
        auto* widget = b ? b->get_component<engine::Button>() : nullptr;
        if (!widget) {
            reports_.push_back({level, false, 0, 0, 0, "no such level in the menu"});
            done_ = true;
        } else if (!widget->interactable) {
            reports_.push_back({level, false, 0, 0, 0, "locked"});
            done_ = true;
        } else {
            answer("/Canvas/LevelSelection", level_button, now);
        }
        return;
    }
    answer("/Canvas/MainMenu", "/Canvas/MainMenu/PlayButton", now);
}

void AutoPlayer::finish_level(bool passed, double time_left, std::string note) {
    LevelReport r;
    r.level = levels_[next_level_];
    r.passed = passed;
    r.seconds = confirmed_ ? engine::game_clock().time() - started_ : 0;
    r.time_left = time_left;
    r.collisions = collisions_;
    r.note = std::move(note);
    r.stuck = stuck_.seconds();
    if (passed)
        if (curbside::Gameplay_Script_Handler* controller =
                curbside::Gameplay_Script_Handler::gsh.get())
            r.game_time = controller->run_seconds;
    reports_.push_back(r);
    playing_ = false;
    ++next_level_;
    if (!passed || next_level_ >= levels_.size()) done_ = true;
}

void AutoPlayer::in_level(engine::Runtime& rt) {
    double now = rt.clock().real_time();
    double game_now = rt.clock().time();
    int level = rt.store().get_int("Selected_level", 0);
    if (!playing_) {
        if (result_seen_) {
            // Still the finished level's scene (the next button loads at the end of a frame).
            if (shown(find("/Canvas/LevelComplete"))) {
                answer("/Canvas/LevelComplete", "/Canvas/LevelComplete/Panel/NextButton", now);
                return;
            }
            result_seen_ = false;
        }
        if (level != levels_[next_level_]) {
            reports_.push_back({levels_[next_level_], false, 0, 0, 0,
                                "the game started level " + std::to_string(level)});
            done_ = true;
            return;
        }
        playing_ = true;
        confirmed_ = false;
        entered_ = game_now;
        collisions_ = 0;
        knocked_ = false;
        stuck_ = StuckMeter();
        sighted_pilot_.reset();
        zone_.reset();
        last_speed_ = -1;
        traffic_.clear();
        traffic_seen_ = -1;
        traffic_known_ = false;
    }

    curbside::TimeScript* timer = countdown(rt);
    float time_left = timer ? timer->TimerVal : 0;
    if (shown(find("/Canvas/LevelFail"))) {
        finish_level(false, time_left, "failed");
        return;
    }
    if (shown(find("/Canvas/LevelComplete"))) {
        finish_level(true, time_left, "");
        result_seen_ = !done_;
        return;
    }
    if (game_now - entered_ > give_up_after) {
        finish_level(false, time_left,
                     "no result after " + std::to_string(int(give_up_after)) + " s");
        return;
    }
    static const std::vector<std::pair<std::string, std::string>> dialogs = {
        {"/Canvas/StarRating", "/Canvas/StarRating/RateUsBox/NotNowButton"},
        {"/Canvas/RateUsDialog", "/Canvas/RateUsDialog/Panel/NotNowButton"},
        {"/Canvas/PauseDialog", "/Canvas/PauseDialog/Panel/ResumeButton"},
        {"/Canvas/SecDropObjective", "/Canvas/SecDropObjective/CloseButton"},
    };
    for (auto& [dialog, button] : dialogs)
        if (answer(dialog, button, now)) return;
    if (shown(find("/Canvas/ObjectiveDialog"))) {
        bool was = !seen_dialog_.empty();
        answer("/Canvas/ObjectiveDialog", "/Canvas/ObjectiveDialog/OkButton", now);
        if (was && seen_dialog_.empty() && !confirmed_) {
            confirmed_ = true;
            started_ = game_now;
        }
        last_speed_ = -1;  // no knocks counted across the pause
        // Stand still while the dialog is up.
        if (engine::Object* root = engine::player_vehicle_root())
            if (auto* vc = root->get_component<engine::VehicleController>())
                set_controls(*vc, 0, 0, std::abs(vc->speed) > 0.01f ? 1.0f : 0.0f);
        return;
    }
    seen_dialog_.clear();
    if (confirmed_) drive(rt);
}

curbside::TimeScript* AutoPlayer::countdown(engine::Runtime& rt) {
    // As the reference "TimeScript" reads it: the first on an active object, else the first,
    // of those not marked for destruction.
    engine::Component* first = nullptr;
    for (engine::Component* c : rt.world().components_of<curbside::TimeScript>()) {
        if (c->object().destroy_pending()) continue;
        if (c->object().active_in_hierarchy()) return static_cast<curbside::TimeScript*>(c);
        if (!first) first = c;
    }
    return static_cast<curbside::TimeScript*>(first);
}

void AutoPlayer::collect_traffic(engine::Runtime& rt) {
    // The same trees hold the same traffic.
    const uint64_t revision = rt.world().shape_revision();
    if (traffic_known_ && revision == traffic_revision_) return;
    traffic_revision_ = revision;
    traffic_known_ = true;
    traffic_.clear();
    rt.world().for_each_object([&](engine::Object& o) {
        auto* t = o.get_component<curbside::TrafficYielding>();
        if (!t) return;
        float radius = dynamic_cast<curbside::TrafficAIcar*>(t) ? 2.0f : 0.5f;
        traffic_.emplace_back(o.ref(), radius);
    });
}

void AutoPlayer::drive(engine::Runtime& rt) {
    double game_now = rt.clock().time();
    engine::Object* root = engine::player_vehicle_root();
    auto* vc = root ? root->get_component<engine::VehicleController>() : nullptr;
    auto* rb = root ? root->get_component<engine::Rigidbody>() : nullptr;
    if (!vc || !rb) return;

    CarState car;
    car.position = flat(root->transform().position());
    glm::vec3 f = root->transform().forward();
    car.heading = glm::length(flat(f)) > 1e-4f ? glm::normalize(flat(f)) : glm::vec2(0, 1);
    car.speed = glm::dot(flat(rb->velocity()), car.heading);

    // Knocks: the speed falling faster than the brakes can make it.
    float dt = static_cast<float>(rt.clock().delta_time());
    float speed = glm::length(flat(rb->velocity()));
    bool knock = last_speed_ >= 0 && last_speed_ - speed > vc->brake_deceleration * dt + 1.5f;
    last_speed_ = speed;
    // Stuck: the inputs of the frame just run against the speed it left.
    const float pull = vc->reversing ? std::max(vc->brake, -vc->throttle) : vc->throttle;
    stuck_.add(pull > 0, vc->speed, dt);

    if (traffic_seen_ < 0 || game_now - traffic_seen_ > 2) {
        collect_traffic(rt);
        traffic_seen_ = game_now;
    }
    std::vector<Obstacle> obstacles;
    Footprint ours{car.position, car.heading, {0.9f, 1.8f}};
    for (auto& [ref, radius] : traffic_) {
        engine::Object* o = ref.get();
        if (!o || !o->active_in_hierarchy()) continue;
        glm::vec2 at = flat(o->transform().position());
        obstacles.push_back({at, radius});
        glm::vec3 of = o->transform().forward();
        glm::vec2 heading =
            glm::length(flat(of)) > 1e-4f ? glm::normalize(flat(of)) : glm::vec2(0, 1);
        // Traffic cars are 2 by 4 units, pedestrians 1 by 1.
        Footprint body{at, heading, radius > 1 ? glm::vec2(1, 2) : glm::vec2(0.5f, 0.5f)};
        if (overlap(ours, body)) knock = true;
    }
    if (knock && !knocked_) ++collisions_;
    knocked_ = knock;

    if (by_arrow_)
        drive_by_arrow(*vc, dt);
    else
        drive_by_route(rt, *vc, car, obstacles, dt);
}

void AutoPlayer::drive_by_arrow(engine::VehicleController& vc, float dt) {
    // Only what is on the screen and in the seat: the arrow as the chase view draws it, the
    // figure under it, the parking indicator, the speedometer and the gear.
    SightedView view;
    engine::Object* guide_object = find("/Canvas/Hud/Guide");
    auto* guide = guide_object ? guide_object->get_component<engine::HudGuide>() : nullptr;
    view.arrow_shown = guide && guide->shown;
    if (view.arrow_shown) {
        view.arrow_turn = guide->arrow_angle(true);
        view.distance_m = std::atoi(guide->distance_text().c_str());
    }
    view.parking = shown(find("/Canvas/Hud/ParkingIndicator"));
    view.speed = vc.speed;
    view.reversing = vc.reversing;

    Controls c = sighted_pilot_.drive(view, handling_of(vc), dt);
    set_controls(vc, c.throttle, c.steer, c.brake);
}

void AutoPlayer::drive_by_route(engine::Runtime& rt, engine::VehicleController& vc,
                                const CarState& car, std::span<const Obstacle> obstacles,
                                float dt) {
    double game_now = rt.clock().time();
    // The zone to go to: the active one not yet reached, nearest first.
    engine::Object* zone = zone_.get();
    auto* trigger = zone ? zone->get_component<curbside::PickDropTrigger>() : nullptr;
    if (!trigger || !zone->active_in_hierarchy() || trigger->enter) {
        zone = nullptr;
        float best = INFINITY;
        const uint64_t revision = rt.world().shape_revision();
        if (!zones_known_ || revision != zones_revision_) {
            zones_.clear();
            for (engine::Component* c : rt.world().components_of<curbside::PickDropTrigger>())
                zones_.emplace_back(&c->object(), static_cast<curbside::PickDropTrigger*>(c));
            zones_revision_ = revision;
            zones_known_ = true;
        }
        for (auto [o, t] : zones_) {
            if (t->enter || !o->active_in_hierarchy()) continue;
            float d = glm::distance(car.position, flat(o->transform().position()));
            if (d < best) best = d, zone = o;
        }
        zone_ = zone ? zone->ref() : engine::ObjectRef();
        last_plan_ = -1;
    }

    if (!zone) {
        set_controls(vc, 0, 0, std::abs(vc.speed) > 0.01f ? 1.0f : 0.0f);
        return;
    }
    glm::vec2 zone_at = flat(zone->transform().position());
    // Plan when the zone changes, or again when the car has strayed far from its lane.
    bool stray = false;
    if (last_plan_ >= 0 && !pilot_.route().empty()) {
        float off = roads_.distance_to_roads(car.position);
        stray = off > kLaneOffset + 4 && game_now - last_plan_ > 3;
    }
    if (last_plan_ < 0 || stray || glm::distance(zone_at, zone_at_) > 0.5f) {
        auto centre = roads_.route(car.position, zone_at, car.heading);
        if (centre.empty()) centre = {car.position, zone_at};
        auto lane = curbside::keep_right(centre, kLaneOffset);
        if (glm::distance(lane.front(), car.position) > 0.5f)
            lane.insert(lane.begin(), car.position);
        pilot_.set_route(std::move(lane));
        zone_at_ = zone_at;
        last_plan_ = game_now;
    }

    Controls c = pilot_.drive(car, handling_of(vc), obstacles, dt);
    set_controls(vc, c.throttle, c.steer, c.brake);
}

}  // namespace app
