#include "app/desktop/frame_painter.hpp"

#include "app/desktop/drawing_size.hpp"
#include "app/desktop/world_view.hpp"
#include "engine/camera.hpp"
#include "engine/runtime.hpp"

namespace app {

void FramePainter::draw(engine::Runtime& rt, glm::vec2 shake, double now) {
    SDL_SetRenderDrawColor(renderer_, kGround.r, kGround.g, kGround.b, kGround.a);
    SDL_RenderClear(renderer_);
    // A stage with a camera of its own (the menu's turntable and carousel) is seen through it;
    // the city is seen from above, following the player.
    engine::Camera* stage = engine::Camera::find_main();
    if (stage && !rt.world().find_with_tag("Player")) {
        world_.draw_stage(rt.world(), StageCamera::of(*stage, drawing_size(renderer_)));
    } else {
        TopDownCamera camera = follow_player(rt.world(), drawing_size(renderer_));
        camera.shake = shake;
        world_.draw(rt.world(), camera);
    }
    ui_.draw(rt);
    ads_.draw(now);
    text_.end_frame();
}

}  // namespace app
