#pragma once
// Whether the 3D picture drawn for an earlier frame can stand for this one, so that only the
// UI is drawn over it: a dialog over a paused level, the shop between turns, a still menu.
// Needs: a stamp of each frame: the draw list's values (SceneRenderer::list_values), the view,
// the drawing size and the settings the backdrop was drawn with.
// Gives: Keep when nothing of the 3D picture changed to the eye: the same batches with the
// same instances, each within kNearlyMetres of where it stood and within a thousandth in its
// turn, scale, colour, glow and fade (a paused game creeps on at a ten-thousandth of its speed:
// its cars move a centimetre in some seconds), the eye within a millimetre and the view's
// matrix within a ten-thousandth; also, while `drift` allows it (a
// stage camera such as the menu's slow flyby, no vehicle followed), when the eye moved less than
// kDriftMetres and turned less than kDriftDegrees and the kept picture is younger than
// kDriftSeconds: a slowly moving backdrop is drawn again at about a tenth of the frame rate.
// Otherwise Redraw.

#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>

#include "render/view.hpp"

namespace render {

// A draw list as values: per batch its mesh, textures, pass and instance count, exactly; per
// instance its matrix (16 numbers, column after column), colour, glow (4 each) and fade.
struct DrawListValues {
    std::vector<uint64_t> batches;
    std::vector<float> instances;
    static constexpr size_t kPerInstance = 25;
};

inline constexpr float kNearlyMetres = 0.005f;

// Whether two draw lists draw the same picture to the eye (see above).
bool nearly_same(const DrawListValues& a, const DrawListValues& b);

struct BackdropStamp {
    DrawListValues list;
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
