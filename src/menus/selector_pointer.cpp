// The carousel's per-frame steps: pointer drag and tap, the glide to the driver at the front,
// the spin of that driver, the camera framing and the arrow keys.
// Needs: the pointer and keys of this frame, the screen size, the layout taken at start.
// Gives: a drag turns the ring (or slides the row, pinned between its first and last driver)
// from where it was at the press and snaps to the nearest driver on release; a tap picks the
// previous or next driver by screen half; presses in the bottom fifth of the screen, where the
// buttons sit, neither drag nor tap. Between presses the carousel glides to IndexSelected.
// How: positions and angles are taken from the press, not accumulated, so a drag is exact
// whatever the frame rate; snapping rounds half to even.

#include <cmath>

#include "engine/box_volume.hpp"
#include "engine/camera.hpp"
#include "engine/object.hpp"
#include "engine/runtime.hpp"
#include "engine/ui.hpp"
#include "menus/game_manager.hpp"
#include "menus/items_manager.hpp"
#include "menus/selector_editor.hpp"
#include "menus/selector_manager.hpp"
#include "menus/showroom_look.hpp"
#include "platform/animator.hpp"

namespace curbside {

namespace {

constexpr float kTapLimit = 1e-10f;       // squared pixels: below this a release is a tap
constexpr float kRowDragScale = -0.002f;  // world units per pixel and DragSpeed
constexpr float kArrivedRow = 0.05f;      // world units on each axis
constexpr float kArrivedRing = 0.05f;     // degrees

int32_t wrap(long value, int32_t n) {
    return static_cast<int32_t>(((value % n) + n) % n);
}

// Distance between two angles in degrees, the short way round.
float angle_gap(float a, float b) {
    const float d = std::fmod(std::fabs(a - b), 360.0f);
    return std::min(d, 360.0f - d);
}

float physics_step() {
    return static_cast<float>(engine::game_clock().fixed_delta_time());
}
float frame_time() {
    return static_cast<float>(engine::game_clock().delta_time());
}

}  // namespace

void SelectorManager::update() {
    engine::Input& in = engine::input();
    if (!in.pointer_over_widget()) handle_pointer();
    glide();
    if (RotateItem) spin_front();
    if (FrameCamera) frame_camera();

    if (in.key_down(engine::Key::Left)) Pressed(false);
    if (in.key_down(engine::Key::Right)) Pressed(true);
    if (in.key_down(engine::Key::Up)) Pressed(true);
    if (in.key_down(engine::Key::Down)) Pressed(false);
}

void SelectorManager::handle_pointer() {
    engine::Input& in = engine::input();
    engine::Transform& root = object().transform();
    const glm::vec2 pointer = in.pointer_position();

    if (in.pointer_down()) {
        MouseStartPos = {pointer.x, pointer.y, 0};
        TransformStartRot = root.euler_angles();
        TransformStartPos = root.position();
        const int screen_height = static_cast<int>(engine::runtime().ui().screen_size().y);
        istouch = pointer.y > static_cast<float>(screen_height / 5);
        Deltamouse = {0, 0};
    }

    if (in.pointer_held() && istouch && count() > 0) {
        Deltamouse = glm::vec2(MouseStartPos) - pointer;
        rot = physics_step() * Deltamouse.x * DragSpeed;
        if (is_row()) {
            const float m = std::max(Deltamouse.x, Deltamouse.y);
            const float n = std::min(Deltamouse.x, Deltamouse.y);
            const float d = std::fabs(n) > m ? n : m;
            const glm::vec3 direction = circleS ? circleS->LinearVector : linear;
            glm::vec3 position = TransformStartPos + direction * (d * DragSpeed * kRowDragScale);
            const float end = -distance * static_cast<float>(count() - 1);
            if (position.x < linear.x * end || position.y < linear.y * end ||
                position.z < linear.z * end) {
                position = direction * end;
                IndexSelected = count() - 1;
            }
            if (position.x > 0 || position.y > 0 || position.z > 0) {
                position = glm::vec3(0);
                IndexSelected = 0;
            }
            root.set_position(position);
        } else {
            root.set_euler_angles(TransformStartRot + glm::vec3(0, rot, 0));
        }
    }

    if (in.pointer_up() && istouch) release(pointer);
}

void SelectorManager::release(glm::vec2 pointer) {
    if (count() == 0) return;
    if (glm::dot(Deltamouse, Deltamouse) < kTapLimit) {
        engine::Camera* camera = engine::Camera::find_main();
        std::optional<engine::RayHit> hit;
        if (camera) hit = engine::raycast(camera->screen_point_to_ray(pointer));
        if (hit) {
            tap_on(*hit->object);
            return;
        }
        const float half_width = engine::runtime().ui().screen_size().x / 2;
        IndexSelected += pointer.x < half_width ? -1 : 1;
        UpdateValues();
        return;
    }

    engine::Transform& root = object().transform();
    if (is_row()) {
        int axis = 0;  // the largest component of the row direction; ties go to the later axis
        for (int i = 1; i < 3; ++i)
            if (linear[i] >= linear[axis]) axis = i;
        const float s = root.position()[axis] / linear[axis];
        if (s != 0 && !std::isnan(s) && distance != 0)
            IndexSelected = wrap(std::lrint(std::fabs(s) / distance), count());
    } else if (angle != 0) {
        IndexSelected = wrap(std::lrint(root.euler_angles().y / angle), count());
    }
    UpdateValues();
}

void SelectorManager::tap_on(engine::Object& hit) {
    engine::Object& root = object();
    for (size_t i = 0; i < root.child_count(); ++i) {
        engine::Object* child = root.child(i);
        if (child != &hit && child != hit.parent()) continue;
        if (static_cast<int>(i) == IndexSelected) {
            tap_action();
            UpdateValues();
            if (isLocked()) set_description("Unlock First");
            continue;
        }
        IndexSelected = static_cast<int32_t>(i);
        UpdateValues();
        return;
    }
}

void SelectorManager::tap_action() {
    switch (Onclick) {
        case ActionOnCLick::SelectSelected:
            Select();
            break;
        case ActionOnCLick::ChangeMaterial:
            SwapMaterial(true);
            break;
        case ActionOnCLick::PlayAnimation:
            play_front_animation();
            break;
    }
}

void SelectorManager::play_front_animation() {
    engine::Object* front = driver(IndexSelected);
    ItemsManager* it = current.get();
    engine::Animator* animator = front ? front->get_component_in_children<engine::Animator>() : nullptr;
    if (!animator || !it || it->Locked) return;
    if (!it->CustomAnimation.empty())
        animator->cross_fade_normalized(it->CustomAnimation, 0.2f);
    else
        animator->cross_fade_normalized(AnimToPlay, 0.05f);
}

void SelectorManager::glide() {
    if (!pressed || engine::input().pointer_held() || count() == 0) return;
    engine::Transform& root = object().transform();
    if (is_row()) {
        const glm::vec3 target = linear * distance * -static_cast<float>(IndexSelected);
        const float f = std::min(1.0f, physics_step() * SelectionSpeed);
        const glm::vec3 p = root.position() + (target - root.position()) * f;
        const glm::vec3 gap = glm::abs(target - p);
        if (gap.x < kArrivedRow && gap.y < kArrivedRow && gap.z < kArrivedRow) {
            root.set_position(target);
            pressed = false;
        } else {
            root.set_position(p);
        }
    } else {
        const float target_y = angle * static_cast<float>(IndexSelected);
        const glm::quat target = engine::quat_from_euler_degrees({0, target_y, 0});
        const float f = std::min(1.0f, frame_time() * SelectionSpeed);
        root.set_rotation(glm::slerp(root.rotation(), target, f));
        if (angle_gap(root.euler_angles().y, target_y) < kArrivedRing) {
            root.set_euler_angles({0, target_y, 0});
            pressed = false;
        }
    }
}

void SelectorManager::spin_front() {
    engine::Object* front = driver(IndexSelected);
    engine::Shape* look = front ? renderer_of(*front) : nullptr;
    if (!look) return;
    spin_about(*front, bounds_centre(*look), RotationVector, RotationItem * frame_time() * 10);
}

void SelectorManager::frame_camera() {
    engine::Object* camera = cam.get();
    ItemsManager* first = item(0);
    ItemsManager* front = current.get();
    if (!camera || !first || !front) return;
    const float h0 = first->BoundingBox().y;
    const float h = front->BoundingBox().y;
    const glm::vec3 target(InitialPosCam.x + 1.5f * (h - h0), InitialPosCam.y, InitialPosCam.z);
    const glm::vec3 p = camera->transform().position();
    camera->transform().set_position(p + (target - p) * std::min(1.0f, frame_time() * 5));
}

}  // namespace curbside
