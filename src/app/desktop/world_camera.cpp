#include "app/desktop/world_camera.hpp"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/camera.hpp"
#include "engine/object.hpp"
#include "platform/camera_rig.hpp"
#include "platform/vehicle_controller.hpp"

namespace app {

namespace {

constexpr float kChaseFieldOfView = 60;  // degrees, vertical
constexpr float kShakeMetres = 0.015f;   // per pixel of shake
constexpr float kPullOutTime = 0.3f;     // seconds, time constant of easing back out
constexpr float kNearest = 5;            // metres from the car's middle: the eye pulls in no nearer

// The camera rig, active or not: hidden during a cut-scene, it still stands where it last
// followed the car.
const engine::CameraRig* find_rig(const engine::World& world, bool& active) {
    // The first active rig wins, else the first inactive one. `active` is written only when a rig
    // is found, so the caller must set it to false beforehand.
    const engine::CameraRig* found = nullptr;
    world.for_each_object([&](engine::Object& o) {
        if (found && active) return;
        if (auto* rig = o.get_component<engine::CameraRig>(); rig && !o.destroy_pending()) {
            const bool on = o.active_in_hierarchy() && rig->enabled();
            if (!found || on) {
                found = rig;
                active = on;
            }
        }
    });
    return found;
}

}  // namespace

render::View WorldCamera::view(const engine::World& world, const render::SceneRenderer& scene,
                               glm::vec2 size, float far_clip, glm::vec2 shake, float dt) {
    const float aspect = size.y > 0 ? size.x / size.y : 1;
    followed_ = nullptr;
    const engine::Object* player = world.find_with_tag("Player");
    engine::Camera* camera = engine::Camera::find_main();
    if (camera && !(player && overhead_)) {
        const engine::Transform& t = camera->transform();
        return render::view_from_pose(t.position(), t.rotation(), camera->field_of_view,
                                      camera->near_clip, std::min(camera->far_clip, far_clip),
                                      aspect);
    }
    if (!player) {
        last_.reset();
        return render::overhead_view({0, 0, 0}, aspect, far_clip);
    }
    const engine::Object* car = player;
    if (auto* vc = player->get_component_in_parent<engine::VehicleController>())
        car = &vc->object();
    const glm::vec3 at = car->transform().position();
    followed_ = car;
    if (overhead_) return render::overhead_view(at, aspect, far_clip, scene.solids());
    bool rig_active = false;
    const engine::CameraRig* rig = find_rig(world, rig_active);
    if (!rig_active && last_) {
        followed_ = nullptr;  // a cut-scene's still view
        return *last_;
    }
    if (!rig) return render::overhead_view(at, aspect, far_clip, scene.solids());
    const engine::ChasePose& pose = rig->pose();
    // In front of a building at once; back out gently. Any point nearer the car than the
    // pulled-in eye is clear too, so easing out never passes through a wall.
    const glm::vec3 way = pose.eye - pose.focus;
    const float length = glm::length(way);
    // Never nearer than kNearest: backed against a wall the eye stands in the building, which
    // the renderer then fades, rather than in the car's roof.
    const float reach = glm::length(scene.pull_in(pose.focus, pose.eye) - pose.focus);
    const float clear = length > kNearest ? std::max(reach, kNearest) / length : 1.0f;
    if (clear <= pulled_ || dt <= 0)
        pulled_ = clear;
    else
        pulled_ += (clear - pulled_) * (1 - std::exp(-dt / kPullOutTime));
    const glm::vec3 eye = pose.focus + way * pulled_;
    const glm::vec3 target = pose.look_at;
    render::View v = render::look_at_view(eye, target, kChaseFieldOfView, 0.3f, far_clip, aspect);
    if (shake != glm::vec2(0, 0)) {
        const glm::vec3 right = glm::normalize(glm::cross(glm::vec3(0, 1, 0), v.forward));
        const glm::vec3 sway = (right * shake.x - glm::vec3(0, shake.y, 0)) * kShakeMetres;
        v = render::look_at_view(eye + sway, target + sway, kChaseFieldOfView, 0.3f, far_clip,
                                 aspect);
    }
    last_ = v;
    return v;
}

}  // namespace app
