#pragma once
// The physics bridge: colliders and rigid bodies of the running game mirrored into a Box2D
// world with zero gravity on the ground plane (Box2D x = world x, Box2D y = world z; a Box2D
// angle a is a turn of -a about world y). The runtime installs one per run and steps it at the
// fixed step; after each step it raises the trigger callbacks.

#include <cstdint>
#include <memory>

#include "engine/runtime.hpp"

namespace engine {

class Collider;
class Rigidbody;

class PhysicsWorld final : public PhysicsStepper {
  public:
    PhysicsWorld();
    ~PhysicsWorld() override;

    // The bridge of the running game, or nullptr (no run, or another stepper installed).
    static PhysicsWorld* running();

    // One step of `seconds`: bodies and colliders take the transforms code changed, Box2D
    // steps, dynamic and kinematic bodies write their poses back, trigger callbacks run.
    void step(double seconds) override;

    // Called by the components when they are enabled on an active object / disabled, removed
    // or deactivated. Bodies and fixtures are made or moved at the start of the next step.
    void add(Collider& collider);
    void remove(Collider& collider);
    void add(Rigidbody& body);
    void remove(Rigidbody& body);

    size_t body_count() const;  // Box2D bodies alive (one per Rigidbody and per static collider)

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// Ids that order colliders and bodies: increasing in creation order, never reused within a
// run; every run starts them again (registered with Rigidbody).
uint64_t next_physics_id();
void reset_physics_ids();  // ids start again from 1: only between runs

}  // namespace engine
