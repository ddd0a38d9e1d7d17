// The physics bridge.
// Needs: the Rigidbody and Collider components enabled on active objects (they add and remove
// themselves), and their objects' transforms, which game code may change between steps.
// Gives: one Box2D body per Rigidbody (its colliders, on its object and on descendants without
// a nearer Rigidbody, are its fixtures) and one static body per collider without a Rigidbody;
// poses written back to the transforms after each step, with each body's solid contacts;
// trigger callbacks after each step.
// How: before each step, every record whose transform's version moved since it last looked
// compares its object's world pose (and the body's velocity and settings) with what it last
// saw and moves Box2D only where code changed them; a collider whose transform, fields and
// owner's pose are as they were is not looked at further (scenery that never moves costs a
// few comparisons a step), and one whose fixture would come out different (owner, shape,
// offset or scale) has it rebuilt. A collider finds its owner again only when the object
// trees or the set of bodies changed. After the
// step, dynamic and kinematic bodies write their pose back and remember the pose as the
// transform then reads it, so that the next comparison sees only changes made by code.
// Records are kept in stable-id order, so that Box2D sees bodies and fixtures in the same
// order in every run.

#include "engine/physics_world.hpp"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include <glm/geometric.hpp>

#include "engine/collider.hpp"
#include "engine/object.hpp"
#include "engine/reflection.hpp"
#include "engine/rigidbody.hpp"
#include "engine/trigger_overlaps.hpp"
#include "engine/world.hpp"

namespace engine {

namespace {

constexpr float kMinExtent = 0.005f;  // world units: the smallest half size Box2D accepts here
// World units and radians: fixtures closer to each other than this are the same fixture.
constexpr float kSameShape = 1e-5f;

struct Pose {
    glm::vec3 position{0, 0, 0};
    glm::quat rotation{1, 0, 0, 0};
    bool operator==(const Pose&) const = default;
};

Pose pose_of(const Transform& t) {
    return {t.position(), t.rotation()};
}

// Radians about world y of the rotation's forward axis.
float yaw_of(glm::quat q) {
    glm::vec3 f = q * glm::vec3(0, 0, 1);
    return std::atan2(f.x, f.z);
}

b2Vec2 plane(glm::vec3 p) {
    return {p.x, p.z};
}
float box2d_angle(glm::quat q) {
    return -yaw_of(q);
}

b2BodyType box2d_type(BodyType t) {
    switch (t) {
        case BodyType::Kinematic:
            return b2_kinematicBody;
        case BodyType::Static:
            return b2_staticBody;
        case BodyType::Dynamic:
            break;
    }
    return b2_dynamicBody;
}

// A fixture as built: rebuilt whenever any of it changes.
struct FixtureShape {
    bool circle = false;
    b2Vec2 half{kMinExtent, kMinExtent};  // box half extents
    float radius = 0;
    b2Vec2 offset{0, 0};  // centre in the body's frame
    float angle = 0;      // box angle in the body's frame
    bool trigger = false;
    float friction = 0;
    // The same fixture to within rounding. The offset and angle are worked out in the body's
    // frame from world poses, so a collider riding still on its moving object comes out a few
    // tenths of a micrometre different at every step; within kSameShape of what was built, the
    // fixture is kept rather than rebuilt (and the difference never adds up: this compares with
    // the shape as built).
    bool same_as(const FixtureShape& o) const {
        auto near = [](float a, float b) { return std::abs(a - b) <= kSameShape; };
        auto near2 = [&](b2Vec2 a, b2Vec2 b) { return near(a.x, b.x) && near(a.y, b.y); };
        return circle == o.circle && trigger == o.trigger && friction == o.friction &&
               near2(half, o.half) && near(radius, o.radius) && near2(offset, o.offset) &&
               near(angle, o.angle);
    }
};

}  // namespace

struct PhysicsWorld::Impl {
    struct BodyRecord {
        Rigidbody* rb;
        b2Body* body;
        Pose seen;           // the transform's world pose as last read or written
        b2Vec2 b2_position;  // the body's pose as last set or read
        float b2_angle = 0;
        glm::vec3 seen_velocity{0, 0, 0}, seen_angular{0, 0, 0};
        BodyType type;
        float mass = -1, linear_damping = -1, angular_damping = -1;
        bool moved = false;  // a static body moved by code
        bool mass_dirty = true;
        uint32_t seen_version = 0;  // the transform's version when `seen` was read
        uint64_t seen_changes = 0;  // counts changes of `seen`, which its colliders' shapes follow
        float seen_angle = 0;       // box2d_angle(seen.rotation), while seen_angle_known
        bool seen_angle_known = false;

        void saw(const Pose& pose, const Transform& t) {
            seen = pose;
            seen_version = t.version();
            ++seen_changes;
            seen_angle_known = false;
        }
        float angle_of_seen() {
            if (!seen_angle_known) {
                seen_angle = box2d_angle(seen.rotation);
                seen_angle_known = true;
            }
            return seen_angle;
        }
    };
    // What a collider's fixture was last built from, besides the poses.
    struct ColliderInputs {
        bool trigger = false;
        glm::vec2 center{0, 0};
        glm::vec2 size{0, 0};
        float radius = 0;
        float friction = 0;
        bool operator==(const ColliderInputs&) const = default;
    };
    struct ColliderRecord {
        Collider* collider;
        const BoxCollider* box = nullptr;  // the collider as its kind, one of the two set
        const CircleCollider* circle = nullptr;
        uint64_t owner = 0;          // stable id of the Rigidbody, 0 for a static collider
        b2Body* own_body = nullptr;  // the static body of a collider without a Rigidbody
        b2Fixture* fixture = nullptr;
        FixtureShape shape;
        Pose seen;
        float seen_angle = 0;           // box2d_angle(seen.rotation), for a static collider
        glm::vec3 seen_scale{0, 0, 0};  // its lossy scale as last seen
        bool moved = false;             // a collider without a Rigidbody moved by code
        // The last sync: done at all, the transform's version, the owner's count of pose
        // changes and the fields; all the same again, the fixture would come out the same.
        bool synced = false;
        uint32_t seen_version = 0;
        uint64_t owner_changes = 0;
        ColliderInputs inputs;
        // The owner as last found, while the world's revision and bodies_epoch stay.
        uint64_t owner_revision = 0, owner_epoch = 0;
        bool owner_known = false;
        BodyRecord* owner_record = nullptr;

        ColliderInputs current_inputs() const {
            ColliderInputs in;
            in.trigger = collider->is_trigger;
            in.center = collider->center;
            in.friction = collider->friction;
            if (box) in.size = box->size;
            if (circle) in.radius = circle->radius;
            return in;
        }
    };

    b2World world{b2Vec2(0, 0)};
    std::map<uint64_t, BodyRecord> bodies;
    std::map<uint64_t, ColliderRecord> colliders;
    uint64_t bodies_epoch = 0;  // moves on whenever a body record is made or dropped
    TriggerOverlaps triggers;
    const TypeInfo* rigidbody_type = registered_type(typeid(Rigidbody));

    Impl() { world.SetAllowSleeping(false); }

    BodyRecord* body_of(const Rigidbody& rb) {
        auto it = bodies.find(rb.stable_id());
        return it != bodies.end() && it->second.rb == &rb ? &it->second : nullptr;
    }

    // The nearest Rigidbody on the collider's object or an ancestor that has a body.
    // Compares registered types rather than casting: it runs for every collider every step.
    BodyRecord* owner_of(const Collider& c) {
        if (bodies.empty()) return nullptr;
        for (const Object* o = &c.object(); o; o = o->parent())
            for (auto& comp : o->components())
                if (comp->type() == rigidbody_type)
                    if (BodyRecord* r = body_of(static_cast<const Rigidbody&>(*comp))) return r;
        return nullptr;
    }

    BodyRecord* cached_owner_of(ColliderRecord& r) {
        const uint64_t revision = r.collider->object().world().revision();
        if (!r.owner_known || r.owner_revision != revision || r.owner_epoch != bodies_epoch) {
            r.owner_record = owner_of(*r.collider);
            r.owner_revision = revision;
            r.owner_epoch = bodies_epoch;
            r.owner_known = true;
        }
        return r.owner_record;
    }

    void drop_fixture(ColliderRecord& r) {
        if (r.fixture) {
            triggers.fixtures_changed();
            if (r.owner) {
                auto it = bodies.find(r.owner);
                if (it != bodies.end()) {
                    it->second.body->DestroyFixture(r.fixture);
                    it->second.mass_dirty = true;
                }
            } else if (r.own_body) {
                r.own_body->DestroyFixture(r.fixture);
            }
        }
        r.fixture = nullptr;
    }

    void drop_own_body(ColliderRecord& r) {
        if (!r.own_body) return;
        if (!r.owner) r.fixture = nullptr;  // destroyed with the body
        world.DestroyBody(r.own_body);
        triggers.fixtures_changed();
        r.own_body = nullptr;
    }

    // --- before the step ---------------------------------------------------------------------

    void sync_body(BodyRecord& r) {
        Rigidbody& rb = *r.rb;
        Transform& t = rb.transform();
        if (rb.move_to_) t.set_position(*rb.move_to_);
        if (rb.rotate_to_) t.set_rotation(*rb.rotate_to_);
        rb.move_to_.reset();
        rb.rotate_to_.reset();
        if (t.version() != r.seen_version) {
            if (Pose now = pose_of(t); now != r.seen) {
                r.saw(now, t);
                r.b2_position = plane(now.position);
                r.b2_angle = r.angle_of_seen();
                r.body->SetTransform(r.b2_position, r.b2_angle);
                if (rb.body_type == BodyType::Static) r.moved = true;
            } else {
                r.seen_version = t.version();
            }
        }
        if (rb.body_type != r.type) {
            r.type = rb.body_type;
            r.body->SetType(box2d_type(r.type));
            r.mass_dirty = true;
        }
        if (rb.mass != r.mass) r.mass_dirty = true;
        if (rb.linear_damping != r.linear_damping) {
            r.linear_damping = rb.linear_damping;
            r.body->SetLinearDamping(std::max(0.0f, r.linear_damping));
        }
        if (rb.angular_damping != r.angular_damping) {
            r.angular_damping = rb.angular_damping;
            r.body->SetAngularDamping(std::max(0.0f, r.angular_damping));
        }
        if (rb.held_) rb.velocity_ = *rb.held_;
        rb.velocity_.y = 0;
        rb.angular_velocity_.x = rb.angular_velocity_.z = 0;
        if (rb.velocity_ != r.seen_velocity) r.body->SetLinearVelocity(plane(rb.velocity_));
        if (rb.angular_velocity_ != r.seen_angular)
            r.body->SetAngularVelocity(-rb.angular_velocity_.y);
        if (rb.force_ != glm::vec3(0, 0, 0)) r.body->ApplyForceToCenter(plane(rb.force_), true);
        rb.force_ = {0, 0, 0};
    }

    // The collider's shape in the frame of a body whose object has world pose `frame`, of
    // Box2D angle `frame_angle` (box2d_angle(frame.rotation), worked out once per body).
    static FixtureShape shape_in(const ColliderRecord& r, const Pose& frame, float frame_angle) {
        const Collider& c = *r.collider;
        FixtureShape s;
        s.trigger = c.is_trigger;
        s.friction = std::max(0.0f, c.friction);
        const Transform& t = c.transform();
        glm::vec3 scale = glm::abs(t.lossy_scale());
        b2Rot body_rot(frame_angle);
        s.offset = b2MulT(body_rot, plane(c.world_center()) - plane(frame.position));
        const glm::quat rotation = t.rotation();
        // A collider turned as its body's object (most are on it) has the body's angle.
        s.angle = (rotation == frame.rotation ? frame_angle : box2d_angle(rotation)) - frame_angle;
        if (const BoxCollider* box = r.box) {
            s.half = {std::max(kMinExtent, std::abs(box->size.x) * scale.x / 2),
                      std::max(kMinExtent, std::abs(box->size.y) * scale.z / 2)};
        } else if (const CircleCollider* circle = r.circle) {
            s.circle = true;
            s.radius = std::max(kMinExtent, std::abs(circle->radius) * std::max(scale.x, scale.z));
        }
        return s;
    }

    void build_fixture(ColliderRecord& r, b2Body* body) {
        b2PolygonShape box;
        b2CircleShape circle;
        b2FixtureDef def;
        if (r.shape.circle) {
            circle.m_p = r.shape.offset;
            circle.m_radius = r.shape.radius;
            def.shape = &circle;
        } else {
            box.SetAsBox(r.shape.half.x, r.shape.half.y, r.shape.offset, r.shape.angle);
            def.shape = &box;
        }
        def.density = 1;
        def.friction = r.shape.friction;
        def.isSensor = r.shape.trigger;
        def.userData.pointer = reinterpret_cast<uintptr_t>(r.collider);
        r.fixture = body->CreateFixture(&def);
        triggers.fixtures_changed();
        // A trigger's own static body stays out of Box2D's broad phase: it never collides,
        // the overlap pass finds its pairs, and a traffic car moved by code every step would
        // otherwise be moved in Box2D's tree and paired by it at every step for nothing.
        if (body == r.own_body && body->IsEnabled() == r.shape.trigger)
            body->SetEnabled(!r.shape.trigger);
    }

    void sync_collider(ColliderRecord& r) {
        Collider& c = *r.collider;
        BodyRecord* owner = cached_owner_of(r);
        uint64_t owner_id = owner ? owner->rb->stable_id() : 0;
        if (owner_id != r.owner || (!owner && !r.own_body)) {
            drop_fixture(r);
            if (owner) drop_own_body(r);
            r.owner = owner_id;
            if (owner) owner->mass_dirty = true;
            r.synced = false;
        }
        const Transform& t = c.transform();
        const ColliderInputs inputs = r.current_inputs();
        const uint64_t owner_changes = owner ? owner->seen_changes : 0;
        if (!(r.synced && r.fixture && t.version() == r.seen_version &&
              owner_changes == r.owner_changes && inputs == r.inputs)) {
            b2Body* body;
            // The shape as it would be built now: the one built, unless it was worked out again.
            FixtureShape worked_out;
            const FixtureShape* shape = &worked_out;
            if (owner) {
                body = owner->body;
                worked_out = shape_in(r, owner->seen, owner->angle_of_seen());
            } else {
                const glm::vec3 position = t.position();
                const glm::quat rotation = t.rotation();
                const glm::vec3 scale = t.lossy_scale();
                // The shape in the body's own frame follows only the turn, the scale and the
                // fields: a collider moved without those changing keeps its fixture as it is.
                const bool same_frame = r.own_body && r.fixture && r.synced &&
                                        rotation == r.seen.rotation && scale == r.seen_scale &&
                                        inputs == r.inputs;
                const float angle = same_frame ? r.seen_angle : box2d_angle(rotation);
                if (!r.own_body) {
                    b2BodyDef def;
                    def.type = b2_staticBody;
                    def.position = plane(position);
                    def.angle = angle;
                    r.own_body = world.CreateBody(&def);
                    r.seen.position = position;
                    r.seen.rotation = rotation;
                } else if (position != r.seen.position || rotation != r.seen.rotation) {
                    r.seen.position = position;
                    r.seen.rotation = rotation;
                    r.moved = true;
                    r.own_body->SetTransform(plane(position), angle);
                }
                r.seen_angle = angle;
                r.seen_scale = scale;
                body = r.own_body;
                if (same_frame)
                    shape = &r.shape;
                else
                    worked_out = shape_in(r, r.seen, angle);
            }
            if (!r.fixture || !shape->same_as(r.shape)) {
                drop_fixture(r);
                r.shape = *shape;
                build_fixture(r, body);
                if (owner) owner->mass_dirty = true;
            }
            r.synced = true;
            r.seen_version = t.version();
            r.owner_changes = owner_changes;
            r.inputs = inputs;
        }
        c.can_move_ = owner ? owner->type != BodyType::Static || owner->moved : r.moved;
    }

    void update_mass(BodyRecord& r) {
        r.mass_dirty = false;
        r.mass = r.rb->mass;
        r.body->ResetMassData();
        if (r.type != BodyType::Dynamic) return;
        b2MassData md;
        r.body->GetMassData(&md);
        float m = std::max(1e-4f, r.mass);
        if (md.mass > 0) {
            md.I *= m / md.mass;
        } else {
            md.center = {0, 0};
            md.I = m * 0.5f;  // a body without colliders: a disc of radius 1
        }
        md.mass = m;
        r.body->SetMassData(&md);
    }

    // --- after the step ----------------------------------------------------------------------

    void write_back(BodyRecord& r) {
        Rigidbody& rb = *r.rb;
        if (r.type != BodyType::Static) {
            b2Vec2 p = r.body->GetPosition();
            float a = r.body->GetAngle();
            if (p != r.b2_position || a != r.b2_angle) {
                Transform& t = rb.transform();
                glm::quat rot = t.rotation();
                float turn = -a - yaw_of(rot);
                t.set_position({p.x, t.position().y, p.y});
                t.set_rotation(glm::angleAxis(turn, glm::vec3(0, 1, 0)) * rot);
                r.b2_position = p;
                r.b2_angle = a;
                r.saw(pose_of(t), t);
            }
        }
        b2Vec2 v = r.body->GetLinearVelocity();
        rb.velocity_ = rb.held_ ? *rb.held_ : glm::vec3(v.x, 0, v.y);
        rb.angular_velocity_ = {0, -r.body->GetAngularVelocity(), 0};
        r.seen_velocity = rb.velocity_;
        r.seen_angular = rb.angular_velocity_;
        read_contacts(r);
    }

    // The solid contacts touching the body after the step, each as its manifold's normal turned
    // to point at this body and the middle of its points.
    static void read_contacts(BodyRecord& r) {
        std::vector<BodyContact>& out = r.rb->contacts_;
        out.clear();
        for (b2ContactEdge* e = r.body->GetContactList(); e; e = e->next) {
            b2Contact* c = e->contact;
            if (!c->IsTouching() || !c->IsEnabled() || c->GetFixtureA()->IsSensor() ||
                c->GetFixtureB()->IsSensor())
                continue;
            const int points = c->GetManifold()->pointCount;
            if (points == 0) continue;
            b2WorldManifold m;
            c->GetWorldManifold(&m);
            b2Vec2 n = c->GetFixtureA()->GetBody() == r.body ? -m.normal : m.normal;
            b2Vec2 at = m.points[0];
            if (points > 1) at = 0.5f * (m.points[0] + m.points[1]);
            out.push_back({glm::vec3(n.x, 0, n.y), glm::vec3(at.x, 0, at.y)});
        }
    }
};

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {}

PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld* PhysicsWorld::running() {
    Runtime* rt = Runtime::current();
    return rt ? dynamic_cast<PhysicsWorld*>(rt->physics()) : nullptr;
}

void PhysicsWorld::step(double seconds) {
    Impl& m = *impl_;
    for (auto& [id, r] : m.bodies) m.sync_body(r);
    for (auto& [id, r] : m.colliders) m.sync_collider(r);
    for (auto& [id, r] : m.bodies)
        if (r.mass_dirty) m.update_mass(r);
    m.world.Step(static_cast<float>(seconds), 8, 3);
    for (auto& [id, r] : m.bodies) m.write_back(r);
    m.triggers.after_step(m.world);
}

void PhysicsWorld::add(Collider& collider) {
    auto [it, added] = impl_->colliders.try_emplace(collider.stable_id());
    if (!added) return;
    it->second.collider = &collider;
    it->second.box = dynamic_cast<const BoxCollider*>(&collider);
    it->second.circle = dynamic_cast<const CircleCollider*>(&collider);
}

void PhysicsWorld::remove(Collider& collider) {
    auto it = impl_->colliders.find(collider.stable_id());
    if (it == impl_->colliders.end() || it->second.collider != &collider) return;
    impl_->drop_fixture(it->second);
    impl_->drop_own_body(it->second);
    impl_->colliders.erase(it);
    collider.can_move_ = false;
}

void PhysicsWorld::add(Rigidbody& rb) {
    Impl& m = *impl_;
    if (m.bodies.count(rb.stable_id())) return;
    Pose pose = pose_of(rb.transform());
    b2BodyDef def;
    def.type = box2d_type(rb.body_type);
    def.position = plane(pose.position);
    def.angle = box2d_angle(pose.rotation);
    def.linearVelocity = plane(rb.velocity_);
    def.angularVelocity = -rb.angular_velocity_.y;
    def.linearDamping = std::max(0.0f, rb.linear_damping);
    def.angularDamping = std::max(0.0f, rb.angular_damping);
    Impl::BodyRecord r{&rb,         m.world.CreateBody(&def), pose, def.position, def.angle, {}, {},
                       rb.body_type};
    r.seen_velocity = {rb.velocity_.x, 0, rb.velocity_.z};
    r.seen_angular = {0, rb.angular_velocity_.y, 0};
    r.linear_damping = rb.linear_damping;
    r.angular_damping = rb.angular_damping;
    r.seen_version = rb.transform().version();
    m.bodies.emplace(rb.stable_id(), r);
    ++m.bodies_epoch;
}

void PhysicsWorld::remove(Rigidbody& rb) {
    Impl& m = *impl_;
    Impl::BodyRecord* r = m.body_of(rb);
    if (!r) return;
    // Its fixtures go with the body; their colliders find their new owner at the next step.
    for (auto& [id, c] : m.colliders)
        if (c.owner == rb.stable_id()) {
            c.fixture = nullptr;
            c.owner = 0;
        }
    m.world.DestroyBody(r->body);
    m.triggers.fixtures_changed();
    rb.contacts_.clear();
    m.bodies.erase(rb.stable_id());
    ++m.bodies_epoch;
}

size_t PhysicsWorld::body_count() const {
    return static_cast<size_t>(impl_->world.GetBodyCount());
}

namespace {
uint64_t g_next_physics_id = 1;
}

uint64_t next_physics_id() {
    return g_next_physics_id++;
}

void reset_physics_ids() {
    g_next_physics_id = 1;
}

}  // namespace engine
