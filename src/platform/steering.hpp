#pragma once
// How fast full lock turns a car at a given speed, shared by the vehicle's controller and by
// any driver that plans with it.
// At a crawl the wheels' geometry sets the turn (speed x tan(lock) / wheelbase: a standing car
// does not turn, a crawling one drives its tightest circle, never a spin in place); from a few
// units per second the tyres' sideways grip does (grip / speed: the turn rate falls as the car
// goes faster, so that top speed is steady rather than twitchy).

#include <algorithm>
#include <cmath>

namespace engine {

struct SteeringModel {
    float wheelbase = 2.6f;  // units between the axles
    float max_steer = 35;    // degrees of the front wheels at full lock, at a crawl
    float grip = 7;          // units/s² of sideways acceleration the tyres hold

    // Radians per second at full lock (positive turns right going ahead); `speed` is signed
    // along the car's heading, so that reversing turns the other way.
    float full_lock_yaw_rate(float speed) const {
        float v = std::abs(speed);
        if (v < 1e-4f) return 0;
        float geometric = v * std::tan(max_steer * 3.14159265f / 180) / wheelbase;
        float held = grip / v;
        return std::copysign(std::min(geometric, held), speed);
    }
    // Degrees of the front wheels at full lock at `speed`: the lock the grip allows.
    float full_lock_angle(float speed) const {
        float v = std::abs(speed);
        if (v < 1e-4f) return max_steer;
        float yaw = std::abs(full_lock_yaw_rate(speed));
        return std::atan(yaw * wheelbase / v) * 180 / 3.14159265f;
    }
};

}  // namespace engine
