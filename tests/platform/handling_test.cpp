// How each shipped vehicle drives on a flat road, as a player feels it: pulling away, coasting
// and braking to a standstill a zone counts as parked, reverse, steering across the speed
// range, knocks from traffic and a crash into a wall. One table over the four vehicles; the
// shop rates them by Speed and Handling, and the figures must follow the ratings.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/assets.hpp"
#include "engine/collider.hpp"
#include "engine/device_headless.hpp"
#include "engine/rigidbody.hpp"
#include "engine/runtime.hpp"
#include "engine/scene_loader.hpp"
#include "engine/world.hpp"
#include "platform/vehicle_controller.hpp"

namespace engine {
namespace {

struct Ride {
    const char* name;
    const char* prefab;
    int speed_rating, handling_rating;  // as the shop shows them
};

const Ride kRides[] = {{"GolfCart", "prefabs/vehicle0.json", 2, 5},
                       {"PizzaScooter", "prefabs/vehicle1.json", 3, 4},
                       {"CityTaxi", "prefabs/vehicle2.json", 4, 3},
                       {"VipLimousine", "prefabs/vehicle3.json", 5, 2}};

constexpr double kStep = 0.02;

class Handling : public ::testing::TestWithParam<Ride> {
  protected:
    Handling() {
        RunConfig config;
        config.content_dir = CURBSIDE_CONTENT_DIR;
        rt = std::make_unique<Runtime>(std::move(config));
        car =
            &instantiate(*rt->assets().prefab(GetParam().prefab), {0, 0, 0}, glm::quat(1, 0, 0, 0));
        c = car->get_component<VehicleController>();
        rb = car->get_component<Rigidbody>();
    }
    void step() { rt->run_frame(kStep); }
    float z() const { return car->transform().position().z; }
    float yaw() const {
        glm::vec3 f = car->transform().forward();
        return glm::degrees(std::atan2(f.x, f.z));
    }
    // Full throttle from a standstill until `v`; false when it takes longer than `limit` s.
    bool reach(float v, double limit = 10) {
        c->throttle = 1;
        for (double t = 0; t < limit; t += kStep) {
            step();
            if (c->speed >= v) {
                c->throttle = 0;
                return true;
            }
        }
        c->throttle = 0;
        return false;
    }
    // A solid box standing in the road, `size` x, z units.
    Object& wall(glm::vec3 at, glm::vec2 size, std::optional<BodyType> body = {}) {
        Object& o = rt->world().create_object("Wall");
        o.transform().set_position(at);
        if (body) o.add_component<Rigidbody>().body_type = *body;
        o.add_component<BoxCollider>().size = size;
        return o;
    }

    std::unique_ptr<Runtime> rt;
    Object* car = nullptr;
    VehicleController* c = nullptr;
    Rigidbody* rb = nullptr;
};

TEST_P(Handling, PullsAwayAtOnceAndReachesTenWithinTwoAndAHalfSeconds) {
    step();  // on the road
    c->throttle = 1;
    step();
    EXPECT_GT(c->speed, 0.05f) << "no dead time after the throttle";
    EXPECT_GT(z(), 0);
    c->throttle = 0;
    rb->set_velocity({0, 0, 0});
    step();
    EXPECT_TRUE(reach(10, 2.5));
}

TEST_P(Handling, LetGoAtTenItStopsWithinTwelveUnitsAndDoesNotCreep) {
    ASSERT_TRUE(reach(10));
    float from = z();
    int steps = 0;
    while (rb->speed() >= 0.01f && steps < 500) step(), ++steps;
    EXPECT_LT(rb->speed(), 0.01f);
    EXPECT_LT(z() - from, 12);
    float parked = z();
    for (int i = 0; i < 150; ++i) {
        step();
        ASSERT_EQ(rb->speed(), 0) << "creeping after " << i << " steps";
    }
    EXPECT_EQ(z(), parked);
}

TEST_P(Handling, BrakeAtTenStopsWithinSixUnitsWithTheBrakeLightsOn) {
    ASSERT_TRUE(reach(10));
    EXPECT_FALSE(c->braking);
    Object* lights = car->find_child("BrakeLights");
    ASSERT_TRUE(lights);
    EXPECT_FALSE(lights->active_self());
    float from = z();
    c->brake = 1;
    step();
    EXPECT_TRUE(c->braking);
    EXPECT_TRUE(lights->active_self());
    while (rb->speed() >= 0.01f) step();
    EXPECT_LT(z() - from, 6);
    EXPECT_FALSE(c->reversing);
}

TEST_P(Handling, ReverseEngagesOnlyFromAStandstillWithTheBrakeHeld) {
    ASSERT_TRUE(reach(10));
    c->brake = 1;
    while (c->speed > 0) {
        EXPECT_FALSE(c->reversing);
        step();
    }
    for (int i = 0; i < 50; ++i) step();  // held at the standstill
    EXPECT_TRUE(c->reversing);
    EXPECT_LT(c->speed, -0.5f);
    EXPECT_GE(c->speed, -c->reverse_speed);
    // The throttle brakes the backward roll, then drives ahead again.
    c->brake = 0;
    c->throttle = 1;
    step();
    EXPECT_TRUE(c->braking);
    for (int i = 0; i < 50; ++i) step();
    EXPECT_FALSE(c->reversing);
    EXPECT_GT(c->speed, 0);
}

TEST_P(Handling, SteeringRateFallsWithSpeed) {
    // Full lock all the way up to top speed: a crawl turns gently, the turn peaks at town
    // speed and then falls.
    c->steer = 1;
    c->throttle = 1;
    float at_crawl = -1, peak = 0, at_top = 0;
    for (int i = 0; i < 1500 && c->speed < c->max_speed - 0.1f; ++i) {
        step();
        float rate = std::abs(glm::degrees(rb->angular_velocity().y));
        if (at_crawl < 0 && c->speed > 0.5f) at_crawl = rate;
        peak = std::max(peak, rate);
        at_top = rate;
    }
    EXPECT_LT(at_crawl, 20) << "spins in place";
    EXPECT_LT(peak, 110);
    EXPECT_LT(at_top, 0.6f * peak) << "twitchy at top speed";
    EXPECT_GT(std::abs(c->steer_angle), 1);
}

TEST_P(Handling, ASideTouchOfTrafficBarelyTurnsIt) {
    ASSERT_TRUE(reach(2));
    c->throttle = 0.2f;
    // A traffic car rolling into the side at 2.5 units/s.
    Object& other =
        wall(car->transform().position() + glm::vec3(2.2f, 0, 1.5f), {2, 4}, BodyType::Kinematic);
    other.get_component<Rigidbody>()->set_velocity({-2.5f, 0, 0});
    float before = yaw();
    float most = 0;
    for (int i = 0; i < 60; ++i) {
        step();
        most = std::max(most, std::abs(yaw() - before));
    }
    other.get_component<Rigidbody>()->set_velocity({0, 0, 0});
    for (int i = 0; i < 100; ++i) step(), most = std::max(most, std::abs(yaw() - before));
    EXPECT_LT(car->transform().position().x, -0.5f) << "the traffic car never touched it";
    EXPECT_LT(most, 30);
}

TEST_P(Handling, AHeadOnCrashStopsItWithoutTunnelling) {
    wall({0, 0, 60}, {12, 1});
    c->throttle = 1;
    float furthest = 0;
    for (int i = 0; i < 600; ++i) {
        step();
        furthest = std::max(furthest, z());
    }
    // The wall's near face is at 59.5; the car's nose is half its length ahead of its centre.
    EXPECT_LT(furthest, 59.5f);
    EXPECT_GT(furthest, 55);
    EXPECT_LT(rb->speed(), 0.5f);
}

// A pad rumbles once for a crash, harder for a faster one, and not while the car pulls on
// against the wall or drives free.
TEST_P(Handling, ACrashRumblesThePadInProportionToTheSpeedLost) {
    auto& device = static_cast<HeadlessDevice&>(rt->device());
    auto crash_at = [&](float speed) {
        car->transform().set_position({0, 0, 0});
        rb->set_velocity({0, 0, 0});
        step();
        device.clear_records();
        EXPECT_TRUE(reach(speed));
        EXPECT_TRUE(device.rumbles().empty()) << "driving free at " << speed;
        // Its near face a hand's width ahead of the nose.
        const float half_length = car->child(0)->child(0)->get_component<BoxCollider>()->size.y / 2;
        Object& w =
            wall(car->transform().position() + glm::vec3(0, 0, half_length + 0.3f + 0.5f), {12, 1});
        c->throttle = 1;
        for (int i = 0; i < 100; ++i) step();  // into it, then pulling on against it
        c->throttle = 0;
        rt->world().destroy(&w);
        step();
        EXPECT_EQ(device.rumbles().size(), 1u) << "at " << speed;
        return device.rumbles().empty() ? 0.0f : device.rumbles().front().strength;
    };
    const float gentle = crash_at(3), hard = crash_at(std::min(10.0f, c->max_speed - 1));
    EXPECT_GT(gentle, 0);
    EXPECT_GT(hard, gentle * 2);
    EXPECT_LE(hard, 1);
}

INSTANTIATE_TEST_SUITE_P(Shop, Handling, ::testing::ValuesIn(kRides),
                         [](const auto& info) { return std::string(info.param.name); });

// Across the shop: a higher Speed rating is a higher top speed and a quicker pull, a higher
// Handling rating a tighter turn at town speed.
TEST(HandlingRatings, FollowTheShop) {
    RunConfig config;
    config.content_dir = CURBSIDE_CONTENT_DIR;
    Runtime rt(std::move(config));
    struct Seen {
        int speed_rating, handling_rating;
        float top, accel, turn_at_eight;
    };
    std::vector<Seen> seen;
    for (const Ride& r : kRides) {
        auto& c = *instantiate(*rt.assets().prefab(r.prefab), {0, 0, 0}, glm::quat(1, 0, 0, 0))
                       .get_component<VehicleController>();
        seen.push_back({r.speed_rating, r.handling_rating, c.max_speed, c.acceleration,
                        c.steering().full_lock_yaw_rate(8)});
    }
    for (size_t i = 1; i < seen.size(); ++i) {
        const Seen &a = seen[i - 1], &b = seen[i];
        ASSERT_GT(b.speed_rating, a.speed_rating);
        EXPECT_GT(b.top, a.top);
        EXPECT_GE(b.accel, a.accel);
        ASSERT_LT(b.handling_rating, a.handling_rating);
        EXPECT_LT(b.turn_at_eight, a.turn_at_eight);
    }
}

}  // namespace
}  // namespace engine
