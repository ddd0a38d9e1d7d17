/*
 * Each frame the target's position and forward axis go through the chase follower, and the
 * resulting eye and look direction are written to this object's transform. Starting takes the same
 * path but snaps instead of smoothing. Without a set target the rig follows the player's vehicle
 * root, and with neither it stays where it is.
 */
#include "platform/camera_rig.hpp"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/object.hpp"
#include "engine/reflection.hpp"
#include "engine/runtime.hpp"
#include "platform/vehicle_controller.hpp"

namespace engine {

void CameraRig::update() {
    follow(static_cast<float>(game_clock().delta_time()), false);
}

ChaseFraming CameraRig::framing() const {
    ChaseFraming f;
    // eye_height is not set here, so it keeps ChaseFraming's default of 1 m.
    f.offset = offset;
    f.look_ahead = look_ahead;
    f.follow_time = follow_time;
    f.turn_time = turn_time;
    return f;
}

void CameraRig::follow(float dt, bool snap) {
    Object* t = target.get();
    if (!t) t = player_root();
    if (!t) return;
    const glm::vec3 place = t->transform().position();
    const glm::vec3 forward = t->transform().forward();
    if (snap)
        chase_.snap(place, forward, framing());
    else
        chase_.step(place, forward, dt, framing());
    const ChasePose& pose = chase_.pose();
    transform().set_position(pose.eye);
    const glm::vec3 look = pose.look_at - pose.eye;
    // With the eye on the look point there is no direction to normalize, so the old rotation
    // stays.
    if (glm::length(look) > 1e-4f)
        transform().set_rotation(glm::quatLookAtLH(glm::normalize(look), glm::vec3(0, 1, 0)));
}

Object* CameraRig::player_root() {
    const uint64_t revision = world().revision();
    // A failed lookup is remembered too, so a world without a player is searched once per
    // revision.
    if (!player_known_ || revision != player_revision_) {
        Object* root = player_vehicle_root();
        player_ = root ? root->ref() : ObjectRef();
        player_revision_ = revision;
        player_known_ = true;
    }
    return player_.get();
}

static const Register<CameraRig> registration("CameraRig", [](auto& t) {
    t.field("target", &CameraRig::target);
    t.field("offset", &CameraRig::offset);
    t.field("look_ahead", &CameraRig::look_ahead);
    t.field("follow_time", &CameraRig::follow_time);
    t.field("turn_time", &CameraRig::turn_time);
});

}  // namespace engine
