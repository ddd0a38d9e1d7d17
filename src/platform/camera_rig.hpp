#pragma once
// The camera rig: an object that follows the player's vehicle from behind and above
// (chase_follow.hpp), by game time, so that it is steady at any frame rate. The game hides it
// (deactivates its object) during cut-scenes; a camera on it or below it looks where the rig
// looks.

#include <cstdint>

#include <glm/vec3.hpp>

#include "engine/component.hpp"
#include "engine/handle.hpp"
#include "platform/chase_follow.hpp"

namespace engine {

class CameraRig : public Component {
  public:
    ObjectRef target;             // none: the vehicle root above the active object tagged "Player"
    glm::vec3 offset{0, 8, -10};  // metres, in the target's yaw frame: up and behind
    float look_ahead = 8;         // metres in front of the target
    float follow_time = 0.15f;    // seconds, time constant of following its place; 0 snaps
    float turn_time = 0.1f;       // seconds, time constant of turning with it; 0 snaps

    void start() override { follow(0, true); }
    void update() override;

    // Where the rig stands and looks this frame (its transform is the eye, turned to look_at).
    const ChasePose& pose() const { return chase_.pose(); }

  private:
    void follow(float dt, bool snap);
    Object* player_root();  // looked up again only when the object trees changed
    ChaseFraming framing() const;

    ChaseFollow chase_;
    ObjectRef player_;
    uint64_t player_revision_ = 0;
    bool player_known_ = false;
};

}  // namespace engine
