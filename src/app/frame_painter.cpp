/*
 * Paints one frame from back to front: ground, world, interface, then ads. The shake moves the
 * world only, and the text renderer's frame ends after everything is drawn.
 */
#include "app/frame_painter.hpp"

#include "app/drawing_size.hpp"
#include "app/world_view.hpp"
#include "engine/runtime.hpp"

namespace app {

void FramePainter::draw(engine::Runtime& rt, glm::vec2 shake, double now) {
    SDL_SetRenderDrawColor(renderer_, kGround.r, kGround.g, kGround.b, kGround.a);
    SDL_RenderClear(renderer_);
    TopDownCamera camera = follow_player(rt.world(), drawing_size(renderer_));
    camera.shake = shake;
    world_.draw(rt.world(), camera);
    ui_.draw(rt);
    ads_.draw(now);
    text_.end_frame();
}

}  // namespace app
