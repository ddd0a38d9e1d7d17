#pragma once
// The chase camera's motion behind a vehicle.
// Needs: each frame, the vehicle's place and forward axis and the frame's seconds.
// Gives: where the eye stands (behind and above the vehicle), the point it keeps in the middle
// of the framing (the vehicle, a metre up) and the point ahead it looks at.
// How: a focus point follows the vehicle and a heading follows the vehicle's yaw, each by
// exponential decay with its own time constant, k = 1 - exp(-dt / tau) per frame, so that the
// motion is the same at 30, 60 or 144 frames a second. The eye stands at a fixed offset in
// the smoothed heading's frame, so through a junction it swings round the car on a circle
// instead of cutting across the corner, and the view turns onto the new street as soon as the
// car does (a tenth of a second behind it). The heading is the body's forward axis, never the
// direction of travel, so reversing does not swing the camera round.

#include <glm/vec3.hpp>

namespace engine {

struct ChaseFraming {
    glm::vec3 offset{0, 5, -9};  // metres, in the vehicle's yaw frame: up and behind
    float look_ahead = 6;        // metres in front of the vehicle
    float eye_height = 1;        // metres: the car's middle, not its wheels
    float follow_time = 0.15f;   // seconds, time constant of the focus; 0 snaps
    float turn_time = 0.1f;      // seconds, time constant of the heading; 0 snaps
};

struct ChasePose {
    glm::vec3 eye{0, 0, 0};
    glm::vec3 focus{0, 0, 0};    // the followed point, eye_height above the smoothed place
    glm::vec3 look_at{0, 0, 1};  // look_ahead in front of the focus on the heading
    float yaw = 0;               // radians, of the smoothed heading: 0 along +z, pi/2 along +x
};

class ChaseFollow {
  public:
    // At the vehicle's place and heading at once.
    void snap(glm::vec3 place, glm::vec3 forward, const ChaseFraming& framing);
    // One frame of `dt` seconds (0: no time passes, nothing moves); the first one snaps, and
    // so does one after the vehicle jumped more than 25 m (put at a new place).
    void step(glm::vec3 place, glm::vec3 forward, float dt, const ChaseFraming& framing);
    const ChasePose& pose() const { return pose_; }

  private:
    void place_eye(const ChaseFraming& framing);

    bool started_ = false;
    glm::vec3 place_{0, 0, 0};  // the smoothed vehicle place, on its wheels
    float yaw_ = 0;
    ChasePose pose_;
};

// The yaw (radians, 0 along +z, pi/2 along +x) of a direction seen from above, or `keep` when
// it points straight up or down.
float yaw_of(glm::vec3 direction, float keep);

}  // namespace engine
