/*
 * Each frame the prop advances by its speed times the frame's scaled duration: at speed 2, a 0.02
 * s frame moves it 0.04 units.
 */
#include "gameplay/cutscene_anim.hpp"

#include "engine/object.hpp"
#include "engine/reflection.hpp"
#include "engine/runtime.hpp"

namespace curbside {

void CutsceneAnim::update() {
    engine::Transform& t = transform();
    const auto step = static_cast<float>(engine::game_clock().delta_time()) * AnimSpeed;
    t.translate(t.forward() * step);
}

static const engine::Register<CutsceneAnim> registration("CutsceneAnim", [](auto& t) {
    t.field("AnimSpeed", &CutsceneAnim::AnimSpeed);
});

}  // namespace curbside
