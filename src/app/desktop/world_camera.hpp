#pragma once
// Where the 3D world is seen from, each frame.
// Needs: the world (its active main camera, the object tagged "Player", the camera rig), the
// scene renderer (for pulling the chase camera in front of buildings), the drawing size.
// Gives: a stage or cut-scene camera as the scene has it (an active main Camera); in play the
// camera rig's pose, behind and above the vehicle and looking ahead of it (the rig smooths it
// by game time, so it is steady at any frame rate), pulled in so that no building stands
// between it and the car (at once; it eases back out over a few tenths of a second when the
// way clears, so a lamp post's gap or a corner does not make it jump); or, toggled by the
// player, an overhead view of the car from above the roofs under the eye. What still stands
// in front of the car the renderer fades.
// While the rig is hidden (a cut-scene without a camera of its own) the view holds where the
// rig last stood.

#include <optional>

#include <glm/vec2.hpp>

#include "engine/world.hpp"
#include "render/scene_renderer.hpp"
#include "render/view.hpp"

namespace app {

class WorldCamera {
  public:
    // `shake`: pixels of the device's vibration, as a small sway of the eye; `dt`: real
    // seconds since the last view (0: a still picture, the pull-in settled).
    render::View view(const engine::World& world, const render::SceneRenderer& scene,
                      glm::vec2 size, float far_clip, glm::vec2 shake, float dt);
    void toggle_overhead() { overhead_ = !overhead_; }
    bool overhead() const { return overhead_; }
    // The vehicle the last view() follows (chase or overhead), for the frame it was made for
    // (the renderer keeps it in sight); none for a stage or cut-scene camera.
    const engine::Object* followed() const { return followed_; }

  private:
    bool overhead_ = false;
    const engine::Object* followed_ = nullptr;
    float pulled_ = 1;  // of the way from the car to the rig's eye, last view
    std::optional<render::View> last_;
};

}  // namespace app
