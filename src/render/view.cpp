/*
 * Builds perspective cameras and maps world points through them to pixels. The look-at and
 * overhead builders only work out an eye position and a rotation, then hand both to
 * view_from_pose, which makes the matrices.
 */
#include "render/view.hpp"

#include <algorithm>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

namespace render {

bool View::project(glm::vec3 world, glm::vec2 size, glm::vec2& pixel) const {
    glm::vec4 c = view_projection() * glm::vec4(world, 1);
    // Here w is the depth along the view direction; at or behind the eye the divide would explode
    // or flip the point, so pixel stays untouched.
    if (c.w <= 1e-4f) return false;
    glm::vec3 ndc = glm::vec3(c) / c.w;
    pixel = {(ndc.x * 0.5f + 0.5f) * size.x, (0.5f - ndc.y * 0.5f) * size.y};
    return true;
}

View view_from_pose(glm::vec3 position, glm::quat rotation, float fov, float near_clip,
                    float far_clip, float aspect) {
    View v;
    v.eye = position;
    v.forward = rotation * glm::vec3(0, 0, 1);
    v.far_clip = far_clip;
    const glm::mat4 mirror = glm::scale(glm::mat4(1.0f), {1, 1, -1});
    v.view = mirror * glm::mat4_cast(glm::inverse(rotation)) *
             glm::translate(glm::mat4(1.0f), -position);
    v.projection = glm::perspective(glm::radians(fov), aspect > 0 ? aspect : 1.0f,
                                    std::max(near_clip, 0.01f), far_clip);
    return v;
}

View look_at_view(glm::vec3 eye, glm::vec3 target, float fov, float near_clip, float far_clip,
                  float aspect) {
    glm::vec3 d = target - eye;
    // Normalising a zero vector gives NaN, so a target on the eye looks north instead.
    if (glm::length(d) < 1e-4f) d = {0, 0, 1};
    const glm::quat r = glm::quatLookAtLH(glm::normalize(d), glm::vec3(0, 1, 0));
    return view_from_pose(eye, r, fov, near_clip, far_clip, aspect);
}

View overhead_view(glm::vec3 target, float aspect, float far_clip,
                   std::span<const SolidBox> solids) {
    constexpr float kHeight = 40;    // metres above the target
    constexpr float kRoofClear = 6;  // metres above a roof under the eye, and round it
    // Pitched 60 degrees down, from the south.
    const glm::quat pitch = glm::angleAxis(glm::radians(60.0f), glm::vec3(1, 0, 0));
    // This is the look direction, about (0, -0.87, 0.5), so 40 m of height means 46.2 m of
    // distance and an eye 23.1 m south.
    const glm::vec3 back = pitch * glm::vec3(0, 0, 1);
    // Up until no roof near the eye reaches within kRoofClear of it; the eye moves further
    // south as it rises, so a few rounds settle it.
    float height = kHeight;
    for (int round = 0; round < 4; ++round) {
        const glm::vec3 eye = target - back * (height / -back.y);
        float need = height;
        for (const SolidBox& b : solids) {
            const glm::vec2 ground(eye.x, eye.z);
            // Over the footprint this is the eye's own ground point, at distance 0; a 50 m roof
            // with the target at 0 then needs 56.
            const glm::vec2 nearest =
                glm::clamp(ground, glm::vec2(b.lo.x, b.lo.z), glm::vec2(b.hi.x, b.hi.z));
            if (glm::distance(nearest, ground) <= kRoofClear)
                need = std::max(need, b.hi.y + kRoofClear - target.y);
        }
        if (need <= height) break;
        height = need;
    }
    const float distance = height / -back.y;
    // The far plane reaches at least 60 m past the target, however high the eye rose.
    return view_from_pose(target - back * distance, pitch, 60, 0.5f,
                          std::max(far_clip, distance + 60), aspect);
}

}  // namespace render
