// The window's frame loop.
// Each turn: SDL events to the ads or the input (and quit, low memory), one frame of the
// runtime timed by the real clock (its render phase draws the world, the UI, then the ads), an
// optional screenshot, then the frame is shown. Frames are paced by vertical sync, or to 60 per
// second without it.

#include "app/desktop/window_game.hpp"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <iostream>
#include <memory>

#include "ads/banner_insets.hpp"
#include "app/desktop/desktop_device.hpp"
#include "app/desktop/drawing_size.hpp"
#include "app/desktop/frame_painter.hpp"
#include "app/desktop/mixer_audio.hpp"
#include "app/desktop/save_notice_banner.hpp"
#include "app/desktop/sdl_input.hpp"
#include "app/desktop/text_renderer.hpp"
#include "app/desktop/window_clip_screen.hpp"
#include "app/headless/player_files.hpp"
#include "engine/png_writer.hpp"
#include "engine/scene_def.hpp"
#include "engine/ui.hpp"

namespace app {

namespace {

constexpr double kLongestFrame = 0.25;  // seconds; a stalled window does not jump ahead

// Taken while the program's statics are made, before main: the start the first frame's log
// line counts from (the loader's own work before it is not in the figure).
const auto kProcessStart = std::chrono::steady_clock::now();

// SDL's subsystems for the lifetime of the window.
struct SdlSession {
    bool video = false, audio = false, ttf = false;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    ~SdlSession() {
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
        if (ttf) TTF_Quit();
        if (video || audio) SDL_Quit();
    }
};

double seconds_now() {
    return static_cast<double>(SDL_GetPerformanceCounter()) /
           static_cast<double>(SDL_GetPerformanceFrequency());
}

// Answers why the screenshot could not be saved, or empty when it was.
std::string save_screenshot(SDL_Renderer* renderer, const std::filesystem::path& file) {
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer, &w, &h) != 0 || w < 1 || h < 1)
        return std::string("no picture to save: ") + SDL_GetError();
    std::vector<uint8_t> pixels(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    // Every pixel of the window, also the bars around a scaled render resolution.
    int logical_w = 0, logical_h = 0;
    SDL_RenderGetLogicalSize(renderer, &logical_w, &logical_h);
    if (logical_w > 0) SDL_RenderSetLogicalSize(renderer, 0, 0);
    int read =
        SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, pixels.data(), w * 4);
    if (logical_w > 0) SDL_RenderSetLogicalSize(renderer, logical_w, logical_h);
    if (read != 0) return std::string("cannot read the window's pixels: ") + SDL_GetError();
    for (size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;  // the window is opaque
    if (!engine::write_png(file, w, h, pixels)) return "cannot write the file";
    return {};
}

// Where the window opens: the saved place when some display shows its middle, else centred
// (a display that is gone, or a resolution that shrank, must not hide the window).
std::pair<int, int> window_place(const WindowOptions& options) {
    if (!options.x || !options.y) return {SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED};
    const SDL_Point middle{*options.x + options.width / 2, *options.y + options.height / 2};
    for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
        SDL_Rect bounds;
        if (SDL_GetDisplayBounds(i, &bounds) == 0 && SDL_PointInRect(&middle, &bounds))
            return {*options.x, *options.y};
    }
    return {SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED};
}

// The window and the player's choices as they are at the end of the run, into the settings
// file; the size and place are the windowed ones (a full-screen window keeps those it had).
void keep_settings(SDL_Window* window, const DesktopDevice& device, const WindowOptions& options,
                   const std::function<void(std::string_view)>& log) {
    if (!options.settings_file) return;
    DesktopSettings kept;
    kept.width = options.width;
    kept.height = options.height;
    kept.x = options.x;
    kept.y = options.y;
    kept.fullscreen = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0;
    if (!kept.fullscreen && !(SDL_GetWindowFlags(window) & SDL_WINDOW_MAXIMIZED)) {
        int w = 0, h = 0, x = 0, y = 0;
        SDL_GetWindowSize(window, &w, &h);
        SDL_GetWindowPosition(window, &x, &y);
        if (w >= 1 && h >= 1 && w <= kLargestWindowSide && h <= kLargestWindowSide) {
            kept.width = w;
            kept.height = h;
        }
        kept.x = x;
        kept.y = y;
    }
    kept.vsync = device.player_choices().vsync;
    kept.quality_level = device.player_choices().quality_level;
    kept.antialiasing = device.player_choices().antialiasing;
    if (std::string why = save_settings(*options.settings_file, kept); !why.empty())
        log("Settings: " + why);
}

}  // namespace

int run_window(const GameOptions& game, const WindowOptions& options) {
    SdlSession sdl;
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER) != 0) {
        std::cerr << "curbside: no window (" << SDL_GetError()
                  << "); --headless runs the game without one\n";
        return 1;
    }
    sdl.video = true;
    // With no display SDL falls back to drivers that draw nowhere; unless asked for by name,
    // that would be a game nobody can see.
    const std::string driver = SDL_GetCurrentVideoDriver();
    if ((driver == "offscreen" || driver == "dummy") && !SDL_getenv("SDL_VIDEODRIVER")) {
        std::cerr << "curbside: no display to open a window on; --headless runs the game "
                     "without one\n";
        return 1;
    }
    sdl.audio = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    sdl.ttf = TTF_Init() == 0;

    Uint32 flags = SDL_WINDOW_RESIZABLE;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    const auto [x, y] = window_place(options);
    sdl.window = SDL_CreateWindow("Curbside", x, y, std::max(options.width, 1),
                                  std::max(options.height, 1), flags);
    if (!sdl.window) {
        std::cerr << "curbside: cannot open a window: " << SDL_GetError() << "\n";
        return 1;
    }
    sdl.renderer = SDL_CreateRenderer(
        sdl.window, -1, SDL_RENDERER_ACCELERATED | (options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0));
    if (!sdl.renderer) sdl.renderer = SDL_CreateRenderer(sdl.window, -1, SDL_RENDERER_SOFTWARE);
    if (!sdl.renderer) {
        std::cerr << "curbside: cannot draw in the window: " << SDL_GetError() << "\n";
        return 1;
    }
    SDL_SetRenderDrawBlendMode(sdl.renderer, SDL_BLENDMODE_BLEND);

    PlayerFiles files(game);
    auto write_log = [&files](std::string_view line) { files.write_log(line); };
    // Lines from the window's own parts: into the game's log once it runs, else the file.
    auto window_log = [&](std::string_view line) {
        if (engine::has_runtime()) {
            engine::log(line);
        } else {
            write_log(line);
            std::cerr << "curbside: " << line << "\n";
        }
    };

    auto device = std::make_shared<DesktopDevice>(sdl.window, sdl.renderer, window_log, game.seed);
    device->set_player_choices({options.vsync, options.quality_level, options.antialiasing});
    std::shared_ptr<MixerAudio> audio;
    if (sdl.audio) audio = std::make_shared<MixerAudio>(game.content_dir, window_log);
    TextRenderer text(sdl.renderer, kDefaultFont, window_log);
    engine::LabelVideoPlayer videos(game.content_dir, window_log);
    WindowClipScreen clip_screen(sdl.renderer, text);
    device->set_video_player([&](std::string_view file) { videos.play(file, clip_screen); });

    SDL_RendererInfo renderer_info{};
    SDL_GetRendererInfo(sdl.renderer, &renderer_info);
    const std::string sound = audio && audio->open() ? SDL_GetCurrentAudioDriver() : "off";
    files.start_log(driver + " (" + (renderer_info.name ? renderer_info.name : "?") + " renderer)",
                    sound);

    engine::RunConfig config;
    config.content_dir = game.content_dir;
    config.store = game.store ? game.store : files.open_store();
    config.device = device;
    config.audio = audio;
    config.seed = game.seed;
    engine::Runtime rt(config);
    rt.log().add_sink(write_log);

    InputRouter input(rt.input());
    FramePainter painter(sdl.renderer, text);
    AdOverlay& ads = painter.ads();
    rt.ui().set_screen_size([&] { return drawing_size(sdl.renderer); });
    curbside::keep_ui_clear_of_banners(rt);
    SaveNoticeBanner banner(sdl.renderer, text, files.notice());
    rt.set_render([&] {
        painter.draw(rt, device->shake_offset(), seconds_now());
        banner.draw(seconds_now());
    });

    try {
        rt.launch(game.skip_splash ? 1 : 0);
    } catch (const engine::LoadError& e) {
        std::cerr << "curbside: " << e.what() << "\n";
        return 1;
    }

    const double frame_goal = 1.0 / 60;
    double played = 0;  // real seconds of frames run
    double last = seconds_now();
    double dt = frame_goal;
    bool presented_once = false;
    for (bool quit = false; !quit;) {
        input.set_window_height(static_cast<int>(drawing_size(sdl.renderer).y));
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            if (e.type == SDL_QUIT) quit = true;
            if (e.type == SDL_APP_LOWMEMORY) device->raise_low_memory();
            if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F11 && !e.key.repeat) {
                bool full = SDL_GetWindowFlags(sdl.window) & SDL_WINDOW_FULLSCREEN;
                SDL_SetWindowFullscreen(sdl.window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
                continue;  // the player's key, not the game's
            }
            if (ads.handle(e)) continue;  // a test ad on screen takes the clicks and keys
            input.handle(e);
        }
        if (quit) break;

        rt.run_frame(dt);
        if (game.after_frame && !game.after_frame(rt)) break;
        played += dt;

        if (options.screenshot && played >= options.screenshot_after) {
            std::string error = save_screenshot(sdl.renderer, *options.screenshot);
            if (error.empty()) return 0;
            std::cerr << "curbside: screenshot " << options.screenshot->string() << ": " << error
                      << "\n";
            return 1;
        }
        SDL_RenderPresent(sdl.renderer);
        if (!presented_once) {
            presented_once = true;
            auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                std::chrono::steady_clock::now() - kProcessStart);
            rt.log().write("First frame drawn after " + std::to_string(ms.count()) + " ms");
        }
        if (game.quit_after && played >= *game.quit_after) break;

        double now = seconds_now();
        if (now - last < frame_goal)
            SDL_Delay(static_cast<Uint32>((frame_goal - (now - last)) * 1000));
        now = seconds_now();
        dt = std::clamp(now - last, 0.0, kLongestFrame);
        last = now;
    }
    keep_settings(sdl.window, *device, options, window_log);
    return 0;
}

}  // namespace app
