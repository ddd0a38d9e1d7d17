#include "platform/chase_follow.hpp"

#include <cmath>
#include <numbers>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

namespace {

constexpr float kJump = 25;  // metres from the followed place in one frame: a teleport

// The share of the way to go covered in dt seconds with time constant tau.
float blend(float dt, float tau) {
    if (tau <= 0) return 1;
    return 1 - std::exp(-dt / tau);
}

// a - b wrapped to -pi..pi: the short way round.
float turn_between(float a, float b) {
    constexpr float kTwoPi = 2 * std::numbers::pi_v<float>;
    float d = std::fmod(a - b, kTwoPi);
    if (d > std::numbers::pi_v<float>) d -= kTwoPi;
    if (d < -std::numbers::pi_v<float>) d += kTwoPi;
    return d;
}

}  // namespace

float yaw_of(glm::vec3 direction, float keep) {
    if (std::abs(direction.x) + std::abs(direction.z) < 1e-5f) return keep;
    return std::atan2(direction.x, direction.z);
}

void ChaseFollow::snap(glm::vec3 place, glm::vec3 forward, const ChaseFraming& framing) {
    place_ = place;
    yaw_ = yaw_of(forward, yaw_);
    started_ = true;
    place_eye(framing);
}

void ChaseFollow::step(glm::vec3 place, glm::vec3 forward, float dt, const ChaseFraming& framing) {
    // Not started, or the vehicle was put somewhere else (a new level, a reset): no swing
    // across the city.
    if (!started_ || glm::distance(place, place_) > kJump) return snap(place, forward, framing);
    if (dt > 0) {
        place_ += (place - place_) * blend(dt, framing.follow_time);
        const float wanted = yaw_of(forward, yaw_);
        yaw_ += turn_between(wanted, yaw_) * blend(dt, framing.turn_time);
        yaw_ = turn_between(yaw_, 0);
    }
    place_eye(framing);
}

void ChaseFollow::place_eye(const ChaseFraming& framing) {
    const glm::quat turn = glm::angleAxis(yaw_, glm::vec3(0, 1, 0));
    const glm::vec3 ahead{std::sin(yaw_), 0, std::cos(yaw_)};
    pose_.yaw = yaw_;
    pose_.focus = place_ + glm::vec3(0, framing.eye_height, 0);
    pose_.eye = place_ + turn * framing.offset;
    pose_.look_at = pose_.focus + ahead * framing.look_ahead;
}

}  // namespace engine
