#pragma once
// Position, rotation and scale of an object relative to its parent. Gameplay happens on the
// x-z ground plane; y is up. Euler angles are degrees, applied z, then x, then y (so a yaw
// is a turn about y), the convention the content is authored in.
// World position, rotation and scale are cached: computed on the first read after a change
// (the same arithmetic as without the cache, so the values are bit for bit the same) and
// forgotten when this transform, an ancestor or the parent changes.

#include <cstdint>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace engine {

class Object;

glm::quat quat_from_euler_degrees(glm::vec3 euler);
glm::vec3 euler_degrees_from_quat(glm::quat q);  // each angle in [0, 360)

class Transform {
  public:
    explicit Transform(Object& owner) : owner_(owner) {}

    glm::vec3 local_position() const { return position_; }
    glm::quat local_rotation() const { return rotation_; }
    glm::vec3 local_scale() const { return scale_; }
    // Each keeps the world values that do not follow from it (the world position does not
    // follow from the object's own turn or scale, nor the world turn from its own position).
    void set_local_position(glm::vec3 p) {
        position_ = p;
        changed(kRotation | kScale);
    }
    void set_local_rotation(glm::quat r) {
        rotation_ = r;
        changed(kPosition | kScale);
    }
    void set_local_euler_angles(glm::vec3 e) { set_local_rotation(quat_from_euler_degrees(e)); }
    void set_local_scale(glm::vec3 s) {
        scale_ = s;
        changed(kPosition | kRotation);
    }

    // World space, through every ancestor.
    glm::vec3 position() const;
    glm::quat rotation() const;
    glm::vec3 euler_angles() const { return euler_degrees_from_quat(rotation()); }
    glm::vec3 lossy_scale() const;
    void set_position(glm::vec3 world);
    void set_rotation(glm::quat world);
    void set_euler_angles(glm::vec3 world) { set_rotation(quat_from_euler_degrees(world)); }

    glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }
    glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }
    glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }

    glm::vec3 transform_point(glm::vec3 local) const;          // local -> world
    glm::vec3 inverse_transform_point(glm::vec3 world) const;  // world -> local
    void translate(glm::vec3 world_delta) { set_position(position() + world_delta); }

    // Moves on whenever the world pose may have changed (this transform, an ancestor or the
    // parent changed): a reader that kept the value it read beside the version need not read
    // again while the version stays. Equal versions mean an equal pose, not the reverse.
    uint32_t version() const {
        touch();
        return version_;
    }
    void parent_changed() { changed(0); }  // called by the world when the object is moved

  private:
    const Transform* parent() const;
    void changed(uint8_t keep);  // `keep`: the world values still current
    void touch() const;

    // Whether this transform and every ancestor leave points where they are (no offset, no
    // turn, scale 1), as most grouping objects do: points then pass through unchanged.
    bool identity_chain() const;

    enum : uint8_t { kPosition = 1, kRotation = 2, kScale = 4, kIdentityKnown = 8, kIdentity = 16 };
    // Set on this transform and every ancestor when a world value or the version is read, so
    // that a change walks down only where something below was read since the last change
    // (touched_ here implies touched_ on the parent).
    mutable bool touched_ = false;
    mutable uint8_t cached_ =
        0;  // which of the world values below are current, and identity_chain()
    mutable glm::vec3 world_position_{0, 0, 0};
    mutable glm::quat world_rotation_{1, 0, 0, 0};
    mutable glm::vec3 world_scale_{1, 1, 1};
    uint32_t version_ = 0;
    Object& owner_;
    glm::vec3 position_{0, 0, 0};
    glm::quat rotation_{1, 0, 0, 0};
    glm::vec3 scale_{1, 1, 1};
};

}  // namespace engine
