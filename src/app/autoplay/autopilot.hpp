#pragma once
// A driver's hands and feet: follows a lane route with the vehicle's own throttle, brake and
// steering inputs, keeps to a safe speed through corners and behind traffic, and stops at the
// route's end. It knows nothing of the engine: the caller reads the car's state each frame,
// hands over the traffic nearby and puts the answer on the VehicleController.

#include <span>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/steering.hpp"

namespace app {

struct CarState {
    glm::vec2 position;  // world x, z
    glm::vec2 heading;   // unit forward direction
    float speed = 0;     // signed, along the heading, units per second
};

// The vehicle's handling (VehicleController's values).
struct Handling {
    float max_speed = 15;
    float acceleration = 8;          // units/s² at full throttle
    float brake_deceleration = 20;   // units/s² at full brake
    float coast_deceleration = 5;    // units/s² with neither
    engine::SteeringModel steering;  // how fast full lock turns the car at each speed
    float half_length = 1.8f, half_width = 0.9f;
};

struct Controls {
    float throttle = 0, steer = 0, brake = 0;
};

// Something to keep clear of: a traffic car or a pedestrian.
struct Obstacle {
    glm::vec2 position;
    float radius = 1;
};

struct DrivingStyle {
    float cruise_speed = 12;     // units per second on a straight
    float corner_speed = 5;      // through a right-angle turn
    float comfort_brake = 5;     // units/s² a careful driver plans with
    float arrive_within = 0.8f;  // units from the route's end counted as there
    float gap = 4;               // units kept clear in front of the bumper
    float patience = 4;          // seconds stopped for traffic before going round it
    float pass_offset = 4.5f;    // units sideways from the lane while going round
};

// A rectangle on the ground: a car's body or a pedestrian's footprint.
struct Footprint {
    glm::vec2 centre;
    glm::vec2 heading;      // unit, along the length
    glm::vec2 half_extent;  // half width, half length
};

// Whether two footprints overlap (separating axes).
bool overlap(const Footprint& a, const Footprint& b);

class Autopilot {
  public:
    explicit Autopilot(DrivingStyle style = {}) : style_(style) {}

    // A new route (at least one point); the last point is where the car stops.
    void set_route(std::vector<glm::vec2> route);
    const std::vector<glm::vec2>& route() const { return route_; }

    // The inputs for the next `dt` seconds.
    Controls drive(const CarState& car, const Handling& handling, std::span<const Obstacle> traffic,
                   float dt);

    // Along the route from the car's last position to its end, units.
    float remaining() const { return remaining_; }
    // At the end and standing still.
    bool arrived() const { return arrived_; }
    // The last drive() held the car back for traffic.
    bool waiting_for_traffic() const { return waiting_; }

  private:
    void track(glm::vec2 position);
    glm::vec2 point_ahead(float distance) const;
    float speed_limit_ahead(const Handling& handling) const;
    // The least speed traffic allows, and the obstacle that sets it (or none).
    float traffic_limit(const CarState& car, const Handling& handling,
                        std::span<const Obstacle> traffic, const Obstacle** blocker) const;

    DrivingStyle style_;
    std::vector<glm::vec2> route_;
    size_t segment_ = 0;  // the car is along route_[segment_] -> route_[segment_ + 1]
    float along_ = 0;     // units from route_[segment_]
    float remaining_ = 0;
    bool arrived_ = false;
    bool waiting_ = false;
    float waited_ = 0;      // seconds held back for traffic in a row
    float passing_ = 0;     // seconds left of going round a blocker after running out of patience
    Obstacle blocker_{};    // the traffic being gone round
    float pass_side_ = -1;  // +1 round it on the right, -1 on the left
};

}  // namespace app
