// Each shipped vehicle driven into the city's solid things, as a player does: into the hedge at
// the city's edge and into a block's corner, at shallow to square angles and at a crawl to town
// speed, held there with Up, then steered away with Up. It never wedges: within a second it
// drives away from where it stuck. At the edge of the city the hedge stops it, and from the
// verge in front of the hedge it gets back onto the road. The city is the shipped level's own:
// its blocks and boundary walls, at their places, from their prefabs.

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <nlohmann/json.hpp>

#include "engine/assets.hpp"
#include "engine/collider.hpp"
#include "engine/rigidbody.hpp"
#include "engine/runtime.hpp"
#include "engine/scene_loader.hpp"
#include "engine/world.hpp"
#include "platform/vehicle_controller.hpp"

namespace engine {
namespace {

constexpr double kStep = 0.02;

struct Ride {
    const char* name;
    const char* prefab;
};
const Ride kRides[] = {{"GolfCart", "prefabs/vehicle0.json"},
                       {"PizzaScooter", "prefabs/vehicle1.json"},
                       {"CityTaxi", "prefabs/vehicle2.json"},
                       {"VipLimousine", "prefabs/vehicle3.json"}};

// A place to drive into: the point the car's nose is aimed at, the outward normal of the face
// it meets there (towards the street) and the way along that face towards open street (past
// the corner, for a block). The car comes in at an angle to the face, moving along `along`.
struct Target {
    const char* name;
    glm::vec2 aim;  // world x, z
    glm::vec2 normal;
    glm::vec2 along;
    glm::vec2 second_normal{0, 0};  // of a second face that meets the first there, if any
};
// The city's north edge: its hedge's street face is at z = 92, the road's kerb at z = 86.
const Target kHedge{"Hedge", {20, 92}, {0, -1}, {1, 0}};
// The south-east corner of the block west of the avenue and south of the middle street.
const Target kBlockCorner{"BlockCorner", {-7, -33}, {0, -1}, {1, 0}};
// The avenue's face of the block east of the start of level 1, just short of its north-west
// corner: a right turn taken before the crossing runs the car up the sidewalk into it there.
const Target kEarlyTurn{"EarlyTurn", {7, -48.5f}, {-1, 0}, {0, 1}};
// The city's north-east corner, where two hedges meet.
const Target kEdgeCorner{"EdgeCorner", {92, 92}, {0, -1}, {1, 0}, {-1, 0}};

glm::vec2 flat(glm::vec3 v) {
    return {v.x, v.z};
}
// The unit vector a quarter turn right of `d` (x, z): positive steering turns that way.
glm::vec2 right_of(glm::vec2 d) {
    return {d.y, -d.x};
}

// An axis-aligned rectangle on the ground, of a solid thing of the city.
struct Rect {
    glm::vec2 lo, hi;
    bool contains(glm::vec2 p, float margin = 0) const {
        return p.x > lo.x - margin && p.x < hi.x + margin && p.y > lo.y - margin &&
               p.y < hi.y + margin;
    }
};

class CityDrive {
  public:
    explicit CityDrive(const char* prefab) {
        RunConfig config;
        config.content_dir = CURBSIDE_CONTENT_DIR;
        rt = std::make_unique<Runtime>(std::move(config));
        build_city();
        car = &instantiate(*rt->assets().prefab(prefab), {0, 0, 0}, glm::quat(1, 0, 0, 0));
        c = car->get_component<VehicleController>();
        rb = car->get_component<Rigidbody>();
        c->keyboard = false;
        box = car->find_child("Body")->find_child("Collider")->get_component<BoxCollider>();
    }

    // The level's blocks and boundary walls as the scene places them (their looks do not
    // matter here: only the prefabs' colliders).
    void build_city() {
        std::ifstream in(std::string(CURBSIDE_CONTENT_DIR) + "/scenes/level1.json");
        auto scene = nlohmann::json::parse(in);
        for (const auto& root : scene["objects"]) {
            if (root.value("name", "") != "Environment") continue;
            for (const auto& group : root["children"]) {
                const std::string name = group.value("name", "");
                if (name != "Buildings" && name != "Walls") continue;
                for (const auto& o : group["children"]) {
                    auto vec = [&](const char* key, glm::vec3 unset) {
                        if (!o.contains(key)) return unset;
                        return glm::vec3(o[key][0], o[key][1], o[key][2]);
                    };
                    glm::vec3 at = vec("position", {0, 0, 0});
                    glm::vec3 turn = vec("rotation", {0, 0, 0});
                    glm::vec3 scale = vec("scale", {1, 1, 1});
                    Object& solid =
                        instantiate(*rt->assets().prefab(o["prefab"].get<std::string>()), at,
                                    glm::angleAxis(glm::radians(turn.y), glm::vec3(0, 1, 0)));
                    solid.transform().set_local_scale(scale);
                    glm::vec2 size = solid.get_component<BoxCollider>()->size;
                    // Turned by quarter turns only: a half turn keeps the extents, a quarter
                    // swaps them.
                    glm::vec2 half = glm::vec2(size.x * scale.x, size.y * scale.z) / 2.0f;
                    if (std::lround(turn.y / 90) % 2 != 0) std::swap(half.x, half.y);
                    solids.push_back({flat(at) - half, flat(at) + half});
                }
            }
        }
    }

    glm::vec2 position() const { return flat(car->transform().position()); }
    glm::vec2 heading() const { return glm::normalize(flat(car->transform().forward())); }
    // The corners of the car's collider on the ground.
    std::vector<glm::vec2> corners() const {
        glm::vec2 f = heading(), r = right_of(f), h = box->size / 2.0f;
        glm::vec2 p = position();
        return {p + f * h.y + r * h.x, p + f * h.y - r * h.x, p - f * h.y + r * h.x,
                p - f * h.y - r * h.x};
    }
    bool clear_of_solids(float margin) const {
        for (const Rect& s : solids)
            for (glm::vec2 corner : corners())
                if (s.contains(corner, margin)) return false;
        return true;
    }
    bool inside_a_solid() const {
        for (const Rect& s : solids)
            if (s.contains(position())) return true;
        return false;
    }

    // Puts the car at rest facing along `d` with its nose aimed at `aim`, backed off until no
    // corner of it is within half a unit of anything solid.
    void place(glm::vec2 aim, glm::vec2 d) {
        float yaw = std::atan2(d.x, d.y);
        car->transform().set_rotation(glm::angleAxis(yaw, glm::vec3(0, 1, 0)));
        for (float back = 1; back < 40; back += 0.05f) {
            glm::vec2 centre = aim - d * (box->size.y / 2 + back);
            car->transform().set_position({centre.x, 0, centre.y});
            if (clear_of_solids(0.5f)) break;
        }
        rb->set_velocity({0, 0, 0});
        step();
    }

    // Drives in along the heading at `speed` until the car touches something, then holds Up
    // against it for half a second, as a player leaning on the throttle does. False when it
    // touches nothing within 10 s.
    bool drive_in(float speed) {
        glm::vec2 d = heading();
        rb->hold_velocity({d.x * speed, 0, d.y * speed});
        bool touched = false;
        for (double t = 0; t < 10 && !touched; t += kStep) {
            step();
            touched = !rb->contacts().empty();
        }
        rb->release_velocity();
        c->throttle = 1;
        for (int i = 0; i < 25; ++i) step();
        return touched;
    }

    // With Up and full lock to `steer`: the seconds until the car is free, that is from when,
    // for half a second on end, it moves at over 0.5 units/s and its distance from where it
    // stuck grows at every step; a large number when it is not free within `limit` s.
    double time_to_free(float steer, double limit = 3) {
        const glm::vec2 stuck = position();
        c->throttle = 1;
        c->steer = steer;
        float last = 0;
        double since = -1;
        for (int i = 1; i * kStep <= limit + 0.5; ++i) {
            step();
            float distance = glm::length(position() - stuck);
            bool going = rb->speed() > 0.5f && distance > last + 1e-4f;
            last = distance;
            if (!going)
                since = -1;
            else if (since < 0)
                since = (i - 1) * kStep;
            if (since >= 0 && i * kStep - since >= 0.5 - 1e-9) return since;
            EXPECT_FALSE(inside_a_solid()) << "through a solid at " << i * kStep << " s";
        }
        return 99;
    }

    void step() { rt->run_frame(kStep); }

    std::unique_ptr<Runtime> rt;
    std::vector<Rect> solids;
    Object* car = nullptr;
    VehicleController* c = nullptr;
    Rigidbody* rb = nullptr;
    BoxCollider* box = nullptr;
};

// The way the car comes in at `degrees` to the target's face, and the steering away from it:
// towards the face's normal, which for a square hit is towards open street along the face.
glm::vec2 approach(const Target& t, float degrees) {
    float a = glm::radians(degrees);
    return glm::normalize(-t.normal * std::sin(a) + t.along * std::cos(a));
}
float steer_away(const Target& t) {
    return glm::dot(right_of(t.along), t.normal) > 0 ? 1.0f : -1.0f;
}

struct Crash {
    Ride ride;
    Target target;
    float degrees;  // between the car's heading and the face it meets
    float speed;    // units/s as it meets it
};

void PrintTo(const Crash& k, std::ostream* out) {
    *out << k.ride.name << " into the " << k.target.name << " at " << k.degrees << " degrees, "
         << k.speed << " units/s";
}

class NoWedge : public ::testing::TestWithParam<Crash> {};

TEST_P(NoWedge, UpAndASteerAwayFreeTheCarWithinASecond) {
    const Crash& k = GetParam();
    CityDrive drive(k.ride.prefab);
    drive.place(k.target.aim, approach(k.target, k.degrees));
    ASSERT_TRUE(drive.drive_in(k.speed)) << "never reached the " << k.target.name;
    EXPECT_FALSE(drive.inside_a_solid());
    EXPECT_LE(drive.time_to_free(steer_away(k.target)), 1.0);
}

std::vector<Crash> crashes() {
    std::vector<Crash> v;
    for (const Ride& r : kRides)
        for (const Target& t : {kHedge, kBlockCorner, kEarlyTurn})
            for (float degrees : {15.0f, 30.0f, 45.0f, 60.0f, 90.0f})
                for (float speed : {2.0f, 5.0f, 10.0f}) v.push_back({r, t, degrees, speed});
    return v;
}

INSTANTIATE_TEST_SUITE_P(Shop, NoWedge, ::testing::ValuesIn(crashes()), [](const auto& info) {
    const Crash& k = info.param;
    return std::string(k.ride.name) + "_" + k.target.name + "_" +
           std::to_string(static_cast<int>(k.degrees)) + "deg_" +
           std::to_string(static_cast<int>(k.speed)) + "ms";
});

// Up held into the hedge without steering, short of square: the car runs along it, neither
// stopped by it nor thrown off it, and never faster than its top speed (the wall turns the
// drive aside, it adds nothing to it).
class RunsAlong : public ::testing::TestWithParam<Crash> {};

TEST_P(RunsAlong, UpWithoutSteeringSlidesTheCarAlongTheWall) {
    const Crash& k = GetParam();
    CityDrive drive(k.ride.prefab);
    drive.place(k.target.aim, approach(k.target, k.degrees));
    ASSERT_TRUE(drive.drive_in(k.speed));
    const glm::vec2 from = drive.position();
    float fastest = 0;
    for (int i = 0; i < 150; ++i) {
        drive.step();
        fastest = std::max(fastest, drive.rb->speed());
    }
    // Still at the wall: its nearest corner within a few centimetres of the face.
    float gap = 1e9f;
    for (glm::vec2 corner : drive.corners())
        gap = std::min(gap, glm::dot(corner - k.target.aim, k.target.normal));
    EXPECT_LT(gap, 0.05f) << "bounced off the wall";
    EXPECT_GT(drive.rb->speed(), 2.0f);
    EXPECT_GT(glm::dot(drive.position() - from, k.target.along), 5.0f);
    EXPECT_LE(fastest, drive.c->max_speed + 0.05f);
}

std::vector<Crash> runs() {
    std::vector<Crash> v;
    for (const Ride& r : kRides)
        for (float degrees : {15.0f, 45.0f, 75.0f}) v.push_back({r, kHedge, degrees, 5});
    return v;
}

INSTANTIATE_TEST_SUITE_P(Shop, RunsAlong, ::testing::ValuesIn(runs()), [](const auto& info) {
    const Crash& k = info.param;
    return std::string(k.ride.name) + "_" + std::to_string(static_cast<int>(k.degrees)) + "deg";
});

// The edge of the city: the hedge (and the corner where two hedges meet) stops the car, and a
// player who steers away from it, straightens up once pointing back into the city and holds
// Up is back on the road beyond the verge's kerb within a few seconds.
class CityEdge : public ::testing::TestWithParam<Crash> {};

TEST_P(CityEdge, StopsTheCarAndLetsItBackOntoTheRoad) {
    const Crash& k = GetParam();
    CityDrive drive(k.ride.prefab);
    drive.place(k.target.aim, approach(k.target, k.degrees));
    ASSERT_TRUE(drive.drive_in(k.speed));
    // The hedges' street faces are at 92 units from the middle of the city.
    auto depth = [&] {
        glm::vec2 p = drive.position();
        return std::max(std::abs(p.x), std::abs(p.y));
    };
    EXPECT_LT(depth(), 92.0f) << "past the hedge";
    EXPECT_LE(drive.time_to_free(steer_away(k.target)), 1.0);
    // On until pointing back into the city, 30 degrees or more off each hedge there, then
    // straight.
    auto off = [](glm::vec2 heading, glm::vec2 normal) {
        return normal == glm::vec2(0, 0) ||
               glm::dot(heading, normal) > std::sin(glm::radians(30.0f));
    };
    double back_on_road = -1;
    for (double t = 0; t < 5; t += kStep) {
        glm::vec2 h = drive.heading();
        if (off(h, k.target.normal) && off(h, k.target.second_normal)) drive.c->steer = 0;
        drive.step();
        EXPECT_LT(depth(), 92.0f) << "past the hedge";
        // The road's kerb is at 86: the whole car short of it is on the road.
        bool on_road = true;
        for (glm::vec2 corner : drive.corners())
            if (std::max(std::abs(corner.x), std::abs(corner.y)) > 86) on_road = false;
        if (on_road) {
            back_on_road = t;
            break;
        }
    }
    EXPECT_GE(back_on_road, 0) << "left on the verge";
}

std::vector<Crash> edge_crashes() {
    std::vector<Crash> v;
    for (const Ride& r : kRides) {
        for (float degrees : {15.0f, 30.0f, 45.0f, 60.0f, 90.0f})
            for (float speed : {2.0f, 10.0f}) v.push_back({r, kHedge, degrees, speed});
        v.push_back({r, kEdgeCorner, 45, 5});
    }
    return v;
}

INSTANTIATE_TEST_SUITE_P(Shop, CityEdge, ::testing::ValuesIn(edge_crashes()), [](const auto& info) {
    const Crash& k = info.param;
    return std::string(k.ride.name) + "_" + k.target.name + "_" +
           std::to_string(static_cast<int>(k.degrees)) + "deg_" +
           std::to_string(static_cast<int>(k.speed)) + "ms";
});

}  // namespace
}  // namespace engine
