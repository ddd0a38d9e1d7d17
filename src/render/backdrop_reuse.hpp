#pragma once
// Whether the 3D picture drawn for an earlier frame can stand for this one, so that only the
// UI is drawn over it: a dialog over a paused level, the shop between turns, a still menu.
// Needs: a stamp of each frame: the draw list's digest (SceneRenderer::list_digest), the view,
// the drawing size and the settings the backdrop was drawn with.
// Gives: Keep when nothing of the 3D picture changed (the same digest, the eye within a
// millimetre and the view's matrix within a ten-thousandth); also, while `drift` allows it (a
// stage camera such as the menu's slow flyby, no vehicle followed), when the eye moved less than
// kDriftMetres and turned less than kDriftDegrees and the kept picture is younger than
// kDriftSeconds: a slowly moving backdrop is drawn again at about a tenth of the frame rate.
// Otherwise Redraw.

#include <cstdint>

#include <glm/vec2.hpp>

#include "render/view.hpp"

namespace render {

struct BackdropStamp {
    uint64_t digest = 0;  // of the draw list: meshes, textures, instances
    View view;
    glm::ivec2 size{0, 0};  // the backdrop's own pixels (after the render scale)
    int samples = 0;
    int shadow_size = 0;
    float draw_distance = 0;
    bool valid = false;  // false: nothing kept yet
};

enum class BackdropChoice { Keep, Redraw };

inline constexpr float kDriftMetres = 0.5f;
inline constexpr float kDriftDegrees = 1.0f;
inline constexpr float kDriftSeconds = 0.1f;

// `age`: real seconds since `kept` was drawn.
BackdropChoice choose_backdrop(const BackdropStamp& kept, const BackdropStamp& now, float age,
                               bool drift);

}  // namespace render
