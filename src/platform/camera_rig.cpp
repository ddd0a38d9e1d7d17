/*
 * Moves the rig towards a point behind its target and turns it to face that target. The start and
 * update hooks share one follow step and differ only in the blend: start jumps there, update
 * eases. Without a set target, the player's vehicle root is used and cached.
 */
#include "platform/camera_rig.hpp"

#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/object.hpp"
#include "engine/reflection.hpp"
#include "engine/runtime.hpp"
#include "platform/vehicle_controller.hpp"

namespace engine {

void CameraRig::update() {
    float dt = static_cast<float>(game_clock().delta_time());
    // Exponential easing makes the motion independent of frame rate: at speed 4, a 0.1 s step
    // covers 1 - e^-0.4, about 33% of the gap, as do two steps of 0.05 s.
    follow(follow_speed <= 0 ? 1 : 1 - std::exp(-follow_speed * dt));
}

void CameraRig::follow(float blend) {
    Object* t = target.get();
    if (!t) t = player_root();
    if (!t) return;
    glm::vec3 f = t->transform().forward();
    // Only yaw is taken, so the target's pitch and roll don't swing the rig. Facing +x gives 90
    // degrees and turns the offset (0, 8, -10) into (-10, 8, 0).
    float yaw = std::atan2(f.x, f.z);
    glm::vec3 focus = t->transform().position();
    glm::vec3 wanted = focus + glm::angleAxis(yaw, glm::vec3(0, 1, 0)) * offset;
    glm::vec3 now = transform().position();
    glm::vec3 at = now + (wanted - now) * blend;
    transform().set_position(at);
    glm::vec3 look = focus - at;
    // Normalizing a near-zero vector gives no usable direction, so the old rotation stays.
    if (glm::length(look) > 1e-4f)
        transform().set_rotation(glm::quatLookAtLH(glm::normalize(look), glm::vec3(0, 1, 0)));
}

Object* CameraRig::player_root() {
    const uint64_t revision = world().revision();
    // The flag forces the first lookup whatever the revision is. A lookup that finds no player is
    // cached too.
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
    t.field("follow_speed", &CameraRig::follow_speed);
});

}  // namespace engine
