#pragma once
// The camera rig: an object that follows the player's vehicle from behind and above. The game
// hides it (deactivates its object) during cut-scenes; a camera on it or below it looks where
// the rig looks.

#include <cstdint>

#include <glm/vec3.hpp>

#include "engine/component.hpp"
#include "engine/handle.hpp"

namespace engine {

class CameraRig : public Component {
  public:
    ObjectRef target;             // none: the vehicle root above the active object tagged "Player"
    glm::vec3 offset{0, 8, -10};  // in the target's yaw frame: up and behind
    float follow_speed = 4;       // per second; 0 snaps to the target every frame

    void start() override { follow(1); }
    void update() override;

  private:
    void follow(float blend);  // 1: at the target's place at once
    Object* player_root();     // looked up again only when the object trees changed

    ObjectRef player_;
    uint64_t player_revision_ = 0;
    bool player_known_ = false;
};

}  // namespace engine
