// Driving by the HUD's arrow.
// Needs: each frame, the arrow as drawn in the chase view (its turn from the nose), the whole
// metres under it, whether the parking indicator is up, the car's speed and gear; the
// vehicle's handling.
// Gives: throttle, brake and steering that head where the arrow points, slow down as the
// distance shown falls and as the arrow swings away from the nose, stand still in a zone, and
// back out of a wedge.
// How: the arrow's turn is a heading error, turned into a wanted turn rate and then into a
// steering input through the controller's full-lock turn rate. The target speed is the least of
// the cruise speed, a speed falling from it to a walking pace as the arrow swings 60 degrees
// off the nose (so that a turn, and a turn round, stays tight), and the speed from which the
// distance shown is enough to stop braking comfortably. An arrow behind the car turns it round at a
// walking pace, or, when the target is only a few metres back, reverses to it. With the parking
// indicator up, or the distance down to a metre, the car stops and waits. A pedal held with the car
// under half a unit per second for a moment is a wedge: the car reverses for a second or so,
// steered so that its nose swings towards the arrow (to alternate sides when the arrow points
// straight into what stops it), and drives on.

#include "app/autoplay/sighted_pilot.hpp"

#include <algorithm>
#include <cmath>

namespace app {

namespace {

constexpr float kCrawl = 0.5f;        // units per second under which a pushed car is stuck
constexpr float kStandstill = 0.01f;  // units per second a zone counts as standing still
constexpr float kBehind = 110;        // degrees off the nose past which the target is behind
constexpr float kTurnRound = 135;     // degrees off the nose past which the car turns round
constexpr float kTurnedRound = 95;    // and within which the reversing half of it is done

float sign(float v) {
    return v < 0 ? -1.0f : 1.0f;
}

}  // namespace

Controls SightedPilot::stop(const SightedView& view) const {
    Controls c;
    if (view.reversing) {
        // In reverse the throttle brakes, and at a standstill it engages drive and pulls: brake
        // with it only while rolling back fast, and let the car coast to its exact stop.
        if (view.speed < -1) c.throttle = 1;
    } else if (std::abs(view.speed) >= kStandstill) {
        // Let go at a standstill: held on there the brake would engage reverse.
        c.brake = 1;
    }
    return c;
}

Controls SightedPilot::back_out(const SightedView& view, const Handling& handling, float dt) {
    backing_ -= dt;
    Controls c;
    // The brake pulls backwards once reverse is in; before that it stops the car and holds it
    // the moment the gear needs to change.
    c.brake = view.reversing && view.speed < -handling.max_speed / 4 ? 0.3f : 1.0f;
    c.steer = back_steer_;
    return c;
}

Controls SightedPilot::reverse_to(const SightedView& view) const {
    Controls c;
    const float off = std::abs(view.arrow_turn);
    float rear_error = sign(view.arrow_turn) * (180 - off);  // degrees right of the tail's line
    c.steer = std::clamp(rear_error / 30, -1.0f, 1.0f);
    float want = std::min(3.0f, std::sqrt(2 * style_.comfort_brake * view.distance_m));
    if (!view.reversing)
        c.brake = 1;  // stop, and then reverse engages
    else if (-view.speed < want)
        c.brake = std::clamp(2.5f * (want + view.speed) / 8, 0.1f, 1.0f);
    else if (-view.speed > want + 0.5f)
        c.throttle = 0.3f;  // the throttle brakes in reverse
    return c;
}

Controls SightedPilot::ahead(const SightedView& view, const Handling& handling) const {
    const float turn = view.arrow_turn;
    const float off = std::abs(turn);
    float target = std::min(style_.cruise_speed, handling.max_speed);
    float swing = std::clamp((off - 10) / 50, 0.0f, 1.0f);  // 0 within 10 degrees, 1 past 60
    target -= (target - style_.turning_speed) * swing;
    float room = std::max(0.0f, view.distance_m - style_.arrive_within - 0.5f);
    target = std::max(1.5f, std::min(target, std::sqrt(2 * style_.comfort_brake * room)));

    Controls c;
    float v = std::max(std::abs(view.speed), 1.0f);
    float full_lock = std::abs(handling.steering.full_lock_yaw_rate(v));
    float wanted = 2.0f * turn * 3.14159265f / 180;  // radians per second
    c.steer = off > 90 ? sign(turn) : std::clamp(wanted / full_lock, -1.0f, 1.0f);
    if (view.reversing) {
        // Out of reverse: the throttle brakes the backward roll, then engages drive.
        c.throttle = 1;
        return c;
    }
    float accel = 2.5f * (target - view.speed);  // units/s² wanted
    if (accel > 0)
        c.throttle = std::clamp(accel / handling.acceleration, 0.1f, 1.0f);
    else if (accel < -handling.coast_deceleration)
        c.brake = std::clamp(-accel / handling.brake_deceleration, 0.05f, 1.0f);
    return c;
}

Controls SightedPilot::drive(const SightedView& view, const Handling& handling, float dt) {
    // 1. What the foot felt since the last frame: the pedal that pulls down (ahead in drive,
    // back in reverse) and the car not moving.
    crawling_ = pedal_ != 0 && std::abs(view.speed) < kCrawl ? crawling_ + dt : 0;
    forward_for_ = std::max(0.0f, forward_for_ - dt);
    if (crawling_ > style_.stuck_backing_after && pedal_ < 0) {
        // Stuck backwards (a bump behind is felt at once): drive ahead for a while, whatever
        // the arrow says behind.
        backing_ = 0;
        turning_round_ = false;
        forward_for_ = 1.5f;
        crawling_ = 0;
    }

    Controls c;
    const float off = std::abs(view.arrow_turn);
    const float d = static_cast<float>(view.distance_m);
    if (!view.arrow_shown) {
        // 2. A dialog or a cut-scene: nothing to follow, stand and wait.
        backing_ = forward_for_ = 0;
        turning_round_ = false;
        c = stop(view);
    } else if (crawling_ > style_.stuck_after && pedal_ > 0) {
        // 3. Stuck ahead: back out, the nose swinging towards the arrow (to the other side than
        // last time when the arrow points straight at what stops the car).
        if (off > 15)
            back_steer_ = -sign(view.arrow_turn);
        else
            back_steer_ = back_steer_ > 0 ? -1.0f : 1.0f;
        backing_ = style_.back_up_for;
        crawling_ = 0;
        ++back_outs_;
        c = back_out(view, handling, dt);
    } else if (backing_ > 0) {
        c = back_out(view, handling, dt);
    } else if (view.parking || d <= style_.arrive_within) {
        // 4. In the zone (or on the spot the arrow leads to): stand still and wait.
        c = stop(view);
    } else if (off > kBehind && d < style_.back_up_within && forward_for_ <= 0) {
        // 5. Just passed it: reverse back to it.
        turning_round_ = false;
        c = reverse_to(view);
    } else if (forward_for_ <= 0 && (turning_round_ ? off > kTurnedRound : off > kTurnRound)) {
        // 6. The way lies behind: turn round in three moves, as a long car must in a street -
        // stop, reverse on full lock with the nose swinging towards the arrow, then on ahead.
        if (!turning_round_) round_side_ = sign(view.arrow_turn);
        turning_round_ = true;
        c.steer = -round_side_;
        if (!view.reversing)
            c.brake = 1;  // stop, and then reverse engages
        else if (-view.speed < 2.5f)
            c.brake = 0.6f;
    } else {
        turning_round_ = false;
        // 7. Ahead where the arrow points.
        c = ahead(view, handling);
    }
    if (view.reversing)
        pedal_ = c.brake > 0 ? -1 : 0;
    else
        pedal_ = c.throttle > 0 ? 1 : 0;
    return c;
}

}  // namespace app
