#pragma once
// Colliders on the ground plane: a box or a circle in the object's local x-z plane, solid or a
// trigger volume. A collider belongs to the nearest Rigidbody on its object or an ancestor;
// without one it is static (it still follows its object when code moves it). Its shape scales
// with the object's lossy scale. The physics bridge (physics_world.hpp) mirrors enabled
// colliders of active objects into Box2D; trigger volumes raise onTriggerEnter/Stay/Exit on
// both objects' components (trigger_overlaps.hpp).

#include <cstdint>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/component.hpp"

namespace engine {

class Rigidbody;
template <class T>
class TypeBuilder;

class Collider : public Component {
  public:
    Collider();

    bool is_trigger = false;
    glm::vec2 center{0, 0};  // local x, z of the shape's centre, before the object's scale
    // Of its surface, as Box2D's: two touching surfaces rub with the geometric mean of theirs,
    // so a collider of 0 slides freely along anything it touches.
    float friction = 0.3f;

    // The centre of the shape in world space (y of the object).
    glm::vec3 world_center() const;
    // The Rigidbody this collider moves with (on its object or the nearest ancestor that has
    // one, enabled and active), or nullptr for a static collider.
    Rigidbody* attached_rigidbody() const;
    // Order of trigger callbacks: fixed for the collider's life, later colliders sort later.
    uint64_t stable_id() const { return stable_id_; }

    void onEnable() override;
    void onDisable() override;

  protected:
    template <class T>
    static void describe_common(TypeBuilder<T>& t);

  private:
    friend class PhysicsWorld;
    friend class TriggerOverlaps;
    uint64_t stable_id_;
    bool can_move_ = false;  // set by the bridge: dynamic, kinematic or moved by code
};

class BoxCollider : public Collider {
  public:
    glm::vec2 size{1, 1};  // local x and z extents, before the object's scale
    static void describe(TypeBuilder<BoxCollider>& t);
};

class CircleCollider : public Collider {
  public:
    float radius = 0.5f;  // before the object's scale (the larger of x and z)
    static void describe(TypeBuilder<CircleCollider>& t);
};

}  // namespace engine
