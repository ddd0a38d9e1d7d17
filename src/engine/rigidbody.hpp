#pragma once
// A rigid body on the ground plane, simulated by the physics bridge at the fixed step.
// Dynamic bodies move by velocity, forces and contacts and write their position and rotation
// (about world y) back to the object's transform after each step; kinematic bodies move only by
// their velocity and by code; static bodies stay where code puts them. A transform that code
// changed between steps is where the body is at the next step. Velocities are world units per
// second on the x-z plane (y is always 0); angular velocity is radians per second about world y.

#include <cstdint>
#include <optional>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/component.hpp"

namespace engine {

template <class T>
class TypeBuilder;

enum class BodyType { Dynamic, Kinematic, Static };

// A solid shape the body touches: `normal` (unit, on the ground plane) points from the other
// shape towards this body, `point` is the middle of where they touch, in world units.
struct BodyContact {
    glm::vec3 normal{0, 0, 0};
    glm::vec3 point{0, 0, 0};
};

class Rigidbody : public Component {
  public:
    Rigidbody();

    BodyType body_type = BodyType::Dynamic;
    float mass = 1;                 // of the whole body, whatever its colliders' sizes
    float linear_damping = 0;       // per second
    float angular_damping = 0.05f;  // per second

    glm::vec3 velocity() const { return {velocity_.x, 0, velocity_.z}; }
    float speed() const;  // length of velocity()
    void set_velocity(glm::vec3 v) { velocity_ = {v.x, 0, v.z}; }
    glm::vec3 angular_velocity() const { return {0, angular_velocity_.y, 0}; }
    void set_angular_velocity(glm::vec3 w) { angular_velocity_ = {0, w.y, 0}; }
    // Force in world units (mass x units / s^2) at the centre of mass during the next step.
    void add_force(glm::vec3 force) { force_ += glm::vec3(force.x, 0, force.z); }
    // Puts the body (and its object) there at the start of the next step.
    void move_position(glm::vec3 position) { move_to_ = position; }
    void move_rotation(glm::quat rotation) { rotate_to_ = rotation; }

    // Keeps the velocity at `v` through every step, contacts and damping notwithstanding, until
    // release_velocity (the scenario runner's `player velocity`; controls yield meanwhile).
    void hold_velocity(glm::vec3 v);
    void release_velocity() { held_.reset(); }
    bool velocity_held() const { return held_.has_value(); }

    // The solid contacts (no trigger volumes) touching the body after the last physics step;
    // empty before its first step.
    const std::vector<BodyContact>& contacts() const { return contacts_; }

    void onEnable() override;
    void onDisable() override;

    uint64_t stable_id() const { return stable_id_; }
    static void describe(TypeBuilder<Rigidbody>& t);

  private:
    friend class PhysicsWorld;
    glm::vec3 velocity_{0, 0, 0};
    glm::vec3 angular_velocity_{0, 0, 0};
    glm::vec3 force_{0, 0, 0};
    std::optional<glm::vec3> held_;
    std::optional<glm::vec3> move_to_;
    std::optional<glm::quat> rotate_to_;
    std::vector<BodyContact> contacts_;
    uint64_t stable_id_;
};

}  // namespace engine
