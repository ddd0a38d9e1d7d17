#pragma once
// One picture of the running game, the same in the window and in a scenario's screenshot.
// Needs: a current GL context for its whole life, TTF_Init done, the game's content folder.
// Gives: the 3D world through the world camera (world_camera.hpp), drawn into a backdrop
// texture only when it changed (backdrop_reuse.hpp) and at the quality's render scale, with the
// zones' badges (the
// wanted zone's icon on its light column, the seconds of parking left), the UI, then the simulated
// ads on top, drawn into the bound framebuffer at the drawing size; the ads' overlay also takes the
// window's clicks and keys (ads()). The quality settings pick the renderer's settings
// (render_settings); the stored int kSafeZoneColoursKey at 1 draws the zones in colours that do
// not rely on red and green.

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "app/desktop/ad_overlay.hpp"
#include "app/desktop/hud_painter.hpp"
#include "app/desktop/world_camera.hpp"
#include "engine/input.hpp"
#include "render/backdrop.hpp"
#include "render/backdrop_reuse.hpp"
#include "render/canvas.hpp"
#include "render/scene_renderer.hpp"
#include "render/text_atlas.hpp"
#include "render/ui_painter.hpp"

namespace engine {
class Runtime;
}

namespace app {

// The player's zone palette, in the store beside the game's other settings: 1 for the colours
// that do not rely on red and green, else the scene's own.
inline constexpr const char* kSafeZoneColoursKey = "Zone_Colours_Safe";

// Shadow map, draw distance and render scale by the quality level (0 lowest .. 5 highest).
render::RenderSettings render_settings(int quality_level);

class FramePainter {
  public:
    using LogFn = std::function<void(std::string_view)>;
    FramePainter(const std::filesystem::path& content_dir, LogFn log);

    // Empty, or why nothing can be drawn (a shader that did not build).
    std::string error() const;

    // `shake`: pixels of the device's vibration; `now`: real seconds, for the ads; `dt`: real
    // seconds since the last frame, for the wheels; `overlay`: more 2D drawing on the canvas
    // over everything (the window's save notice). A frame whose picture would come out the
    // same as the one the bound framebuffer holds leaves it as it is; one whose 3D picture is
    // the same draws only the 2D over the kept one.
    void draw(engine::Runtime& rt, glm::ivec2 size, const render::RenderSettings& settings,
              glm::vec2 shake, double now, float dt, const std::function<void()>& overlay = {});

    AdOverlay& ads() { return ads_; }
    WorldCamera& camera() { return camera_; }
    render::SceneRenderer& scene() { return scene_; }
    render::Canvas& canvas() { return canvas_; }
    const HudPainter& hud() const { return hud_; }
    render::TextAtlas& text() { return text_; }
    render::UiKit& kit() { return ui_.kit(); }
    const render::View& last_view() const { return view_; }
    // The texts of the zone badges the last frame drew inside the picture, in drawing order.
    const std::vector<std::string>& badges_drawn() const { return badges_drawn_; }
    // What the last frame drew: everything, only the 2D over the kept 3D picture (nothing of
    // it changed; backdrop_reuse.hpp), or nothing (the picture as it was).
    enum class Drawn { All, Ui, Nothing };
    Drawn drawn() const { return drawn_; }
    bool backdrop_redrawn() const { return drawn_ == Drawn::All; }

  private:
    // `top_row`: pixels from the top that the HUD's top row takes, kept clear of badges.
    void draw_zone_badges(glm::vec2 size, float top_row);
    // Whether the kept 3D picture stands for this frame's (the stamp of which it keeps).
    bool backdrop_kept(glm::ivec2 size, const render::RenderSettings& settings, float dt);
    // The 3D pass into the backdrop.
    void draw_backdrop(const render::RenderSettings& settings);

    render::Canvas canvas_;
    render::TextAtlas text_;
    render::SceneRenderer scene_;
    render::Backdrop backdrop_;
    render::BackdropStamp kept_;  // of the picture the backdrop holds
    render::BackdropStamp next_;  // of this frame's
    float backdrop_age_ = 0;      // real seconds since it was drawn
    // The last picture drawn whole: into which framebuffer, its size, its 2D's digest, and
    // the canvas's frame count after it.
    struct Shown {
        bool valid = false;
        GLint framebuffer = 0;
        glm::ivec2 size{0, 0};
        uint64_t ui_digest = 0, canvas_frames = 0;
    };
    Shown shown_;
    Drawn drawn_ = Drawn::All;
    render::UiPainter ui_;
    HudPainter hud_;
    AdOverlay ads_;
    WorldCamera camera_;
    render::View view_;
    engine::InputDevice input_device_{};  // the player's last, for the frame being drawn
    std::vector<std::string> badges_drawn_;
};

}  // namespace app
