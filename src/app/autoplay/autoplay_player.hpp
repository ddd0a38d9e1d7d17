#pragma once
// The player of `curbside autoplay`: looks at the running game between frames and acts on it
// as a person would - presses the buttons of whatever dialog is up (engine::Button::press), picks
// the level, the first vehicle and the first driver in the menu, and drives the car with the
// vehicle's own inputs: either to each zone in turn (Autopilot), planning on the city's road
// graph, or, sighted, only where the HUD's arrow points and as far as its distance says
// (SightedPilot). It keeps one report per level it plays and stops after the last chosen level
// or the first one that fails.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "app/autoplay/autopilot.hpp"
#include "app/autoplay/sighted_pilot.hpp"
#include "app/autoplay/stuck_meter.hpp"
#include "app/scenario/scenario_refs.hpp"
#include "engine/handle.hpp"
#include "gameplay/road_graph.hpp"

namespace engine {
class Runtime;
class VehicleController;
}  // namespace engine

namespace curbside {
class PickDropTrigger;
class TimeScript;
}  // namespace curbside

namespace app {

struct LevelReport {
    int level = 0;
    bool passed = false;
    double seconds = 0;    // game seconds from the first confirmation to the result
    double time_left = 0;  // on the countdown at the result
    int collisions = 0;    // hard knocks against the scenery and touches of traffic
    std::string note;      // why it failed
    double stuck = 0;      // seconds stuck with the pedal down (StuckMeter)
    // The run's time as the game took it for the level's best time and medal (the controller's
    // run_seconds); 0 for a level not completed.
    float game_time = 0;
};

class AutoPlayer {
  public:
    // `levels`: level numbers in the order they are played, each one after the one before
    // (the result dialog's next button leads on). Needs the road graph of the city.
    AutoPlayer(curbside::RoadGraph roads, std::vector<int> levels);
    // The same player driving only by what the HUD shows: the arrow, its distance and the
    // parking indicator. Needs no road graph.
    static AutoPlayer sighted(std::vector<int> levels);

    // Acts on the game as it stands after a frame; call once between frames.
    void step(engine::Runtime& rt);

    bool done() const { return done_; }
    const std::vector<LevelReport>& reports() const { return reports_; }
    // Game seconds after which a level that shows no result counts as failed.
    double give_up_after = 900;
    // Plays through the game's input as a player's pad and pointer would: the pedals and the
    // steering as a pad's triggers and stick, a button by a tap at its centre, a full-screen
    // ad closed as its close box would. Else it sets the vehicle's controls and presses the
    // buttons directly.
    bool through_input = false;
    // Closes a full-screen ad after a moment, as a player would (as through_input does): in a
    // window the ad covers the game and takes its clicks, so a driver that played on under it
    // would play unseen.
    bool closes_ads = false;
    // Told each action of the front-end's own that is no input event ("ad close").
    std::function<void(const std::string&)> on_command;

  private:
    void in_menu(engine::Runtime& rt);
    void in_level(engine::Runtime& rt);
    void drive(engine::Runtime& rt);
    void drive_by_route(engine::Runtime& rt, engine::VehicleController& vc, const CarState& car,
                        std::span<const Obstacle> obstacles, float dt);
    void drive_by_arrow(engine::VehicleController& vc, float dt);
    void set_controls(engine::VehicleController& vc, float throttle, float steer, float brake);
    bool close_ad(double now);  // answers whether a full-screen ad is on screen
    void finish_level(bool passed, double time_left, std::string note);
    // Presses the button at `path` when the dialog has been up for a moment; answers whether the
    // dialog was there.
    bool answer(const std::string& dialog, const std::string& button, double now);
    void collect_traffic(engine::Runtime& rt);
    curbside::TimeScript* countdown(engine::Runtime& rt);  // the level's timer, if any
    // A reference as the scenario language reads it (an empty target for a bad one).
    scenario::Target resolve(std::string_view ref);
    engine::Object* find(std::string_view path);

    curbside::RoadGraph roads_;
    bool by_arrow_ = false;  // drives sighted, by the HUD alone
    std::vector<int> levels_;
    size_t next_level_ = 0;  // index into levels_ of the level to play or playing
    std::vector<LevelReport> reports_;
    bool done_ = false;
    bool release_pointer_ = false;  // a tap's press went down; its release comes next
    glm::vec2 tap_at_{0, 0};

    // The level being played.
    bool playing_ = false;
    bool confirmed_ = false;  // the first objective was confirmed
    bool result_seen_ = false;
    double started_ = 0;       // game time of the first confirmation
    double entered_ = 0;       // game time the gameplay scene was seen first
    std::string seen_dialog_;  // the dialog looked at, and since when
    double seen_since_ = 0;

    // Driving.
    Autopilot pilot_;
    SightedPilot sighted_pilot_;
    StuckMeter stuck_;
    engine::ObjectRef zone_;  // the zone the route leads to
    glm::vec2 zone_at_{0, 0};
    double last_plan_ = -1;
    float last_speed_ = -1;  // after the last frame driven; -1: none
    bool knocked_ = false;   // inside a knock or a touch of traffic
    int collisions_ = 0;
    std::vector<std::pair<engine::ObjectRef, float>> traffic_;  // with its radius
    double traffic_seen_ = -1;
    uint64_t traffic_revision_ = 0;  // of the trees traffic_ was read from
    bool traffic_known_ = false;

    // Every zone of the scene, listed again when the world's shape revision moves.
    std::vector<std::pair<engine::Object*, curbside::PickDropTrigger*>> zones_;
    uint64_t zones_revision_ = 0;
    bool zones_known_ = false;
    // What resolve() found, by reference, with the world's revision (or shape revision, for a
    // path) then; looked up by a view of the reference, so that one written in place costs no
    // copy.
    struct KeptRef {
        bool by_shape;
        uint64_t revision;
        scenario::Target target;
    };
    struct RefHash {
        using is_transparent = void;
        size_t operator()(std::string_view ref) const { return std::hash<std::string_view>{}(ref); }
    };
    std::unordered_map<std::string, KeptRef, RefHash, std::equal_to<>> resolved_;
};

// The lane the driver keeps to, units right of the road's centre line.
inline constexpr float kLaneOffset = 2.5f;

}  // namespace app
