#include "engine/transform.hpp"

#include <cmath>

#include <glm/gtc/constants.hpp>

#include "engine/object.hpp"

namespace engine {

glm::quat quat_from_euler_degrees(glm::vec3 e) {
    glm::vec3 r = glm::radians(e);
    glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
    glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
    glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    return qy * qx * qz;
}

static float wrap_degrees(float d) {
    d = std::fmod(d, 360.0f);
    if (d < 0) d += 360.0f;
    if (d >= 359.9995f) d = 0;  // so that -0.0001 reads as 0 rather than 360
    return d;
}

glm::vec3 euler_degrees_from_quat(glm::quat q) {
    // Inverse of qy * qx * qz: the rotation matrix's third column and second row give x and y;
    // z comes from the second row's remaining entries.
    glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    float sx = -m[2][1];
    sx = std::fmax(-1.0f, std::fmin(1.0f, sx));
    float x = std::asin(sx);
    float y, z;
    if (std::fabs(sx) < 0.99999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {  // gimbal lock: put all the turn in y
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0;
    }
    return {wrap_degrees(glm::degrees(x)), wrap_degrees(glm::degrees(y)),
            wrap_degrees(glm::degrees(z))};
}

const Transform* Transform::parent() const {
    Object* p = owner_.parent();
    return p ? &p->transform() : nullptr;
}

void Transform::touch() const {
    for (const Transform* t = this; t && !t->touched_; t = t->parent()) t->touched_ = true;
}

void Transform::changed(uint8_t keep) {
    ++version_;
    cached_ &= keep;
    if (touched_) {  // something below was read since the last change
        touched_ = false;
        for (auto& child : owner_.children()) child->transform().changed(0);
    }
    // What is kept still hears of a change above: it was read, or set, with every ancestor
    // touched, and an ancestor's touch goes only when a change of it reaches this transform.
}

glm::vec3 Transform::position() const {
    if (!(cached_ & kPosition)) {
        const Transform* p = parent();
        world_position_ = p ? p->transform_point(position_) : position_;
        cached_ |= kPosition;
        touch();
    }
    return world_position_;
}

glm::quat Transform::rotation() const {
    if (!(cached_ & kRotation)) {
        const Transform* p = parent();
        world_rotation_ = p && !p->identity_chain() ? p->rotation() * rotation_ : rotation_;
        cached_ |= kRotation;
        touch();
    }
    return world_rotation_;
}

glm::vec3 Transform::lossy_scale() const {
    if (!(cached_ & kScale)) {
        const Transform* p = parent();
        world_scale_ = p ? p->lossy_scale() * scale_ : scale_;
        cached_ |= kScale;
        touch();
    }
    return world_scale_;
}

bool Transform::identity_chain() const {
    if (!(cached_ & kIdentityKnown)) {
        const Transform* p = parent();
        const bool identity = position_ == glm::vec3(0, 0, 0) &&
                              rotation_ == glm::quat(1, 0, 0, 0) && scale_ == glm::vec3(1, 1, 1) &&
                              (!p || p->identity_chain());
        cached_ |= kIdentityKnown | (identity ? kIdentity : 0);
        touch();
    }
    return cached_ & kIdentity;
}

// Through a chain of transforms that leave points alone, a point is its own image (the full
// arithmetic would give the same values).
glm::vec3 Transform::transform_point(glm::vec3 local) const {
    if (identity_chain()) return local;
    glm::vec3 in_parent = position_ + rotation_ * (scale_ * local);
    const Transform* p = parent();
    return p ? p->transform_point(in_parent) : in_parent;
}

glm::vec3 Transform::inverse_transform_point(glm::vec3 world) const {
    if (identity_chain()) return world;
    const Transform* p = parent();
    glm::vec3 in_parent = p ? p->inverse_transform_point(world) : world;
    glm::vec3 local = glm::inverse(rotation_) * (in_parent - position_);
    return {scale_.x != 0 ? local.x / scale_.x : 0, scale_.y != 0 ? local.y / scale_.y : 0,
            scale_.z != 0 ? local.z / scale_.z : 0};
}

// Under no parent, or parents that leave points and turns alone, the world value set is the
// local one, and it is what a read would work out: it is kept at once.
void Transform::set_position(glm::vec3 world) {
    const Transform* p = parent();
    if (p && !p->identity_chain()) return set_local_position(p->inverse_transform_point(world));
    set_local_position(world);
    world_position_ = position_;
    cached_ |= kPosition;
    touch();
}

void Transform::set_rotation(glm::quat world) {
    const Transform* p = parent();
    if (p && !p->identity_chain()) return set_local_rotation(glm::inverse(p->rotation()) * world);
    set_local_rotation(world);
    world_rotation_ = rotation_;
    cached_ |= kRotation;
    touch();
}

}  // namespace engine
