#include "app/desktop/window_icon.hpp"

#include <cstdlib>
#include <string>

#include "render/image_file.hpp"

namespace app {

namespace fs = std::filesystem;

namespace {
// A size docks scale down well; the hicolor set holds 16 to 512.
constexpr const char* kIconSize = "128x128";
}  // namespace

void name_window_class() {
    // X11 takes WM_CLASS from this variable, Wayland's app id falls back to it.
    setenv("SDL_VIDEO_X11_WMCLASS", kAppId, 0);
    SDL_SetHint(SDL_HINT_APP_NAME, "Curbside");
}

fs::path window_icon_file(const fs::path& content_dir) {
    const fs::path in_theme =
        fs::path("icons/hicolor") / kIconSize / "apps" / (std::string(kAppId) + ".png");
    // Installed: share/curbside and share/icons; in the source tree: content and dist/icons.
    for (const fs::path& file :
         {content_dir / ".." / in_theme, content_dir / "../dist" / in_theme}) {
        std::error_code ec;
        if (fs::is_regular_file(file, ec)) return file.lexically_normal();
    }
    return {};
}

void set_window_icon(SDL_Window* window, const fs::path& content_dir,
                     const std::function<void(std::string_view)>& log) {
    const fs::path file = window_icon_file(content_dir);
    if (file.empty()) {
        log("Window: no icon: " + std::string(kAppId) + ".png is neither in " +
            (content_dir / "../icons").lexically_normal().string() + " nor in " +
            (content_dir / "../dist/icons").lexically_normal().string());
        return;
    }
    render::ImageFile image = render::load_image(file.parent_path(), file.filename().string());
    if (!image.error.empty()) {
        log("Window: no icon: " + file.parent_path().string() + "/" + image.error);
        return;
    }
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        image.rgba.data(), image.width, image.height, 32, image.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        log("Window: no icon: " + std::string(SDL_GetError()));
        return;
    }
    SDL_SetWindowIcon(window, surface);  // copies the pixels
    SDL_FreeSurface(surface);
}

}  // namespace app
