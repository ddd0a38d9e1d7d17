// The window's frame loop.
// Each turn: SDL events to the ads or the input (and quit, low memory, resize), one frame of
// the runtime timed by the real clock (its render phase draws the world, the UI, then the ads
// into the frame target at the drawing size), an optional screenshot, then the target is
// scaled into the window and shown. Frames are paced by vertical sync (the swap interval), or
// to the player's frame cap (60 a second unless the Options screen says otherwise) without it.
// F1 and F2 open the Controls and Options screens over the game; they take the keys, pads and
// clicks while open.

#include "app/desktop/window_game.hpp"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <functional>
#include <iostream>
#include <memory>

#include "ads/ads_service.hpp"
#include "ads/banner_insets.hpp"
#include "app/desktop/controls_menu.hpp"
#include "app/desktop/controls_screen.hpp"
#include "app/desktop/desktop_device.hpp"
#include "app/desktop/display_loss.hpp"
#include "app/desktop/frame_painter.hpp"
#include "app/desktop/gl_session.hpp"
#include "app/desktop/mixer_audio.hpp"
#include "app/desktop/options_menu.hpp"
#include "app/desktop/options_screen.hpp"
#include "app/desktop/pad_mappings.hpp"
#include "app/desktop/save_notice_banner.hpp"
#include "app/desktop/screenshot_file.hpp"
#include "app/desktop/screenshot_note.hpp"
#include "app/desktop/sdl_input.hpp"
#include "app/desktop/window_clip_screen.hpp"
#include "app/desktop/window_fit.hpp"
#include "app/desktop/window_icon.hpp"
#include "app/desktop/window_recording.hpp"
#include "app/headless/exit_codes.hpp"
#include "app/headless/player_files.hpp"
#include "app/headless/stop_signals.hpp"
#include "engine/png_writer.hpp"
#include "engine/scene_def.hpp"
#include "engine/store.hpp"
#include "engine/ui.hpp"
#include "platform/scale_tween.hpp"
#include "platform/vehicle_sound.hpp"
#include "render/frame_target.hpp"

namespace app {

namespace {

constexpr double kLongestFrame = 0.25;  // seconds; a stalled window does not jump ahead

// Taken while the program's statics are made, before main: the start the first frame's log
// line counts from (the loader's own work before it is not in the figure).
const auto kProcessStart = std::chrono::steady_clock::now();

// SDL's subsystems for the lifetime of the window.
struct SdlSession {
    bool video = false, audio = false;
    SDL_Window* window = nullptr;
    ~SdlSession() {
        // On a display that went away, SDL's X11 teardown waits for events that never come;
        // the process ends right after, and the system takes back what is left.
        if (display_lost()) return;
        if (window) SDL_DestroyWindow(window);
        if (video || audio) SDL_Quit();
    }
};

double seconds_now() {
    return static_cast<double>(SDL_GetPerformanceCounter()) /
           static_cast<double>(SDL_GetPerformanceFrequency());
}

glm::ivec2 window_pixels(SDL_Window* window) {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window, &w, &h);
    return {std::max(w, 1), std::max(h, 1)};
}

// Mouse positions from window pixels to the drawing's pixels, through the bars.
void to_drawing(SDL_Event& e, const render::Letterbox& box, glm::ivec2 drawing) {
    auto map = [&](Sint32& x, Sint32& y) {
        glm::vec2 p = box.to_drawing({static_cast<float>(x), static_cast<float>(y)}, drawing);
        x = static_cast<Sint32>(p.x);
        y = static_cast<Sint32>(p.y);
    };
    if (e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP) map(e.button.x, e.button.y);
    if (e.type == SDL_MOUSEMOTION) map(e.motion.x, e.motion.y);
}

// Where the window opens and how large: the settings' size and place fitted to the displays
// there are (a display that is gone, or a resolution that shrank, must not hide the window or
// ask for a drawing far larger than any screen); what is kept at the end starts from these.
WindowOptions fitted_to_displays(const WindowOptions& wanted) {
    WindowOptions options = wanted;
    const WindowPlacement fit =
        fit_window({wanted.width, wanted.height, wanted.x, wanted.y}, usable_displays());
    options.width = fit.width;
    options.height = fit.height;
    options.x = fit.x;
    options.y = fit.y;
    return options;
}

// The window and the player's choices as they are at the end of the run, into the settings
// file; the size and place are the windowed ones (a full-screen window keeps those it had).
void keep_settings(SDL_Window* window, const DesktopDevice& device, const WindowOptions& options,
                   const ControlBindings& controls, const PlayerOptions& chosen,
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
    kept.controls = controls;
    kept.rumble = chosen.rumble;
    kept.frame_cap = chosen.frame_cap;
    kept.camera_overhead_at_start = chosen.overhead_at_start;
    kept.camera_motion = chosen.camera_motion;
    if (std::string why = save_settings(*options.settings_file, kept); !why.empty())
        log("Settings: " + why);
}

}  // namespace

int run_window(const GameOptions& game, const WindowOptions& wanted) {
    PlayerFiles files(game);
    auto write_log = [&files](std::string_view line) { files.write_log(line); };
    std::string driver = "none";
    SdlSession sdl;
    // The window cannot be made: the reason on stderr, in the log and in a message box, for
    // the player who started the game from the desktop's menu and sees no terminal. Without a
    // display SDL shows no box: stderr and the log still say it.
    auto could_not_run = [&](const std::string& reason) {
        std::cerr << "curbside: " << reason << "\n";
        if (!files.log_started()) files.start_log(driver, "off");
        write_log("Could not run: " + reason);
        std::string text = reason;
        if (auto log = files.log_file()) text += "\n\nThe log: " + log->string();
        if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Curbside could not start", text.c_str(),
                                     nullptr) != 0)
            std::cerr << "curbside: no message box (" << SDL_GetError() << ")\n";
        return kCouldNotRun;
    };

    name_window_class();
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER) != 0)
        return could_not_run("no window (" + std::string(SDL_GetError()) +
                             "); --headless runs the game without one");
    sdl.video = true;
    // With no display SDL falls back to drivers that draw nowhere; unless asked for by name,
    // that would be a game nobody can see.
    driver = SDL_GetCurrentVideoDriver();
    if ((driver == "offscreen" || driver == "dummy") && !SDL_getenv("SDL_VIDEODRIVER"))
        return could_not_run(
            "no display to open a window on; --headless runs the game without one");
    sdl.audio = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    const WindowOptions options = fitted_to_displays(wanted);

    render::GlContext::request_attributes(false);
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    sdl.window = SDL_CreateWindow("Curbside", options.x.value_or(SDL_WINDOWPOS_CENTERED),
                                  options.y.value_or(SDL_WINDOWPOS_CENTERED),
                                  std::max(options.width, 1), std::max(options.height, 1), flags);
    if (!sdl.window)
        return could_not_run("no OpenGL 3.3 window (" + std::string(SDL_GetError()) +
                             "); --headless runs the game without one");

    // Lines from the window's own parts (a model, a texture or a sound that did not load): into
    // the game's log once it runs, else the file; and on the terminal too when no log file is
    // kept (autoplay, a log folder that cannot be used), so that they are never lost.
    auto window_log = [&](std::string_view line) {
        if (engine::has_runtime()) {
            engine::log(line);
            if (!files.log_file()) std::cerr << "curbside: " << line << "\n";
        } else {
            write_log(line);
            if (!game.log_to_terminal) std::cerr << "curbside: " << line << "\n";
        }
    };
    set_window_icon(sdl.window, game.content_dir, write_log);  // no word on the terminal for it
    watch_for_display_loss(sdl.window);

    if (options.pad_mappings) {
        const PadMappingsRead read = add_pad_mappings(*options.pad_mappings);
        for (const std::string& problem : read.problems) window_log("Pads: " + problem);
        if (read.added > 0)
            window_log("Pads: " + std::to_string(read.added) + " mappings from " +
                       options.pad_mappings->string());
    }

    GlSession gl(sdl.window, window_log);
    if (!gl.error().empty())
        return could_not_run("no OpenGL 3.3 context (" + gl.error() +
                             "); --headless runs the game without one");
    render::FrameTarget target;
    auto device = std::make_shared<DesktopDevice>(sdl.window, window_log, game.seed);
    device->set_player_choices({options.vsync, options.quality_level, options.antialiasing});
    std::shared_ptr<MixerAudio> audio;
    if (sdl.audio) audio = std::make_shared<MixerAudio>(game.content_dir, window_log);
    FramePainter painter(game.content_dir, window_log);
    if (!painter.error().empty()) return could_not_run("cannot draw: " + painter.error());
    auto drawing = [&] {
        engine::Resolution r = device->render_resolution();
        return glm::ivec2(std::max(r.width, 1), std::max(r.height, 1));
    };
    auto show = [&] {
        target.present(window_pixels(sdl.window));
        SDL_GL_SwapWindow(sdl.window);
    };
    engine::LabelVideoPlayer videos(game.content_dir, window_log);
    WindowClipScreen clip_screen(
        painter.canvas(), painter.text(),
        [&] {
            target.begin(drawing(), 0);
            return glm::vec2(drawing());
        },
        show);
    device->set_video_player([&](std::string_view file) { videos.play(file, clip_screen); });

    const std::string sound = audio && audio->open() ? SDL_GetCurrentAudioDriver() : "off";
    files.start_log(driver + " (" + gl.context().description() + ")", sound);

    engine::RunConfig config;
    config.content_dir = game.content_dir;
    config.store = game.store ? game.store : files.open_store();
    config.device = device;
    config.audio = audio;
    config.seed = game.seed;
    engine::Runtime rt(config);
    rt.log().add_sink(write_log);

    InputRouter input(rt.input(), options.controls);
    input.set_log([&rt](std::string_view line) { rt.log().write(line); });
    // The Options screen's choices, applied as they change.
    PlayerOptions start_choices;
    start_choices.fullscreen = options.fullscreen;
    start_choices.vsync = options.vsync;
    start_choices.frame_cap = options.frame_cap;
    start_choices.overhead_at_start = options.camera_overhead_at_start;
    start_choices.camera_motion = options.camera_motion;
    start_choices.rumble = options.rumble;
    start_choices.safe_zone_colours = rt.store().get_int(kSafeZoneColoursKey, 0) == 1;
    start_choices.reduced_motion = rt.store().get_int(engine::kReducedMotionKey, 0) == 1;
    start_choices.engine_volume = static_cast<int>(std::lround(
        std::clamp(rt.store().get_float(engine::kEngineVolumeKey, 1), 0.0f, 1.0f) * 100));
    OptionsMenu options_menu(start_choices);
    if (options.camera_overhead_at_start) painter.camera().toggle_overhead();
    device->set_rumble([&input, &options_menu](float strength, double seconds) {
        if (options_menu.options().rumble) input.rumble(strength, seconds);
    });
    struct RumbleOff {  // the device outlives the input it rumbles through
        DesktopDevice& device;
        ~RumbleOff() { device.set_rumble({}); }
    } rumble_off{*device};
    // The screenshot key's picture is taken after the frame it was pressed in, without its note.
    bool picture_wanted = false;
    input.on_window_action([&](Action action) {
        if (action == Action::Camera) painter.camera().toggle_overhead();  // the player's view
        if (action == Action::Screenshot) picture_wanted = true;
    });
    AdOverlay& ads = painter.ads();
    rt.ui().set_screen_size([&] { return glm::vec2(drawing()); });
    curbside::keep_ui_clear_of_banners(rt);
    SaveNoticeBanner banner(painter.canvas(), painter.text(), files.notice());
    ScreenshotNote note(painter.canvas(), painter.text());
    ControlsMenu controls(options.controls);
    ControlsScreen controls_screen(painter.canvas(), painter.text(), controls);
    OptionsScreen options_screen(painter.canvas(), painter.kit(), options_menu);
    auto apply_options = [&] {
        const PlayerOptions& o = options_menu.options();
        const bool full = SDL_GetWindowFlags(sdl.window) & SDL_WINDOW_FULLSCREEN;
        if (o.fullscreen != full)
            SDL_SetWindowFullscreen(sdl.window, o.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
        if (o.safe_zone_colours != (rt.store().get_int(kSafeZoneColoursKey, 0) == 1))
            rt.store().set_int(kSafeZoneColoursKey, o.safe_zone_colours ? 1 : 0);
        if (std::lround(rt.store().get_float(engine::kEngineVolumeKey, 1) * 100) != o.engine_volume)
            rt.store().set_float(engine::kEngineVolumeKey, o.engine_volume / 100.0f);
        if (o.reduced_motion != (rt.store().get_int(engine::kReducedMotionKey, 0) == 1))
            rt.store().set_int(engine::kReducedMotionKey, o.reduced_motion ? 1 : 0);
        DesktopDevice::PlayerChoices choices = device->player_choices();
        if (choices.vsync != o.vsync) {
            choices.vsync = o.vsync;
            device->set_player_choices(choices);
        }
    };
    const std::optional<std::filesystem::path> pictures = pictures_folder(game.data_dir);
    auto take_picture = [&] {
        picture_wanted = false;
        std::string why;
        if (!pictures) {
            why = "no pictures folder";
        } else {
            std::error_code ec;
            std::filesystem::create_directories(*pictures, ec);
            const std::filesystem::path file = new_picture_file(*pictures, std::time(nullptr));
            target.resolve();
            const glm::ivec2 shot = target.size();
            if (engine::write_png(file, shot.x, shot.y, target.read())) {
                rt.log().write("Screenshot saved: " + file.string());
                note.show("Saved " + file.filename().string(), seconds_now());
                return;
            }
            why = "cannot write " + file.string();
        }
        rt.log().write("Screenshot not saved: " + why);
        note.show("Not saved: " + why, seconds_now());
    };
    double last_drawn = seconds_now();
    rt.set_render([&] {
        const double now = seconds_now();
        const float dt = static_cast<float>(std::clamp(now - last_drawn, 0.0, kLongestFrame));
        last_drawn = now;
        // The multisampling is the 3D picture's, the frame under the UI single-sampled; the
        // lowest quality draws none, whatever the anti-aliasing asks for.
        target.begin(drawing(), 0);
        render::RenderSettings settings = render_settings(device->picture_quality());
        settings.samples = device->picture_quality() == 0 ? 0 : device->picture_samples();
        // Without camera motion the knocks do not sway the view.
        const PlayerOptions& chosen = options_menu.options();
        const glm::vec2 sway =
            chosen.camera_motion && !chosen.reduced_motion ? device->shake_offset() : glm::vec2(0);
        painter.draw(rt, drawing(), settings, sway, now, dt, [&] {
            banner.draw(now);
            controls_screen.draw();
            options_screen.draw();
            note.draw(now);
        });
    });

    std::optional<WindowRecording> recording;
    if (game.record_file || game.replays_dir)
        recording.emplace(rt, WindowRecording::Where{game.record_file, game.replays_dir},
                          game.skip_splash ? 1 : 0, drawing().x, drawing().y,
                          [&rt](std::string_view line) { rt.log().write(line); });
    bool ad_was_up = false;
    auto ad_on_screen = [] {
        curbside::AdsService* service = curbside::AdsService::find();
        return service && service->sdk().fullscreen_on_screen().has_value();
    };
    try {
        rt.launch(game.skip_splash ? 1 : 0);
    } catch (const engine::LoadError& e) {
        return could_not_run(e.what());
    }

    // Seconds a frame at the player's cap (none: as fast as it draws).
    auto frame_goal = [&] {
        const int cap = options_menu.options().frame_cap;
        return cap > 0 ? 1.0 / std::max(cap, 15) : 0.0;
    };
    double played = 0;  // real seconds of frames run
    double last = seconds_now();
    double dt = 1.0 / 60;
    bool presented_once = false;
    for (bool quit = false; !quit;) {
        const glm::ivec2 size = drawing();
        const render::Letterbox box = render::letterbox(size, window_pixels(sdl.window));
        input.set_window_height(size.y);
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            if (e.type == SDL_QUIT) quit = true;
            if (e.type == SDL_APP_LOWMEMORY) device->raise_low_memory();
            if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F11 && !e.key.repeat) {
                bool full = SDL_GetWindowFlags(sdl.window) & SDL_WINDOW_FULLSCREEN;
                SDL_SetWindowFullscreen(sdl.window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
                PlayerOptions o = options_menu.options();
                o.fullscreen = !full;
                options_menu.set_options(o);
                continue;  // the player's key, not the game's
            }
            if (e.type == SDL_KEYDOWN && !e.key.repeat &&
                input.bindings().action_for_key(e.key.keysym.scancode) == Action::Screenshot) {
                picture_wanted = true;  // over a test ad too
                continue;
            }
            to_drawing(e, box, size);
            if (e.type == SDL_KEYDOWN && e.key.keysym.scancode == SDL_SCANCODE_F1 &&
                !e.key.repeat && !controls.is_open() && !options_menu.is_open()) {
                input.set_bindings(input.bindings());  // nothing stays held under the screen
                controls.open();
                continue;
            }
            if (e.type == SDL_KEYDOWN && e.key.keysym.scancode == SDL_SCANCODE_F2 &&
                !e.key.repeat && !options_menu.is_open() && !controls.is_open()) {
                input.set_bindings(input.bindings());
                options_menu.open();
                continue;
            }
            if (options_menu.is_open()) {  // so does the Options screen
                if (e.type == SDL_MOUSEBUTTONDOWN && e.button.button == SDL_BUTTON_LEFT)
                    options_screen.click(static_cast<float>(e.button.x),
                                         static_cast<float>(e.button.y));
                const bool taken = options_menu.handle(e) || e.type == SDL_MOUSEBUTTONDOWN ||
                                   e.type == SDL_MOUSEBUTTONUP || e.type == SDL_MOUSEMOTION;
                if (options_menu.take_changed()) apply_options();
                if (taken) continue;
            }
            if (controls.is_open()) {  // the Controls screen takes the keys, pads and clicks
                if (e.type == SDL_MOUSEBUTTONDOWN && e.button.button == SDL_BUTTON_LEFT)
                    controls_screen.click(static_cast<float>(e.button.x),
                                          static_cast<float>(e.button.y));
                const bool taken = controls.handle(e) || e.type == SDL_MOUSEBUTTONDOWN ||
                                   e.type == SDL_MOUSEBUTTONUP || e.type == SDL_MOUSEMOTION;
                if (controls.take_changed()) input.set_bindings(controls.bindings());
                if (taken) continue;
            }
            if (ads.handle(e)) continue;  // a test ad on screen takes the clicks and keys
            input.handle(e);
        }
        if (stop_requested()) quit = true;  // SIGINT, SIGTERM, the display gone: as a quit
        if (quit) break;

        // A full-screen ad up after the last frame and gone now was closed by the user (its
        // close box, or the driver): the replay closes it before the same frame.
        if (recording && ad_was_up && !ad_on_screen()) recording->command("ad close");
        rt.run_frame(dt);
        if (recording) {
            recording->after_frame(rt, dt);
            ad_was_up = ad_on_screen();
        }
        if (game.after_frame && !game.after_frame(rt)) break;
        played += dt;
        if (picture_wanted) take_picture();

        if (options.screenshot && played >= options.screenshot_after) {
            target.resolve();
            const std::vector<uint8_t> pixels = target.read();
            const glm::ivec2 shot = target.size();
            if (engine::write_png(*options.screenshot, shot.x, shot.y, pixels)) return 0;
            std::cerr << "curbside: screenshot " << options.screenshot->string()
                      << ": cannot write the file\n";
            return kCouldNotRun;
        }
        show();
        if (!presented_once) {
            presented_once = true;
            auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                std::chrono::steady_clock::now() - kProcessStart);
            rt.log().write("First frame drawn after " + std::to_string(ms.count()) + " ms");
        }
        if (game.quit_after && played >= *game.quit_after) break;

        double now = seconds_now();
        // Paced by the swap when the player's vertical sync is on and the driver took it (the
        // game's count is only its request), else to the player's frame cap here.
        const bool swap_paced = device->player_choices().vsync && SDL_GL_GetSwapInterval() > 0;
        if (const double goal = frame_goal(); !swap_paced && now - last < goal)
            SDL_Delay(static_cast<Uint32>((goal - (now - last)) * 1000));
        now = seconds_now();
        dt = std::clamp(now - last, 0.0, kLongestFrame);
        last = now;
    }
    keep_settings(sdl.window, *device, options, input.bindings(), options_menu.options(),
                  window_log);
    if (display_lost()) {
        rt.log().write(
            "Window: the display went away (the X server's connection broke); the "
            "game quit, its progress and settings kept");
        std::cerr << "curbside: the display went away (the X server's connection broke); "
                     "progress and settings are saved\n";
        return kCouldNotRun;
    }
    return 0;
}

}  // namespace app
