// Route following.
// Needs: a lane route (points in world x-z), the car's position, heading and speed each frame,
// its handling, and the traffic nearby.
// Gives: throttle, brake and steering inputs that bring the car along the route and to a
// standstill at its end, slowing for corners, for the stop and for traffic in its path.
// How: the car's progress is its projection onto the current or one of the next two segments
// (never backwards, so a tight corner cannot send it round again). Steering is pure pursuit:
// the turn that meets a point a speed-dependent distance down the route, turned into a steering
// input through the controller's turn rate. The target speed is the least of the cruise speed,
// the speed from which each coming corner and the end can be reached braking comfortably, and
// the speed that stops short of the nearest obstacle in a corridor ahead; throttle and brake
// then chase it.

#include "app/autoplay/autopilot.hpp"

#include <algorithm>
#include <cassert>
#include <cmath>

#include <glm/geometric.hpp>

namespace app {

namespace {

constexpr float kPi = 3.14159265f;

float cross(glm::vec2 a, glm::vec2 b) {
    return a.x * b.y - a.y * b.x;
}

// Signed angle from `from` to `to`, positive turning from +z towards +x (a right turn).
float angle_between(glm::vec2 from, glm::vec2 to) {
    return std::atan2(-cross(from, to), glm::dot(from, to));
}

// The speed from which `distance` units are enough to slow to `end_speed` at `decel`.
float approach_speed(float end_speed, float distance, float decel) {
    return std::sqrt(end_speed * end_speed + 2 * decel * std::max(0.0f, distance));
}

}  // namespace

bool overlap(const Footprint& a, const Footprint& b) {
    auto axes = [](const Footprint& f) {
        return std::pair{glm::vec2(f.heading.y, -f.heading.x), f.heading};  // across, along
    };
    auto [a0, a1] = axes(a);
    auto [b0, b1] = axes(b);
    glm::vec2 d = b.centre - a.centre;
    for (glm::vec2 axis : {a0, a1, b0, b1}) {
        float ra = a.half_extent.x * std::abs(glm::dot(a0, axis)) +
                   a.half_extent.y * std::abs(glm::dot(a1, axis));
        float rb = b.half_extent.x * std::abs(glm::dot(b0, axis)) +
                   b.half_extent.y * std::abs(glm::dot(b1, axis));
        if (std::abs(glm::dot(d, axis)) > ra + rb) return false;
    }
    return true;
}

void Autopilot::set_route(std::vector<glm::vec2> route) {
    assert(!route.empty());
    route_ = std::move(route);
    segment_ = 0;
    along_ = 0;
    arrived_ = false;
    waited_ = passing_ = 0;
    remaining_ = 0;
    for (size_t i = 0; i + 1 < route_.size(); ++i)
        remaining_ += glm::distance(route_[i], route_[i + 1]);
}

void Autopilot::track(glm::vec2 position) {
    if (route_.size() < 2) {
        segment_ = 0;
        along_ = 0;
        remaining_ = glm::distance(position, route_[0]);
        return;
    }
    float best = INFINITY;
    size_t best_seg = segment_;
    float best_along = along_;
    for (size_t i = segment_; i + 1 < route_.size() && i < segment_ + 3; ++i) {
        glm::vec2 a = route_[i], d = route_[i + 1] - a;
        float len = glm::length(d);
        float t = std::clamp(glm::dot(position - a, d) / (len * len), 0.0f, 1.0f);
        float dist = glm::distance(position, a + d * t);
        if (dist < best - 0.01f) best = dist, best_seg = i, best_along = t * len;
    }
    segment_ = best_seg;
    along_ = best_along;
    remaining_ = glm::distance(route_[segment_], route_[segment_ + 1]) - along_;
    for (size_t i = segment_ + 1; i + 1 < route_.size(); ++i)
        remaining_ += glm::distance(route_[i], route_[i + 1]);
    // Past the end of the last segment the car still has to come back to it.
    if (segment_ + 2 == route_.size() && along_ >= glm::distance(route_[segment_], route_.back()))
        remaining_ = glm::distance(position, route_.back());
}

glm::vec2 Autopilot::point_ahead(float distance) const {
    if (route_.size() < 2) return route_[0];
    size_t i = segment_;
    float at = along_ + distance;
    while (i + 1 < route_.size()) {
        float len = glm::distance(route_[i], route_[i + 1]);
        if (at <= len || i + 2 == route_.size()) {
            glm::vec2 d = (route_[i + 1] - route_[i]) / len;
            return route_[i] + d * std::min(at, len);
        }
        at -= len;
        ++i;
    }
    return route_.back();
}

float Autopilot::speed_limit_ahead(const Handling& handling) const {
    float limit = std::min(style_.cruise_speed, handling.max_speed);
    float to_node =
        route_.size() < 2 ? 0 : glm::distance(route_[segment_], route_[segment_ + 1]) - along_;
    for (size_t j = segment_ + 1; j + 1 < route_.size(); ++j) {
        glm::vec2 in = glm::normalize(route_[j] - route_[j - 1]);
        glm::vec2 out = glm::normalize(route_[j + 1] - route_[j]);
        float turn = std::abs(angle_between(in, out)) / (kPi / 2);  // 1 at a right angle
        float corner =
            turn < 0.1f
                ? limit
                : std::max(2.5f, style_.cruise_speed - (style_.cruise_speed - style_.corner_speed) *
                                                           std::min(turn, 2.0f));
        limit = std::min(limit, approach_speed(corner, to_node, style_.comfort_brake));
        to_node += glm::distance(route_[j], route_[j + 1]);
    }
    // The stop, planned to end a little short of the last point.
    limit = std::min(limit, approach_speed(0, remaining_ - 0.3f, style_.comfort_brake));
    return limit;
}

float Autopilot::traffic_limit(const CarState& car, const Handling& handling,
                               std::span<const Obstacle> traffic, const Obstacle** blocker) const {
    float limit = INFINITY;
    *blocker = nullptr;
    for (const Obstacle& o : traffic) {
        glm::vec2 r = o.position - car.position;
        float ahead = glm::dot(r, car.heading);
        float side = std::abs(cross(car.heading, r));
        if (ahead <= 0 || side > handling.half_width + o.radius + 0.8f) continue;
        float clear = ahead - handling.half_length - o.radius - style_.gap;
        if (clear > remaining_ + handling.half_length) continue;  // beyond the stop
        float v = clear <= 0 ? 0.0f : approach_speed(0, clear, style_.comfort_brake);
        if (v < limit) limit = v, *blocker = &o;
    }
    return limit;
}

Controls Autopilot::drive(const CarState& car, const Handling& handling,
                          std::span<const Obstacle> traffic, float dt) {
    assert(!route_.empty());
    track(car.position);
    Controls c;
    if (remaining_ <= style_.arrive_within) {
        // Brake to a standstill, then let go: held on there it would engage reverse.
        arrived_ = std::abs(car.speed) < 0.01f;
        c.brake = arrived_ ? 0.0f : 1.0f;
        waiting_ = false;
        return c;
    }
    arrived_ = false;

    if (passing_ > 0) {
        passing_ -= dt;
        glm::vec2 r = blocker_.position - car.position;
        if (glm::dot(r, car.heading) < -(handling.half_length + blocker_.radius + 1)) passing_ = 0;
    }

    // Steering: pure pursuit of a point down the route (beside it while going round traffic).
    float look = passing_ > 0 ? 3.5f : std::clamp(3.0f + 0.45f * std::abs(car.speed), 3.5f, 9.0f);
    glm::vec2 aim = point_ahead(look);
    if (passing_ > 0) {
        glm::vec2 along = glm::normalize(point_ahead(look + 0.5f) - point_ahead(look - 0.5f) +
                                         glm::vec2(1e-6f, 0));
        aim += glm::vec2(along.y, -along.x) * (pass_side_ * style_.pass_offset);
    }
    glm::vec2 to = aim - car.position;
    float dist = std::max(glm::length(to), 0.5f);
    float alpha = angle_between(car.heading, to / dist);
    float v = std::max(std::abs(car.speed), 0.5f);
    float full_lock = handling.steering.full_lock_yaw_rate(v);  // radians per second
    float wanted = v * 2 * std::sin(alpha) / dist;              // radians per second
    c.steer = std::abs(alpha) > kPi / 2 ? (alpha > 0 ? 1.0f : -1.0f)
                                        : std::clamp(wanted / full_lock, -1.0f, 1.0f);

    // Speed.
    float target = speed_limit_ahead(handling);
    if (std::abs(alpha) > kPi / 4) target = std::min(target, 3.5f);  // still pointing elsewhere
    const Obstacle* blocker = nullptr;
    float for_traffic = traffic_limit(car, handling, traffic, &blocker);
    waiting_ = for_traffic < target && for_traffic < 0.5f;
    if (passing_ > 0) {
        // Going round at walking pace; the traffic beside us waits for us.
        waiting_ = false;
        glm::vec2 r = blocker_.position - car.position;
        bool clear = std::abs(cross(car.heading, r)) > handling.half_width + blocker_.radius + 0.5f;
        for_traffic = clear ? 4.0f : 3.0f;
    } else if (waiting_ && std::abs(car.speed) < 0.05f) {
        waited_ += dt;
        if (waited_ > style_.patience && blocker) {
            // Traffic that waits for us while we wait for it: go round it slowly through the
            // other lane, as a driver would.
            blocker_ = *blocker;
            pass_side_ = -1;
            passing_ = 6;
            waited_ = 0;
        }
    } else if (!waiting_) {
        waited_ = 0;
    }
    target = std::min(target, for_traffic);

    float accel = 2.5f * (target - car.speed);  // units/s² wanted
    if (target < 0.05f) {
        c.brake = std::abs(car.speed) < 0.01f ? 0.0f : 1.0f;
    } else if (accel > 0) {
        c.throttle = std::clamp(accel / handling.acceleration, 0.05f, 1.0f);
    } else if (accel > -handling.coast_deceleration) {
        c.throttle = accel > -0.5f * handling.coast_deceleration ? 0.02f : 0.0f;
    } else {
        c.brake = std::clamp(-accel / handling.brake_deceleration, 0.0f, 1.0f);
    }
    return c;
}

}  // namespace app
