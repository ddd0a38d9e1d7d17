#include "app/desktop/frame_painter.hpp"

#include <algorithm>
#include <array>

#include "engine/object.hpp"
#include "engine/runtime.hpp"
#include "engine/store.hpp"
#include "engine/ui.hpp"
#include "platform/hud_guide.hpp"
#include "platform/pointer_drive.hpp"
#include "platform/touch_controls.hpp"
#include "platform/vehicle_controller.hpp"

namespace app {

namespace {

constexpr float kHudTopRow = 160;  // reference pixels: the countdown and the arrow, from the top

// Pixels from the window's top down to the bottom of the HUD's top row, below the top of the
// UI's safe area (a banner above it pushes the row down).
float hud_top_row(const engine::Ui& ui, float window_h) {
    for (const engine::Object* c : ui.screen_canvases())
        if (auto area = ui.rect_of(*c))
            return window_h - (area->y + area->h) + kHudTopRow * ui.scale_of(*c);
    return 0;
}

}  // namespace

render::RenderSettings render_settings(int quality_level) {
    // Lowest to highest: no shadows and a short view for a weak machine, up to a fine shadow
    // map and the whole city in view.
    static constexpr std::array<int, 6> kShadow = {0, 512, 1024, 1024, 2048, 2048};
    static constexpr std::array<float, 6> kDistance = {110, 140, 170, 200, 240, 300};
    // The 3D picture of a large window at fewer pixels, the UI over it sharp.
    static constexpr std::array<float, 6> kScale = {0.5f, 0.75f, 1, 1, 1, 1};
    const auto q = static_cast<size_t>(std::clamp(quality_level, 0, 5));
    render::RenderSettings s;
    s.shadow_size = kShadow[q];
    s.draw_distance = kDistance[q];
    s.render_scale = kScale[q];
    return s;
}

FramePainter::FramePainter(const std::filesystem::path& content_dir, LogFn log)
    : text_(canvas_, render::kDefaultFont, log),
      scene_(content_dir, log),
      ui_(canvas_, log),
      hud_(canvas_, ui_.kit().atlas(render::Face::Display)),
      ads_(canvas_, text_) {
    render::UiPainter::Hooks hooks;
    // The on-screen driving controls are drawn only while the pointer drives; the objects stay
    // active (the game's logic owns that) and the next pointer press brings them back.
    hooks.skip = [this](const engine::Object& o) {
        return (o.get_component<engine::PedalButton>() ||
                o.get_component<engine::TouchJoystick>()) &&
               input_device_ != engine::InputDevice::Pointer;
    };
    hooks.image_color = [](const engine::Object& o, engine::Color& c) {
        if (auto* pedal = o.get_component<engine::PedalButton>(); pedal && pedal->held)
            c.a = std::min(1.0f, c.a * 2);  // pressed: solid
    };
    hooks.extra = [this](engine::Object& o, SDL_FRect box, float scale, float window_h) {
        // The chase camera turns with the car, so the arrow turns with it too; the overhead
        // view keeps north up.
        if (auto* guide = o.get_component<engine::HudGuide>(); guide && guide->enabled())
            hud_.draw_guide(*guide, box, scale, !camera_.overhead());
        if (auto* map = o.get_component<engine::HudMap>(); map && map->enabled()) {
            // Framed as the kit frames its panels, and nearly opaque under the map's own
            // backdrop, so the roads read over any street.
            if (map->shown) {
                const float pad = std::max(3.0f, 8 * scale);
                ui_.kit().panel({box.x - pad, box.y - pad, box.w + 2 * pad, box.h + 2 * pad}, scale,
                                {0.08f, 0.09f, 0.12f, 0.8f});
            }
            hud_.draw_minimap(*map, box, scale);
        }
        if (auto* stick = o.get_component<engine::PointerDrive>(); stick && stick->held) {
            glm::vec2 centre{stick->centre.x, window_h - stick->centre.y};
            glm::vec2 pull{stick->pull.x, -stick->pull.y};
            hud_.draw_pointer_stick(centre, stick->reach_pixels(), pull);
        }
    };
    ui_.set_hooks(std::move(hooks));
    scene_.set_vehicles([](const engine::Object& o) -> std::optional<render::VehiclePose> {
        auto* vc = o.get_component_in_parent<engine::VehicleController>();
        if (!vc) return std::nullopt;
        return render::VehiclePose{vc->steer, vc->speed, vc->brake > 0.05f};
    });
}

std::string FramePainter::error() const {
    if (!canvas_.error().empty()) return canvas_.error();
    if (!backdrop_.error().empty()) return backdrop_.error();
    return scene_.error();
}

void FramePainter::draw_zone_badges(glm::vec2 size, float top_row) {
    badges_drawn_.clear();
    const float icon_side = std::max(18.0f, size.y * 0.05f);
    for (const render::ZoneBadge& b : scene_.badges()) {
        // The seconds left are read at a glance while parking: a larger badge.
        const float side = b.count ? icon_side * 1.5f : icon_side;
        glm::vec2 p, foot;
        if (!view_.project(b.at, size, p)) continue;
        // Up in the HUD's top row (the countdown, the arrow) a badge would not be read: a far
        // zone's slides down its column to below the row, never below the zone's foot.
        const float row = top_row + side / 2;
        if (p.y < row && view_.project(b.foot, size, foot)) p.y = std::min(row, foot.y);
        if (p.x < -side || p.y < -side || p.x > size.x + side || p.y > size.y + side) continue;
        const engine::Color c{b.color.r, b.color.g, b.color.b, 0.95f};
        const SDL_FRect badge{p.x - side / 2, p.y - side / 2, side, side};
        // A rounded badge in the kit's look, with a white rim.
        const float radius = side * 0.22f;
        ui_.kit().rounded({badge.x - 2, badge.y - 2, badge.w + 4, badge.h + 4}, radius + 2,
                          {1, 1, 1, 0.9f});
        ui_.kit().rounded(badge, radius, c);
        ui_.kit()
            .atlas(render::Face::Display)
            .draw(b.text, static_cast<int>(side * 0.7f), render::ink_on(c), badge,
                  render::TextAlign::Center);
        badges_drawn_.push_back(b.text);
    }
}

bool FramePainter::backdrop_kept(glm::ivec2 size, const render::RenderSettings& settings,
                                 float dt) {
    // At the frame's samples or the settings' if more.
    GLint samples = 0;
    glGetIntegerv(GL_SAMPLES, &samples);
    samples = std::max(samples, settings.samples);
    glm::ivec2 scaled = size;
    if (std::max(size.x, size.y) > render::RenderSettings::kScaledFrom && settings.render_scale < 1)
        scaled = glm::max(glm::ivec2(glm::vec2(size) * settings.render_scale), glm::ivec2(1));
    scene_.list_values(next_.list);
    next_.view = view_;
    next_.size = scaled;
    next_.samples = samples;
    next_.shadow_size = settings.shadow_size;
    next_.draw_distance = settings.draw_distance;
    next_.valid = true;
    backdrop_age_ += std::max(dt, 0.0f);
    // A stage camera (the menu's flyby) moves slowly: its picture may lag a tenth of a second.
    const bool drift = camera_.followed() == nullptr;
    return render::choose_backdrop(kept_, next_, backdrop_age_, drift) ==
           render::BackdropChoice::Keep;
}

void FramePainter::draw_backdrop(const render::RenderSettings& settings) {
    GLint target = 0;  // the frame's framebuffer, bound again after
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &target);
    backdrop_.begin(next_.size, next_.samples);
    scene_.submit(view_, next_.size, settings);
    backdrop_.end(static_cast<GLuint>(target));
    std::swap(kept_, next_);  // next_'s buffers are reused
    backdrop_age_ = 0;
}

void FramePainter::draw(engine::Runtime& rt, glm::ivec2 size, const render::RenderSettings& chosen,
                        glm::vec2 shake, double now, float dt,
                        const std::function<void()>& overlay) {
    const glm::vec2 fsize(size);
    input_device_ = rt.input().last_device();
    render::RenderSettings settings = chosen;
    settings.safe_zone_colours = rt.store().get_int(kSafeZoneColoursKey, 0) == 1;
    view_ = camera_.view(rt.world(), scene_, fsize, settings.draw_distance, shake, dt);
    if (!scene_.knows_solids()) {
        // The first frame: where the buildings stand, before the chase camera pulls in for them.
        scene_.keep_in_sight(camera_.followed());
        scene_.gather(rt.world(), view_, settings, 0);
        view_ = camera_.view(rt.world(), scene_, fsize, settings.draw_distance, shake, 0);
    }
    scene_.keep_in_sight(camera_.followed());
    scene_.gather(rt.world(), view_, settings, dt);
    const bool keep_3d = backdrop_kept(size, settings, dt);
    auto draw_2d = [&] {
        canvas_.begin(fsize);
        draw_zone_badges(fsize, hud_top_row(rt.ui(), fsize.y));
        ui_.draw(rt);
        ads_.draw(now);
        if (overlay) overlay();
        canvas_.flush();
    };
    GLint target = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &target);
    // The bound framebuffer still holds the last frame when it is the same one at the same
    // size and nothing else drew on the canvas since (a clip screen shares it).
    if (keep_3d && shown_.valid && shown_.framebuffer == target && shown_.size == size &&
        shown_.canvas_frames == canvas_.begun()) {
        canvas_.set_dry_run(true);
        draw_2d();
        canvas_.set_dry_run(false);
        shown_.canvas_frames = canvas_.begun();
        if (canvas_.digest() == shown_.ui_digest) {
            drawn_ = Drawn::Nothing;  // the same picture: left as it is
            return;
        }
    }
    drawn_ = keep_3d ? Drawn::Ui : Drawn::All;
    if (!keep_3d) draw_backdrop(settings);
    backdrop_.show(size);
    draw_2d();
    shown_ = {true, target, size, canvas_.digest(), canvas_.begun()};
}

}  // namespace app
