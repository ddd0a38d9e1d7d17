/*
 * Keeps a body's velocity in the ground plane, enters the body in the running physics world while
 * it is enabled, and lists its fields for reflection.
 */
#include "engine/rigidbody.hpp"

#include <glm/geometric.hpp>

#include "engine/physics_world.hpp"
#include "engine/reflection.hpp"

namespace engine {

Rigidbody::Rigidbody() : stable_id_(next_physics_id()) {}

float Rigidbody::speed() const {
    return glm::length(velocity());
}

// Drops y, so (3, 5, 4) is held as (3, 0, 4), speed 5. velocity_ changes at once, so velocity()
// shows it before the next step.
void Rigidbody::hold_velocity(glm::vec3 v) {
    held_ = glm::vec3(v.x, 0, v.z);
    velocity_ = *held_;
}

void Rigidbody::onEnable() {
    if (PhysicsWorld* p = PhysicsWorld::running()) p->add(*this);
}

// With no physics world running there is nothing to leave, and the call does nothing.
void Rigidbody::onDisable() {
    if (PhysicsWorld* p = PhysicsWorld::running()) p->remove(*this);
}

void Rigidbody::describe(TypeBuilder<Rigidbody>& t) {
    t.enum_field("body_type", &Rigidbody::body_type, {"Dynamic", "Kinematic", "Static"});
    t.field("mass", &Rigidbody::mass);
    t.field("linear_damping", &Rigidbody::linear_damping);
    t.field("angular_damping", &Rigidbody::angular_damping);
    t.field("velocity", &Rigidbody::velocity_);  // run-time state, y always 0
    t.field("angular_velocity", &Rigidbody::angular_velocity_);
    t.op("speed", &Rigidbody::speed);
    // The id counter of bodies and colliders: a relaunched run numbers them as the first did.
    t.reset_each_run(&reset_physics_ids);
}

static const Register<Rigidbody> registration("Rigidbody", &Rigidbody::describe);

}  // namespace engine
