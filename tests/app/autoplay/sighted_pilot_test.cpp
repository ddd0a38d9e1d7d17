// The sighted driver: a real vehicle in the walled yard driven only by what a HUD would show -
// an arrow along a fixed path of corners, the whole metres left along it, and a parking
// indicator for an 8-unit zone at its end - and the stuck meter that times it.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "app/autoplay/sighted_pilot.hpp"
#include "app/autoplay/stuck_meter.hpp"
#include "engine/object.hpp"
#include "engine/rigidbody.hpp"
#include "engine/runtime.hpp"
#include "engine/transform.hpp"
#include "platform/vehicle_controller.hpp"

namespace {

const std::filesystem::path kYard =
    std::filesystem::path(CURBSIDE_SOURCE_DIR) / "tests/app/autoplay_content";

TEST(StuckMeter, CountsOnlySpellsOfASecondOrMoreWithThePedalDownAtACrawl) {
    // Frames of a tenth of a second: (pulling, speed) repeated `frames` times.
    struct Spell {
        bool pulling;
        float speed;
        int frames;
    };
    struct Case {
        const char* what;
        std::vector<Spell> spells;
        double stuck;
    } cases[] = {
        {"pulling away from a standstill", {{true, 0, 3}, {true, 2, 20}}, 0},
        {"pushing a wall for 1.5 s", {{true, 0.2f, 15}, {true, 3, 5}}, 1.5},
        {"pushing a wall still going on", {{true, 0.2f, 12}}, 1.2},
        {"two short pushes are not one long one", {{true, 0, 8}, {true, 1, 1}, {true, 0, 8}}, 0},
        {"standing in a zone, no pedal", {{false, 0, 60}}, 0},
        {"reversing fast, then wedged backwards", {{true, -3, 10}, {true, -0.1f, 10}}, 1.0},
        {"two wedges add up", {{true, 0, 10}, {false, 0, 5}, {true, 0.4f, 20}}, 3.0},
    };
    for (const Case& c : cases) {
        app::StuckMeter meter;
        for (const Spell& s : c.spells)
            for (int i = 0; i < s.frames; ++i) meter.add(s.pulling, s.speed, 0.1f);
        EXPECT_NEAR(meter.seconds(), c.stuck, 1e-6) << c.what;
    }
}

// The yard (a T of 12-unit roads between walls: Gate (0,0) north to Corner (0,40), then east
// to (30,40) or west to (-30,40)) with its vehicle driven by a SightedPilot, 30 frames a second.
// The HUD here is the test's own: the arrow points at the next corner of `path` the car has not
// come within 3 units of, the distance is what is left along the path, and the parking indicator
// is up while the car's centre is in the 8-unit square round the path's end.
class SightedYard : public ::testing::Test {
  protected:
    void SetUp() override {
        rt_.reset();  // one run at a time
        engine::RunConfig config;
        config.content_dir = kYard;
        rt_ = std::make_unique<engine::Runtime>(config);
        rt_->launch("Yard");
    }

    engine::Object& vehicle() { return *engine::player_vehicle_root(); }
    engine::VehicleController& controller() {
        return *vehicle().get_component<engine::VehicleController>();
    }

    void place(glm::vec2 at, float yaw) {
        vehicle().transform().set_position({at.x, 0, at.y});
        vehicle().transform().set_euler_angles({0, yaw, 0});
    }

    glm::vec2 position() {
        glm::vec3 p = vehicle().transform().position();
        return {p.x, p.z};
    }

    app::SightedView look(const std::vector<glm::vec2>& path) {
        glm::vec2 at = position();
        while (next_ + 1 < path.size() && glm::distance(at, path[next_]) < 3) ++next_;
        glm::vec3 f = vehicle().transform().forward();
        glm::vec2 to = path[next_] - at;
        // Compass degrees: 0 along +z, 90 along +x.
        float bearing = glm::degrees(std::atan2(to.x, to.y));
        float heading = glm::degrees(std::atan2(f.x, f.z));
        float turn = std::remainder(bearing - heading, 360.0f);
        float left = glm::length(to);
        for (size_t i = next_; i + 1 < path.size(); ++i)
            left += glm::distance(path[i], path[i + 1]);
        app::SightedView v;
        v.arrow_shown = true;
        v.arrow_turn = turn;
        v.distance_m = static_cast<int>(std::lround(left));
        glm::vec2 off = glm::abs(at - path.back());
        v.parking = off.x < 4 && off.y < 4;
        v.speed = controller().speed;
        v.reversing = controller().reversing;
        return v;
    }

    // Drives along `path` for `seconds`; answers the seconds the car stood still in the zone at
    // the end, in a row, when the time was up.
    double drive(const std::vector<glm::vec2>& path, double seconds, double hide_after = 1e9) {
        next_ = 0;
        engine::VehicleController& vc = controller();
        app::Handling h;
        h.max_speed = vc.max_speed;
        h.acceleration = vc.acceleration;
        h.brake_deceleration = vc.brake_deceleration;
        h.coast_deceleration = vc.coast_deceleration;
        h.steering = vc.steering();
        double parked = 0;
        for (double t = 0; t < seconds; t += kFrame) {
            app::SightedView v = look(path);
            if (t >= hide_after) v.arrow_shown = false;  // a dialog or a cut-scene
            parked = v.parking && std::abs(v.speed) < 0.01f ? parked + kFrame : 0;
            app::Controls c = pilot_.drive(v, h, kFrame);
            vc.throttle = c.throttle, vc.steer = c.steer, vc.brake = c.brake;
            rt_->run_frame(kFrame);
            float pull = vc.reversing ? std::max(vc.brake, -vc.throttle) : vc.throttle;
            stuck_.add(pull > 0, vc.speed, kFrame);
        }
        return parked;
    }

    static constexpr float kFrame = 1.0f / 30;
    std::unique_ptr<engine::Runtime> rt_;
    app::SightedPilot pilot_;
    app::StuckMeter stuck_;
    size_t next_ = 0;
};

TEST_F(SightedYard, FollowsTheArrowIntoTheZoneAndStandsThereWithoutPushingAnything) {
    struct Case {
        const char* what;
        glm::vec2 from;
        float yaw;  // degrees from north (+z) at the start
        std::vector<glm::vec2> path;
        float facing;           // compass degrees the car stands at in the zone
        bool long_car = false;  // a long car with little lock: its tightest circle 10 units across
    } cases[] = {
        {"straight up the road", {0, 0}, 0, {{0, 30}}, 0},
        {"round the corner to the right", {0, 0}, 0, {{0, 40}, {30, 40}}, 90},
        {"round the corner to the left", {0, 0}, 0, {{0, 40}, {-30, 40}}, 270},
        {"turned round first: the zone is far behind", {0, 20}, 180, {{0, 40}, {30, 40}}, 90},
        {"a long car turned round between walls 12 units apart",
         {0, 20},
         180,
         {{0, 40}, {30, 40}},
         90,
         true},
        {"reversed to, nose still north: the zone is just behind", {0, 20}, 0, {{0, 12}}, 0},
        {"across the road, then along it", {-4, 5}, 90, {{0, 40}, {30, 40}}, 90},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        pilot_ = app::SightedPilot();
        stuck_ = app::StuckMeter();
        place(c.from, c.yaw);
        if (c.long_car) {
            engine::VehicleController& vc = controller();
            vc.wheelbase = 3.2f, vc.max_steer = 32, vc.corner_grip = 5.5f, vc.max_speed = 17;
        }
        double parked = drive(c.path, 30);
        EXPECT_GT(parked, 5.0) << "stood still in the zone long enough for it to count, at "
                               << position().x << "," << position().y;
        EXPECT_EQ(stuck_.seconds(), 0) << "pushed against a wall";
        EXPECT_EQ(pilot_.back_outs(), 0);
        glm::vec3 f = vehicle().transform().forward();
        float facing = glm::degrees(std::atan2(f.x, f.z));
        EXPECT_LT(std::abs(std::remainder(facing - c.facing, 360.0f)), 30) << facing;
    }
}

TEST_F(SightedYard, StopsAndStandsWithoutSlippingIntoReverseWhileTheArrowIsHidden) {
    // Up the road at speed, then a cut-scene hides the arrow for eight seconds: the brake
    // held at a standstill would engage reverse and drive the car backwards.
    drive({{0, 40}, {30, 40}}, 2.5, 2);
    ASSERT_GT(position().y, 5) << "was on its way";
    drive({{0, 40}, {30, 40}}, 2, 0);
    glm::vec2 stopped = position();
    drive({{0, 40}, {30, 40}}, 6, 0);
    EXPECT_LT(glm::distance(position(), stopped), 0.01f);
    EXPECT_EQ(controller().speed, 0);
    EXPECT_FALSE(controller().reversing);
    // And goes on when the arrow is back.
    EXPECT_GT(drive({{0, 40}, {30, 40}}, 20), 5.0);
}

TEST_F(SightedYard, BacksOutOfAWedgeWithTheNoseSwingingTowardsTheArrow) {
    // Nose square against the north wall at the corner, the arrow to the right along the top
    // road: turning on the spot the front corner digs into the wall.
    place({0, 43.9f}, 0);
    double parked = drive({{30, 40}}, 30);
    EXPECT_GT(parked, 5.0) << "reached the zone at " << position().x << "," << position().y;
    EXPECT_LE(stuck_.seconds(), 1.5) << "pushed the wall no longer than a player would";
}

}  // namespace
