/*
 * Ties colliders to the running physics world: enabling adds one, disabling removes it, and
 * without a running world both do nothing. Centre and owning body are worked out afresh on each
 * call.
 */
#include "engine/collider.hpp"

#include "engine/object.hpp"
#include "engine/physics_world.hpp"
#include "engine/reflection.hpp"
#include "engine/rigidbody.hpp"

namespace engine {

Collider::Collider() : stable_id_(next_physics_id()) {}

glm::vec3 Collider::world_center() const {
    // The second 2D coordinate is local z: center (1, 2) becomes the local point (1, 0, 2).
    return transform().transform_point(glm::vec3(center.x, 0, center.y));
}

Rigidbody* Collider::attached_rigidbody() const {
    // The climb starts at the collider's own object; a disabled or destroyed body is passed over
    // and the search goes on upwards.
    for (const Object* o = &object(); o; o = o->parent())
        for (auto& c : o->components())
            if (auto* rb = dynamic_cast<Rigidbody*>(c.get());
                rb && !rb->destroyed() && rb->is_active_and_enabled())
                return rb;
    return nullptr;
}

void Collider::onEnable() {
    if (PhysicsWorld* p = PhysicsWorld::running()) p->add(*this);
}

void Collider::onDisable() {
    if (PhysicsWorld* p = PhysicsWorld::running()) p->remove(*this);
}

template <class T>
void Collider::describe_common(TypeBuilder<T>& t) {
    // A pointer to an inherited member has type bool Collider::*, so the cast turns it into one of
    // T.
    t.field("is_trigger", static_cast<bool T::*>(&Collider::is_trigger));
    t.field("center", static_cast<glm::vec2 T::*>(&Collider::center));
    t.field("friction", static_cast<float T::*>(&Collider::friction));
}

void BoxCollider::describe(TypeBuilder<BoxCollider>& t) {
    describe_common(t);
    t.field("size", &BoxCollider::size);
}

void CircleCollider::describe(TypeBuilder<CircleCollider>& t) {
    describe_common(t);
    t.field("radius", &CircleCollider::radius);
}

static const Register<BoxCollider> box_registration("BoxCollider", &BoxCollider::describe);
static const Register<CircleCollider> circle_registration("CircleCollider",
                                                          &CircleCollider::describe);

}  // namespace engine
