#pragma once
// Draws the world from above: every visible Shape (world_view.hpp) as a filled polygon in its
// colour times its sprite's colour, with the sprite's icon upright on top.

#include <SDL.h>

#include "app/desktop/stage_view.hpp"
#include "app/desktop/text_renderer.hpp"
#include "app/desktop/world_view.hpp"

namespace app {

class WorldPainter {
  public:
    WorldPainter(SDL_Renderer* renderer, TextRenderer& text) : renderer_(renderer), text_(text) {}
    void draw(const engine::World& world, const TopDownCamera& camera);
    // A 3D stage through its camera (stage_view.hpp), far shapes first.
    void draw_stage(const engine::World& world, const StageCamera& camera);

  private:
    void fill(const std::vector<glm::vec2>& convex, engine::Color c);
    static engine::Color look_of(const engine::Shape& shape);
    SDL_Renderer* renderer_;
    TextRenderer& text_;
    std::vector<SDL_Vertex> vertices_;  // reused every frame
    std::vector<int> indices_;
};

}  // namespace app
