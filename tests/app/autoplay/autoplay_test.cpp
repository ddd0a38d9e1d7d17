// The autoplay driver: the road graph and its routes, the steering controller driving a real
// vehicle through the physics of a small yard, and the whole game played headless.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>

#include <glm/geometric.hpp>

#include "app/autoplay/autopilot.hpp"
#include "app/autoplay/autoplay.hpp"
#include "app/autoplay/autoplay_replays.hpp"
#include "child_process.hpp"
#include "core/medals.hpp"
#include "engine/number_format.hpp"
#include "engine/object.hpp"
#include "engine/rigidbody.hpp"
#include "engine/runtime.hpp"
#include "engine/transform.hpp"
#include "engine/world.hpp"
#include "gameplay/road_graph.hpp"
#include "platform/vehicle_controller.hpp"

extern char** environ;

namespace {

// A file or folder of this process's own in the temporary folder, `name` then the process id then
// `ending`: the tests run side by side in processes of their own, and other builds on the same
// machine run them too.
std::filesystem::path scratch(const std::string& name, const std::string& ending = "") {
    return testing::TempDir() + name + "_" + std::to_string(getpid()) + ending;
}

const std::filesystem::path kYard =
    std::filesystem::path(CURBSIDE_SOURCE_DIR) / "tests/app/autoplay_content";

// A T of roads: Gate (0,0) north to Corner (0,40), which leads east to Depot (30,40) and west
// to Shed (-30,40); Island-Reef far away, unconnected.
curbside::RoadGraph yard_roads() {
    return curbside::RoadGraph::load(kYard / "roads.json");
}

TEST(RoadGraphFile, BadFilesAreRefusedWithTheFaultNamed) {
    struct Case {
        const char* text;
        const char* says;
    } cases[] = {
        {"[1, 2]", "not a JSON object"},
        {"{\"nodes\": [", "not a JSON object"},
        {"{\"edges\": []}", "\"nodes\" must be a list"},
        {"{\"nodes\": []}", "\"edges\" must be a list"},
        {"{\"nodes\": [{\"id\": \"A\"}], \"edges\": []}", "needs an \"id\" and an \"at\""},
        {"{\"nodes\": [{\"id\": \"A\", \"at\": [1]}], \"edges\": []}",
         "node A: \"at\" must be [x, z]"},
        {"{\"nodes\": [{\"id\": \"A\", \"at\": [0, 0]}, {\"id\": \"A\", \"at\": [1, 0]}], "
         "\"edges\": []}",
         "node A named twice"},
        {"{\"nodes\": [{\"id\": \"A\", \"at\": [0, 0]}], \"edges\": [[\"A\", \"B\"]]}",
         "unknown node B"},
        {"{\"nodes\": [{\"id\": \"A\", \"at\": [0, 0]}], \"edges\": [[\"A\", \"A\"]]}",
         "node A to itself"},
    };
    for (const Case& c : cases) {
        try {
            curbside::RoadGraph::parse(c.text);
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const curbside::RoadGraphError& e) {
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos)
                << c.text << " -> " << e.what();
        }
    }
    EXPECT_THROW(curbside::RoadGraph::load(kYard / "missing.json"), curbside::RoadGraphError);
}

TEST(RoadGraphRoute, RunsFromTheNearestRoadPointAlongTheShortestWayToTheGoal) {
    curbside::RoadGraph g = yard_roads();
    struct Case {
        glm::vec2 from, to, heading;
        std::vector<glm::vec2> route;
    } cases[] = {
        // Off the road at both ends: projected onto the nearest edges.
        {{1, 5}, {20, 41}, {0, 1}, {{0, 5}, {0, 40}, {20, 40}}},
        {{0, 10}, {-30, 40}, {0, 1}, {{0, 10}, {0, 40}, {-30, 40}}},
        // Both on one edge: straight there.
        {{0, 10}, {0, 30}, {0, 1}, {{0, 10}, {0, 30}}},
        {{0, 30}, {0, 10}, {0, 1}, {{0, 30}, {0, 10}}},
    };
    for (const Case& c : cases) {
        auto r = g.route(c.from, c.to, c.heading);
        ASSERT_EQ(r.size(), c.route.size());
        for (size_t i = 0; i < r.size(); ++i)
            EXPECT_LT(glm::distance(r[i], c.route[i]), 1e-3f) << "point " << i;
    }
    EXPECT_TRUE(g.route({0, 10}, {110, 100}).empty()) << "unconnected roads have no route";
    EXPECT_TRUE(curbside::RoadGraph().route({0, 0}, {1, 1}).empty());
}

TEST(RoadGraphRoute, AvoidsTurningRoundUnlessTurningRoundIsMuchShorter) {
    // A square loop, turning round costing 100 units: from near the middle of its south side
    // heading east, the goal up the west side is reached ahead round the loop.
    curbside::RoadGraph g = curbside::RoadGraph::parse(R"({"nodes": [
        {"id": "SW", "at": [0, 0]}, {"id": "SE", "at": [40, 0]},
        {"id": "NE", "at": [40, 40]}, {"id": "NW", "at": [0, 40]}],
      "edges": [["SW", "SE"], ["SE", "NE"], ["NE", "NW"], ["NW", "SW"]]})");
    auto ahead = g.route({18, 0}, {0, 30}, {1, 0}, 100);
    ASSERT_GE(ahead.size(), 2u);
    EXPECT_GT(ahead[1].x, 18) << "goes on east round the loop";
    auto behind = g.route({18, 0}, {0, 30}, {-1, 0}, 100);
    ASSERT_GE(behind.size(), 2u);
    EXPECT_LT(behind[1].x, 18);
    auto far_ahead = g.route({2, 0}, {0, 10}, {1, 0}, 100);
    ASSERT_GE(far_ahead.size(), 2u);
    EXPECT_LT(far_ahead[1].x, 2) << "turning round costs less than the whole loop";
}

TEST(KeepRight, ShiftsEachLegToTheRightOfTravelAndMeetsAtTheCorners) {
    // North, then east: the right of north is +x, the right of east is -z.
    auto lane = curbside::keep_right({{0, 0}, {0, 40}, {30, 40}}, 2.5f);
    ASSERT_EQ(lane.size(), 3u);
    EXPECT_LT(glm::distance(lane[0], glm::vec2(2.5f, 0)), 1e-4f);
    EXPECT_LT(glm::distance(lane[1], glm::vec2(2.5f, 37.5f)), 1e-4f);
    EXPECT_LT(glm::distance(lane[2], glm::vec2(30, 37.5f)), 1e-4f);
    // Straight on: the corner point is just shifted.
    auto straight = curbside::keep_right({{0, 0}, {0, 10}, {0, 20}}, 2);
    EXPECT_LT(glm::distance(straight[1], glm::vec2(2, 10)), 1e-4f);
    // Turning back rounds the node on both lanes.
    EXPECT_EQ(curbside::keep_right({{0, 0}, {0, 10}, {0, 0}}, 2).size(), 4u);
}

TEST(Footprints, OverlapByTheirTurnedRectangles) {
    app::Footprint car{{0, 0}, {0, 1}, {0.9f, 1.8f}};
    struct Case {
        app::Footprint other;
        bool overlaps;
    } cases[] = {
        {{{0, 3.5f}, {0, 1}, {0.9f, 1.8f}}, true},  // bumper to bumper, just touching
        {{{0, 3.7f}, {0, 1}, {0.9f, 1.8f}}, false},
        {{{1.9f, 0}, {1, 0}, {0.5f, 1}}, true},  // a car across, beside the door
        {{{2.1f, 0}, {1, 0}, {0.5f, 1}}, false},
        {{{1.6f, 2.5f}, {0.7071f, 0.7071f}, {0.5f, 0.5f}}, false},  // a turned box off the corner
        {{{1.1f, 2.0f}, {0.7071f, 0.7071f}, {0.5f, 0.5f}}, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(app::overlap(car, c.other), c.overlaps)
            << c.other.centre.x << "," << c.other.centre.y;
}

// The yard's vehicle driven by an Autopilot through real physics, 30 frames a second.
class YardDrive : public ::testing::Test {
  protected:
    void SetUp() override {
        rt_.reset();  // one run at a time
        engine::RunConfig config;
        config.content_dir = kYard;
        rt_ = std::make_unique<engine::Runtime>(config);
        rt_->launch("Yard");
    }

    engine::Object& vehicle() { return *engine::player_vehicle_root(); }

    app::CarState state() {
        engine::Object& v = vehicle();
        glm::vec3 p = v.transform().position(), f = v.transform().forward();
        glm::vec2 heading = glm::normalize(glm::vec2(f.x, f.z));
        glm::vec3 vel = v.get_component<engine::Rigidbody>()->velocity();
        return {{p.x, p.z}, heading, glm::dot(glm::vec2(vel.x, vel.z), heading)};
    }

    // Drives to `goal` for at most `seconds`; answers whether the car arrived.
    bool drive_to(glm::vec2 goal, double seconds, std::vector<app::Obstacle> traffic = {}) {
        app::CarState s = state();
        auto lane =
            curbside::keep_right(roads_.route(s.position, goal, s.heading), app::kLaneOffset);
        lane.insert(lane.begin(), s.position);
        pilot_.set_route(lane);
        auto* vc = vehicle().get_component<engine::VehicleController>();
        for (double t = 0; t < seconds; t += kFrame) {
            s = state();
            off_road_ = std::max(off_road_, roads_.distance_to_roads(s.position));
            for (auto& o : traffic)
                if (app::overlap({s.position, s.heading, {0.9f, 1.8f}},
                                 {o.position, {0, 1}, {o.radius, o.radius}}))
                    touched_ = true;
            app::Controls c = pilot_.drive(s, handling(*vc), traffic, kFrame);
            if (pilot_.arrived()) return true;
            vc->throttle = c.throttle, vc->steer = c.steer, vc->brake = c.brake;
            rt_->run_frame(kFrame);
            if (on_frame_) on_frame_(t);
        }
        return false;
    }

    static app::Handling handling(const engine::VehicleController& vc) {
        app::Handling h;
        h.max_speed = vc.max_speed;
        h.acceleration = vc.acceleration;
        h.brake_deceleration = vc.brake_deceleration;
        h.coast_deceleration = vc.coast_deceleration;
        h.steering = vc.steering();
        return h;
    }

    static constexpr float kFrame = 1.0f / 30;
    std::unique_ptr<engine::Runtime> rt_;
    curbside::RoadGraph roads_ = yard_roads();
    app::Autopilot pilot_;
    float off_road_ = 0;
    bool touched_ = false;
    std::function<void(double)> on_frame_;
};

TEST_F(YardDrive, ReachesTheGoalInItsLaneAndStandsStillThere) {
    struct Case {
        float yaw;  // degrees the car starts turned from north (+z)
        glm::vec2 goal;
        glm::vec2 stop;  // the goal's point in the right-hand lane
    } cases[] = {
        {0, {30, 40}, {30, 37.5f}},
        {0, {-30, 40}, {-30, 42.5f}},
        {180, {30, 40}, {30, 37.5f}},  // turns round on the road first
        {90, {0, 30}, {2.5f, 30}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("yaw " + std::to_string(c.yaw));
        SetUp();
        off_road_ = 0;
        vehicle().transform().set_euler_angles({0, c.yaw, 0});
        ASSERT_TRUE(drive_to(c.goal, 40));
        app::CarState s = state();
        EXPECT_LT(glm::distance(s.position, c.stop), 1.2f);
        EXPECT_LT(std::abs(s.speed), 0.01f) << "still enough for a zone";
        EXPECT_LT(off_road_, 5.0f) << "kept to the 12-unit road";
        // And stays still while the controller is still asked.
        rt_->run_frame(kFrame);
        EXPECT_LT(glm::length(vehicle().get_component<engine::Rigidbody>()->velocity()), 0.01f);
    }
}

TEST_F(YardDrive, StopsShortOfTrafficInItsLaneThenGoesRoundWhenItDoesNotMove) {
    // A pedestrian standing in the car's lane halfway up the road.
    std::vector<app::Obstacle> traffic = {{{2.5f, 20}, 0.5f}};
    float closest_stop = INFINITY;
    double stopped_for = 0;
    on_frame_ = [&](double) {
        app::CarState s = state();
        if (std::abs(s.speed) < 0.01f && s.position.y < 20) {
            stopped_for += kFrame;
            closest_stop = std::min(closest_stop, 20 - s.position.y);
        }
    };
    ASSERT_TRUE(drive_to({30, 40}, 60, traffic));
    EXPECT_FALSE(touched_);
    // The car plans a 4-unit gap in front of its bumper and stops within a unit of it.
    EXPECT_GE(closest_stop, 1.8f + 0.5f + 3.0f) << "the bumper kept a gap";
    EXPECT_GT(stopped_for, 3.0) << "waited a while before going round";
    EXPECT_LT(off_road_, 6.0f);
}

TEST(LevelRange, ReadsOneLevelOrAnIncreasingRange) {
    using R = std::optional<std::pair<int, int>>;
    struct Case {
        const char* text;
        R range;
    } cases[] = {
        {"1-10", std::pair{1, 10}},
        {"4", std::pair{4, 4}},
        {"3-3", std::pair{3, 3}},
        {"5-2", std::nullopt},
        {"0-3", std::nullopt},
        {"1-", std::nullopt},
        {"a", std::nullopt},
        {"1-2x", std::nullopt},
        {"", std::nullopt},
        // Numbers past the highest level, past int and signed ones are refused, not wrapped.
        {"999", std::pair{999, 999}},
        {"1000", std::nullopt},
        {"2147483647", std::nullopt},
        {"1-2000000000", std::nullopt},
        {"99999999999", std::nullopt},
        {"4294967297", std::nullopt},
        {"-1", std::nullopt},
        {"+3", std::nullopt},
        {"1--3", std::nullopt},
        {" 3", std::nullopt},
        {"3 ", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(app::parse_level_range(c.text), c.range) << c.text;
}

TEST(AutoplayReport, ListsEachLevelAndClosesWithTheCounts) {
    std::ostringstream out;
    app::print_report(out, {{1, true, 31.4, 283, 0, "", 0}, {2, false, 12, 0, 2, "failed", 3.25}});
    std::string text = out.str();
    EXPECT_NE(text.find("level"), std::string::npos);
    EXPECT_NE(text.find("stuck s"), std::string::npos) << text;
    EXPECT_NE(text.find("1      passed       31.4      283.0          0      0.0"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("2      FAILED       12.0        0.0          2      3.2  failed"),
              std::string::npos)
        << text;
    EXPECT_TRUE(text.ends_with("1 passed, 1 failed\n")) << text;
}

TEST(Autoplay, ContentWithoutRoadsIsAClearError) {
    app::AutoplayOptions options;
    options.content_dir = std::filesystem::path(CURBSIDE_SOURCE_DIR) / "tests/app/content/window";
    try {
        app::run_autoplay(options);
        FAIL() << "played without roads";
    } catch (const app::AutoplayError& e) {
        EXPECT_NE(std::string(e.what()).find("roads.json"), std::string::npos) << e.what();
    }
}

TEST(Autoplay, ALaterRangeStartsAtItsFirstLevelAndGoesThroughTheMenu) {
    app::AutoplayOptions options;
    options.content_dir = CURBSIDE_CONTENT_DIR;
    options.first_level = 3;
    options.last_level = 4;
    app::AutoplayRun run = app::run_autoplay(options);
    ASSERT_EQ(run.levels.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(run.levels[i].level, 3 + static_cast<int>(i));
        EXPECT_TRUE(run.levels[i].passed) << run.levels[i].note;
        EXPECT_GT(run.levels[i].seconds, 2 * 5.0) << "two zones of five seconds each at least";
    }
    EXPECT_EQ(app::exit_code(options, run), 0);
}

TEST(Autoplay, ALevelThatIsNotCompletedEndsTheRunAsFailed) {
    // The shipped city with a road graph that leads nowhere near its zones: the driver heads
    // for a far-away road and the countdown runs out.
    std::filesystem::path content = scratch("autoplay_lost_city");
    std::filesystem::remove_all(content);
    std::filesystem::copy(CURBSIDE_CONTENT_DIR, content, std::filesystem::copy_options::recursive);
    std::ofstream(content / "roads.json", std::ios::trunc)
        << R"({"nodes": [{"id": "A", "at": [500, 500]}, {"id": "B", "at": [520, 500]}],
              "edges": [["A", "B"]]})";
    app::AutoplayOptions options;
    options.content_dir = content;
    options.first_level = 1;
    options.last_level = 2;
    app::AutoplayRun run = app::run_autoplay(options);
    ASSERT_EQ(run.levels.size(), 1u) << "level 2 is not played after level 1 failed";
    EXPECT_FALSE(run.levels[0].passed);
    EXPECT_EQ(run.levels[0].note, "failed");
    EXPECT_EQ(run.levels[0].time_left, 0);
    EXPECT_NEAR(run.levels[0].seconds, 300, 1) << "the countdown ran out";
    EXPECT_EQ(app::exit_code(options, run), 1);
    std::filesystem::remove_all(content);
}

TEST(Autoplay, TheSightedDriverHasOnlyTheArrowToGoBy) {
    // The shipped city with a roads file the game cannot read: the HUD's arrow then points
    // straight at the zone, through the blocks between. The sighted driver needs no roads of
    // its own, so it plays; but led into the buildings it pushes against them and loses level 1,
    // where the arrow along the roads wins it.
    std::filesystem::path content = scratch("autoplay_straight_arrow");
    std::filesystem::remove_all(content);
    std::filesystem::copy(CURBSIDE_CONTENT_DIR, content, std::filesystem::copy_options::recursive);
    std::ofstream(content / "roads.json", std::ios::trunc) << "not a road graph";
    app::AutoplayOptions options;
    options.sighted = true;
    options.first_level = options.last_level = 1;
    for (auto [folder, wins] : {std::pair{content, false}, {CURBSIDE_CONTENT_DIR, true}}) {
        options.content_dir = folder;
        app::AutoplayRun run = app::run_autoplay(options);
        ASSERT_EQ(run.levels.size(), 1u) << folder;
        EXPECT_EQ(run.levels[0].passed, wins) << folder;
        if (wins)
            EXPECT_EQ(run.levels[0].stuck, 0) << folder;
        else
            EXPECT_GT(run.levels[0].stuck, 10) << folder << ": pushed the buildings";
    }
    std::filesystem::remove_all(content);
}

// Runs the game's binary; answers its exit status and what it printed. The output's file is
// this process's own: the tests of this file run side by side in processes of their own.
std::pair<int, std::string> run_binary(std::vector<std::string> args) {
    std::string out_file = scratch("autoplay_out", ".txt");
    args.insert(args.begin(), CURBSIDE_BINARY);
    const int code = child_process::run(args, STDOUT_FILENO, out_file);
    std::stringstream text;
    text << std::ifstream(out_file).rdbuf();
    std::filesystem::remove(out_file);
    return {code, text.str()};
}

TEST(AutoplayBinary, BothDriversCompleteAllTenLevelsWithTimeLeftAndNeverStuckASecond) {
    // The planner on the road graph, and the sighted driver who has only the HUD's arrow, its
    // distance and the parking indicator: what it wins shows that a player can follow them,
    // and its seconds stuck that the car comes free of what it touches.
    for (const char* driver : {"", "--sighted"}) {
        SCOPED_TRACE(*driver ? driver : "planner");
        std::vector<std::string> args = {"autoplay", "--headless"};
        if (*driver) args.push_back(driver);
        auto [status, out] = run_binary(args);
        EXPECT_EQ(status, 0) << out;
        EXPECT_TRUE(out.ends_with("10 passed, 0 failed\n")) << out;
        std::istringstream lines(out);
        std::string line;
        std::getline(lines, line);  // the heading
        for (int level = 1; level <= 10; ++level) {
            ASSERT_TRUE(std::getline(lines, line)) << out;
            std::istringstream row(line);
            int n = 0, collisions = -1;
            std::string result;
            double seconds = 0, left = 0, stuck = -1;
            row >> n >> result >> seconds >> left >> collisions >> stuck;
            EXPECT_EQ(n, level) << line;
            EXPECT_EQ(result, "passed") << line;
            EXPECT_GT(seconds, 10) << line;
            EXPECT_GT(left, 0) << line;
            EXPECT_LE(left, 300) << line;
            EXPECT_GE(collisions, 0) << line;
            EXPECT_GE(stuck, 0) << line;
            EXPECT_LE(stuck, 1.0) << line;
        }
    }
}

TEST(AutoplayMedals, TheDriverEarnsGoldOnEveryLevelWithTheShippedTargets) {
    // content/medals.json comes from `curbside autoplay --write-medals`: the driver that set
    // the targets must still make gold everywhere, or a medal may be out of a player's reach.
    const curbside::MedalTable shipped =
        curbside::MedalTable::load(std::filesystem::path(CURBSIDE_CONTENT_DIR) / "medals.json");
    app::AutoplayOptions options;
    options.content_dir = CURBSIDE_CONTENT_DIR;
    app::AutoplayRun run = app::run_autoplay(options);
    ASSERT_EQ(run.levels.size(), 10u);
    for (const app::LevelReport& r : run.levels) {
        SCOPED_TRACE("level " + std::to_string(r.level));
        ASSERT_TRUE(r.passed) << r.note;
        EXPECT_NEAR(r.game_time, r.seconds, 0.1) << "the game's time of the run is the driver's";
        ASSERT_TRUE(shipped.targets(r.level)) << "no targets";
        EXPECT_EQ(shipped.medal(r.level, r.game_time), curbside::Medal::Gold)
            << r.game_time << " s against gold at " << shipped.targets(r.level)->gold;
    }

    // The file the command writes from this run gives the same: gold, within the margin.
    const std::filesystem::path written = scratch("medals_written", ".json");
    std::string why;
    ASSERT_TRUE(app::write_medals(written, run, why)) << why;
    const curbside::MedalTable table = curbside::MedalTable::load(written);
    ASSERT_EQ(table.levels().size(), 10u);
    for (const app::LevelReport& r : run.levels) {
        const auto t = *table.targets(r.level);
        EXPECT_EQ(table.medal(r.level, r.game_time), curbside::Medal::Gold) << r.level;
        EXPECT_LE(t.gold, r.game_time * curbside::MedalTable::kGoldMargin + 1) << r.level;
        EXPECT_LT(t.gold, t.silver) << r.level;
        EXPECT_LT(t.silver, t.bronze) << r.level;
    }
    std::filesystem::remove(written);
}

TEST(AutoplayBinary, WritesTheMedalTargetsOnlyWhenEveryLevelWasWon) {
    const std::string file = scratch("medals_binary", ".json");
    std::filesystem::remove(file);
    auto [status, out] =
        run_binary({"autoplay", "--headless", "--levels", "1-2", "--write-medals", file});
    EXPECT_EQ(status, 0) << out;
    EXPECT_EQ(curbside::MedalTable::load(file).levels().size(), 2u);
    EXPECT_FALSE(std::filesystem::exists(file + ".part"));
    std::filesystem::remove(file);
}

TEST(AutoplayReplays, TheDriverThroughThePadAndPointerReplaysToTheSameEndOnEveryLevel) {
    // The driver plays as a player with a pad would - stick and triggers, taps on the buttons,
    // the ads closed - and each level's recording, played again by `curbside scenario`, must
    // come to the same frame's finish, time left and coins: its closing checks say so.
    app::AutoplayOptions options;
    options.content_dir = CURBSIDE_CONTENT_DIR;
    const std::filesystem::path dir = scratch("autoplay_replays");
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    std::map<int, std::string> scripts;
    app::AutoplayRun run = app::run_autoplay_recorded(
        options,
        [&](const app::LevelReport& r, const std::string& script) { scripts[r.level] = script; });
    ASSERT_EQ(run.levels.size(), 10u);
    for (const app::LevelReport& r : run.levels) {
        SCOPED_TRACE("level " + std::to_string(r.level));
        ASSERT_TRUE(r.passed) << r.note;
        const std::string& script = scripts[r.level];
        char finish[80];
        std::snprintf(finish, sizeof finish, "expect field Gameplay_Script_Handler run_seconds %s",
                      engine::format_number(r.game_time).c_str());
        EXPECT_NE(script.find(finish), std::string::npos) << "the checks hold the run's time";
        EXPECT_NE(script.find("expect store XPCoins "), std::string::npos);
        EXPECT_NE(script.find("expect active /Canvas/LevelComplete true"), std::string::npos);
        const auto file = dir / ("level_" + std::to_string(r.level) + ".scn");
        std::ofstream(file, std::ios::binary) << script;
        auto [status, out] = run_binary({"scenario", file.string()});
        EXPECT_EQ(status, 0) << file;
        EXPECT_TRUE(out.ends_with("5 passed, 0 failed\n"))
            << file << "\n"
            << out.substr(out.size() > 400 ? out.size() - 400 : 0);
    }
    std::filesystem::remove_all(dir);
}

TEST(AutoplayBinary, RefusesABadLevelRange) {
    auto [status, out] = run_binary({"autoplay", "--headless", "--levels", "7-2"});
    EXPECT_EQ(status, 2);
}

}  // namespace
