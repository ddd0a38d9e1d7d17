/*
 * Draws a single frame offscreen with a new FramePainter, reads its pixels back and writes them as
 * a PNG. When the caller asks for facts, colours and the arrow are measured on those pixels, while
 * the rest comes from the painter's last frame and from object-id passes over the same view. The
 * frame must therefore be drawn before any fact is read, and the facts must be read while the
 * painter and its GL session still exist.
 */
#include "app/desktop/game_picture.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>
#include <vector>

#include "app/desktop/frame_painter.hpp"
#include "app/desktop/gl_session.hpp"
#include "engine/device.hpp"
#include "engine/object.hpp"
#include "engine/png_writer.hpp"
#include "engine/runtime.hpp"
#include "platform/vehicle_controller.hpp"
#include "render/frame_target.hpp"

namespace app {

namespace {

constexpr float kHoleReach = 60;  // metres: the ground this near the eye must all be drawn

// Climbs the parent chain, so the root counts as within itself and a null object is within
// nothing.
bool within(const engine::Object* o, const engine::Object& root) {
    for (; o; o = o->parent())
        if (o == &root) return true;
    return false;
}

// Expects a frame already drawn by this painter, a size of at least 1 by 1 and fresh facts:
// several counters and lists are added to, not reset.
void read_facts(FramePainter& painter, engine::Runtime& rt, glm::ivec2 size, PictureFacts& f) {
    render::SceneRenderer& scene = painter.scene();
    const render::View& view = painter.last_view();
    f.width = size.x;
    f.height = size.y;
    f.draw_calls = scene.draw_calls() + painter.canvas().draw_calls();
    // In a perspective projection the y scale over the x scale is the aspect ratio, so a 1280 by
    // 720 picture wants about 1.778 from both.
    const float want = static_cast<float>(size.x) / static_cast<float>(size.y);
    const float got = view.projection[1][1] / view.projection[0][0];
    f.aspect_error = std::abs(got / want - 1);
    f.ids = scene.object_ids(view, size);
    const std::vector<uint32_t>& ids = f.ids;
    auto id_at = [&](int x, int y) {
        return ids[static_cast<size_t>(y) * static_cast<size_t>(size.x) + static_cast<size_t>(x)];
    };
    // Ids start at 1 and the walk stops at the first one without info, so id n lands in objects[n
    // - 1]; the lookups below and in at() rely on that.
    for (uint32_t id = 1; const render::IdInfo* info = scene.id_info(id); ++id)
        f.objects.push_back({info->object ? info->object->path() : std::string(),
                             info->model.empty() ? "shape" : info->model, info->beacon});

    // Sets, because one beacon or ring piece covers many pixels and must count once.
    std::set<uint32_t> beacons, ring_pieces;
    const glm::mat4 inverse = glm::inverse(view.view_projection());
    for (int y = 0; y < size.y; ++y)
        for (int x = 0; x < size.x; ++x) {
            const uint32_t id = id_at(x, y);
            if (id) {
                if (const auto* info = scene.id_info(id); info && info->beacon) beacons.insert(id);
                if (const auto* info = scene.id_info(id); info && info->ring)
                    ring_pieces.insert(id);
                continue;
            }
            // Nothing drawn: a hole when the pixel's ray meets the ground near the eye.
            const float nx = (static_cast<float>(x) + 0.5f) / static_cast<float>(size.x) * 2 - 1;
            // Rows run from the top but clip space has y up: of 720 rows, row 0 gives about 0.999
            // and row 719 about -0.999.
            const float ny = 1 - (static_cast<float>(y) + 0.5f) / static_cast<float>(size.y) * 2;
            glm::vec4 a = inverse * glm::vec4(nx, ny, -1, 1), b = inverse * glm::vec4(nx, ny, 1, 1);
            const glm::vec3 from = glm::vec3(a) / a.w, to = glm::vec3(b) / b.w;
            const glm::vec3 d = to - from;
            // A level or rising ray never comes down to the ground plane y = 0, and one starting
            // at or below it has no ground ahead.
            if (d.y >= -1e-6f || from.y <= 0) continue;
            // From a height of 10 with d.y = -50, the ray meets the ground 0.2 of the way along d.
            const glm::vec3 hit = from + d * (-from.y / d.y);
            if (glm::distance(hit, view.eye) <= kHoleReach) ++f.holes;
        }
    f.beacons_seen = static_cast<int>(beacons.size());
    for (uint32_t id : beacons) f.beacon_paths.push_back(f.objects[id - 1].path);
    std::sort(f.beacon_paths.begin(), f.beacon_paths.end());
    f.ring_pieces = static_cast<int>(ring_pieces.size());
    for (uint32_t id : ring_pieces) f.ring_filled += scene.id_info(id)->ring == 1 ? 1 : 0;
    f.badges = painter.badges_drawn();

    const engine::Object* player = rt.world().find_with_tag("Player");
    // Without a player the facts gathered so far stand and the vehicle's keep their defaults.
    if (!player) return;
    const engine::Object* car = player;
    if (auto* vc = player->get_component_in_parent<engine::VehicleController>())
        car = &vc->object();
    auto of_car = [&](uint32_t id) {
        const render::IdInfo* info = scene.id_info(id);
        return info && !info->beacon && within(info->object, *car);
    };
    for (uint32_t id : ids) f.player_pixels += id && of_car(id) ? 1 : 0;
    // A second pass with only the car's objects, so nothing can hide it.
    const std::vector<uint32_t> alone = scene.object_ids(view, size, of_car);
    f.player_whole = true;
    for (int y = 0; y < size.y; ++y)
        for (int x = 0; x < size.x; ++x) {
            if (!alone[static_cast<size_t>(y) * static_cast<size_t>(size.x) +
                       static_cast<size_t>(x)])
                continue;
            ++f.player_pixels_alone;
            if (x == 0 || y == 0 || x == size.x - 1 || y == size.y - 1) f.player_whole = false;
        }
    // No pixel also means no edge pixel, so the flag would otherwise stay true for a car out of
    // view.
    if (f.player_pixels_alone == 0) f.player_whole = false;
    glm::vec2 p;
    // The middle of the car, half a metre up: the body, not the road under it.
    if (!view.project(car->transform().position() + glm::vec3(0, 0.5f, 0), glm::vec2(size), p))
        return;
    const int px = static_cast<int>(p.x), py = static_cast<int>(p.y);
    if (px < 0 || py < 0 || px >= size.x || py >= size.y) return;
    f.player_in_view = true;
    const auto* info = scene.id_info(id_at(px, py));
    if (!info || !info->object) return;
    f.at_player = info->object->path();
    // at_player names whatever is in front, even a building; the model is filled only when that is
    // part of the car.
    if (within(info->object, *car)) f.model_at_player = info->model.empty() ? "shape" : info->model;
}

}  // namespace

// A fraction of 1 falls just outside: at width 1280, 0.5 is column 640 but 1.0 is column 1280,
// which gives none.
const PictureFacts::Drawn* PictureFacts::at(float fx, float fy) const {
    if (width < 1 || height < 1 || ids.empty()) return nullptr;
    const int x = static_cast<int>(fx * static_cast<float>(width));
    const int y = static_cast<int>(fy * static_cast<float>(height));
    if (x < 0 || y < 0 || x >= width || y >= height) return nullptr;
    const uint32_t id =
        ids[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
    return id >= 1 && id <= objects.size() ? &objects[id - 1] : nullptr;
}

std::string save_game_picture(engine::Runtime& rt, glm::ivec2 size,
                              const std::filesystem::path& file, PictureFacts* facts,
                              bool overhead) {
    if (size.x < 1 || size.y < 1) return "the picture has no pixels";
    auto log = [&rt](std::string_view line) { rt.log().write(line); };
    GlSession gl(log);
    if (!gl.error().empty()) return "no OpenGL 3.3 context: " + gl.error();
    // The counter is a running total, so only the difference belongs to this picture; it takes in
    // the id passes too.
    const int errors_before = render::GlContext::gl_errors();
    std::vector<uint8_t> pixels;
    {
        // Every GL object goes before the context does.
        FramePainter painter(rt.content_dir(), log);
        if (!painter.error().empty()) return painter.error();
        if (overhead) painter.camera().toggle_overhead();
        // The target is begun before the draw because the painter paints into whichever
        // framebuffer is bound.
        render::FrameTarget target;
        target.begin(size, 0);
        const int quality = rt.device().quality_level();
        painter.draw(rt, size, render_settings(quality), {0, 0}, 0, 0);
        target.resolve();
        pixels = target.read();
        if (facts) {
            std::set<uint32_t> seen;
            // Four bytes a pixel, so a step of 64 is 16 pixels: 1280 by 720 gives 57,600 samples.
            // Alpha is left out of the colour.
            for (size_t i = 0; i + 3 < pixels.size(); i += 64)
                seen.insert(uint32_t{pixels[i]} << 16 | uint32_t{pixels[i + 1]} << 8 |
                            pixels[i + 2]);
            facts->colours = static_cast<int>(seen.size());
        }
        if (facts) {
            if (const auto& badge = painter.hud().arrow_badge())
                facts->arrow = measure_arrow(pixels, size.x, size.y, badge->centre, badge->radius,
                                             HudPainter::kArrowFill);
            read_facts(painter, rt, size, *facts);
            facts->gl_errors = render::GlContext::gl_errors() - errors_before;
        }
    }
    // The pixels are in ordinary memory by now, so no context is needed; if writing fails, the
    // facts are already filled.
    if (!engine::write_png(file, size.x, size.y, pixels)) return "cannot write " + file.string();
    return {};
}

// A variable set to nothing counts as unset, so "a.png" becomes /tmp/a.png.
std::filesystem::path screenshot_path(std::string_view name) {
    std::filesystem::path file(name);
    if (file.is_absolute()) return file;
    const char* dir = std::getenv("CURBSIDE_SHOT_DIR");
    return std::filesystem::path(dir && *dir ? dir : "/tmp") / file;
}

}  // namespace app
