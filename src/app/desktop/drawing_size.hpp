#pragma once
// The size the game draws at, in the pixels that widgets, the camera and pointer events use:
// the renderer's logical size once the game has set a render resolution (SDL then scales the
// picture to the window and pointer events back to this size), else the window's pixels.

#include <SDL.h>

#include <glm/vec2.hpp>

namespace app {

inline glm::vec2 drawing_size(SDL_Renderer* renderer) {
    int w = 0, h = 0;
    SDL_RenderGetLogicalSize(renderer, &w, &h);
    if (w < 1 || h < 1) SDL_GetRendererOutputSize(renderer, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

}  // namespace app
