// The chase camera's motion, frame by counted frame: it turns onto the new street soon after a
// junction turn, the same way at 30, 60 and 144 frames a second, and does not swing round
// while the car reverses.

#include "platform/chase_follow.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include <vector>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

namespace engine {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

struct CarPose {
    glm::vec3 place;
    glm::vec3 forward;
};

// A car at 8 m/s: north up the street for 1 s, a right turn through a junction on a 7 m arc
// (1.37 s), then east along the cross street.
constexpr float kSpeed = 8, kRadius = 7, kStraight = 1;
constexpr float kTurnTime = kPi / 2 * kRadius / kSpeed;
constexpr float kTurnEnds = kStraight + kTurnTime;

CarPose junction_turn(float t) {
    if (t <= kStraight) return {{0, 0, kSpeed * t}, {0, 0, 1}};
    const glm::vec3 centre{kRadius, 0, kSpeed * kStraight};
    if (t <= kTurnEnds) {
        const float a = (t - kStraight) / kTurnTime * kPi / 2;  // radians turned so far
        return {centre + glm::vec3(-kRadius * std::cos(a), 0, kRadius * std::sin(a)),
                {std::sin(a), 0, std::cos(a)}};
    }
    return {centre + glm::vec3(kSpeed * (t - kTurnEnds), 0, kRadius), {1, 0, 0}};
}

// The compass heading the camera looks along, seen from above (radians, 0 north, pi/2 east).
float view_heading(const ChasePose& p) {
    const glm::vec3 d = p.look_at - p.eye;
    return std::atan2(d.x, d.z);
}

float degrees_apart(float a, float b) {
    float d = std::fmod(std::abs(a - b), 2 * kPi);
    return glm::degrees(std::min(d, 2 * kPi - d));
}

class AtFrameRate : public ::testing::TestWithParam<int> {};

TEST_P(AtFrameRate, TheViewTurnsOntoTheNewStreetWithinSixTenthsOfASecondOfTheTurn) {
    const int fps = GetParam();
    const float dt = 1.0f / static_cast<float>(fps);
    const ChaseFraming framing;
    ChaseFollow chase;
    // The frame after which the view has looked along the new street (within 3 degrees of
    // east) for good.
    int settled = -1;
    const int frames = static_cast<int>(std::ceil((kTurnEnds + 2) * static_cast<float>(fps)));
    for (int f = 0; f <= frames; ++f) {
        const float t = static_cast<float>(f) * dt;
        const CarPose car = junction_turn(t);
        chase.step(car.place, car.forward, dt, framing);
        const bool along = degrees_apart(view_heading(chase.pose()), kPi / 2) <= 3;
        if (!along) settled = -1;
        if (along && settled < 0 && t >= kTurnEnds) settled = f;
    }
    ASSERT_GE(settled, 0) << fps << " fps: the view never settled on the new street";
    const float after = static_cast<float>(settled) * dt - kTurnEnds;
    EXPECT_LE(after, 0.6f) << fps << " fps: " << after << " s after the turn";
    // And it stays behind the car, not out over the corner: the eye on the car's street.
    const CarPose car = junction_turn(static_cast<float>(frames) * dt);
    EXPECT_NEAR(chase.pose().eye.z, car.place.z, 0.05f) << fps << " fps";
    EXPECT_LT(chase.pose().eye.x, car.place.x - 7) << fps << " fps";
}

TEST_P(AtFrameRate, TheMotionIsTheSameAsAt144FramesASecond) {
    const int fps = GetParam();
    const ChaseFraming framing;
    // Where the eye and the view's heading are every sixth of a second (a whole number of
    // frames at each rate) through the turn.
    auto track = [&](int rate) {
        std::vector<ChasePose> out;
        ChaseFollow chase;
        const float dt = 1.0f / static_cast<float>(rate);
        const int every = rate / 6;
        for (int f = 0; f <= rate * 4; ++f) {
            const CarPose car = junction_turn(static_cast<float>(f) * dt);
            chase.step(car.place, car.forward, dt, framing);
            if (f % every == 0) out.push_back(chase.pose());
        }
        return out;
    };
    const std::vector<ChasePose> here = track(fps), fine = track(144);
    ASSERT_EQ(here.size(), fine.size());
    for (size_t i = 0; i < here.size(); ++i) {
        EXPECT_LT(glm::distance(here[i].eye, fine[i].eye), 0.2f)
            << fps << " fps at " << static_cast<float>(i) / 6 << " s";
        EXPECT_LT(degrees_apart(view_heading(here[i]), view_heading(fine[i])), 2.0f)
            << fps << " fps at " << static_cast<float>(i) / 6 << " s";
    }
}

TEST_P(AtFrameRate, ReversingDoesNotSwingTheCameraRound) {
    const int fps = GetParam();
    const float dt = 1.0f / static_cast<float>(fps);
    const ChaseFraming framing;
    ChaseFollow chase;
    // Backing out of a bay: 3 m/s backwards, its nose swinging slowly (10 degrees a second) to
    // the right, for 3 s.
    glm::vec3 place{0, 0, 0};
    float yaw = 0;
    for (int f = 0; f <= fps * 3; ++f) {
        const glm::vec3 forward{std::sin(yaw), 0, std::cos(yaw)};
        chase.step(place, forward, dt, framing);
        const ChasePose& p = chase.pose();
        ASSERT_LT(degrees_apart(view_heading(p), yaw), 3.0f) << fps << " fps, frame " << f;
        ASSERT_LT(glm::dot(p.eye - place, forward), -6.0f) << fps << " fps, frame " << f;
        place -= forward * (3 * dt);
        yaw += glm::radians(10.0f) * dt;
    }
}

INSTANTIATE_TEST_SUITE_P(ChaseFollow, AtFrameRate, ::testing::Values(30, 60, 144));

TEST(ChaseFollow, AVehiclePutElsewhereIsFollowedThereAtOnce) {
    const ChaseFraming framing;
    ChaseFollow chase;
    chase.step({0, 0, 0}, {0, 0, 1}, 1.0f / 60, framing);
    chase.step({60, 0, -40}, {1, 0, 0}, 1.0f / 60, framing);
    EXPECT_NEAR(glm::distance(chase.pose().eye, glm::vec3(51, 5, -40)), 0, 1e-3f);
    EXPECT_NEAR(degrees_apart(view_heading(chase.pose()), kPi / 2), 0, 1e-3f);
}

}  // namespace
}  // namespace engine
