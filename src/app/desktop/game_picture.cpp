#include "app/desktop/game_picture.hpp"

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "app/desktop/frame_painter.hpp"
#include "app/desktop/text_renderer.hpp"
#include "engine/png_writer.hpp"
#include "engine/runtime.hpp"

namespace app {

namespace {

struct SurfaceFree {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
struct RendererFree {
    void operator()(SDL_Renderer* r) const { SDL_DestroyRenderer(r); }
};

// SDL_ttf for one picture; its count of users keeps a window's own TTF_Init intact.
struct TtfSession {
    bool open = TTF_Init() == 0;
    ~TtfSession() {
        if (open) TTF_Quit();
    }
};

}  // namespace

std::string save_game_picture(engine::Runtime& rt, glm::ivec2 size,
                              const std::filesystem::path& file) {
    if (size.x < 1 || size.y < 1) return "the picture has no pixels";
    std::unique_ptr<SDL_Surface, SurfaceFree> surface(
        SDL_CreateRGBSurfaceWithFormat(0, size.x, size.y, 32, SDL_PIXELFORMAT_RGBA32));
    if (!surface) return std::string("no surface to draw on: ") + SDL_GetError();
    std::unique_ptr<SDL_Renderer, RendererFree> renderer(SDL_CreateSoftwareRenderer(surface.get()));
    if (!renderer) return std::string("no software renderer: ") + SDL_GetError();
    SDL_SetRenderDrawBlendMode(renderer.get(), SDL_BLENDMODE_BLEND);

    TtfSession ttf;
    if (!ttf.open) rt.log().write(std::string("Screenshot: no text: ") + TTF_GetError());
    {
        // The text's textures and fonts go before the renderer and SDL_ttf do.
        TextRenderer text(renderer.get(), kDefaultFont,
                          [&rt](std::string_view line) { rt.log().write(line); });
        FramePainter painter(renderer.get(), text);
        painter.draw(rt, {0, 0}, 0);
    }

    std::vector<uint8_t> pixels(static_cast<size_t>(size.x) * static_cast<size_t>(size.y) * 4);
    if (SDL_RenderReadPixels(renderer.get(), nullptr, SDL_PIXELFORMAT_RGBA32, pixels.data(),
                             size.x * 4) != 0)
        return std::string("cannot read the picture's pixels: ") + SDL_GetError();
    for (size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;  // opaque, as a window is
    if (!engine::write_png(file, size.x, size.y, pixels)) return "cannot write " + file.string();
    return {};
}

std::filesystem::path screenshot_path(std::string_view name) {
    std::filesystem::path file(name);
    if (file.is_absolute()) return file;
    const char* dir = std::getenv("CURBSIDE_SHOT_DIR");
    return std::filesystem::path(dir && *dir ? dir : "/tmp") / file;
}

}  // namespace app
