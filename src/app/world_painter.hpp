#pragma once
// Draws the world from above: every visible Shape (world_view.hpp) as a filled polygon in its
// colour times its sprite's colour, with the sprite's icon upright on top.

#include <SDL.h>

#include "app/text_renderer.hpp"
#include "app/world_view.hpp"

namespace app {

class WorldPainter {
  public:
    WorldPainter(SDL_Renderer* renderer, TextRenderer& text) : renderer_(renderer), text_(text) {}
    void draw(const engine::World& world, const TopDownCamera& camera);

  private:
    SDL_Renderer* renderer_;
    TextRenderer& text_;
    std::vector<SDL_Vertex> vertices_;  // reused every frame
    std::vector<int> indices_;
};

}  // namespace app
