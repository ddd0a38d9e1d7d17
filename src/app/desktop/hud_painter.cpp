#include "app/desktop/hud_painter.hpp"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

namespace app {

namespace {

using engine::Color;

constexpr Color kBackdrop{0.08f, 0.09f, 0.12f, 0.55f};
constexpr Color kRoad{0.62f, 0.64f, 0.7f, 0.9f};
constexpr Color kTraffic{0.35f, 0.75f, 1, 1};
constexpr Color kWanted = HudPainter::kArrowFill;
constexpr Color kVehicle{1, 1, 1, 1};
constexpr float kRoadWidthUnits = 12;  // the city's road shapes are 12 units across

// Screen direction (y down) of compass degrees.
glm::vec2 screen_dir(float degrees) {
    float a = glm::radians(degrees);
    // 0 degrees gives (0, -1), up the screen, and 90 gives (1, 0), to the right.
    return {std::sin(a), -std::cos(a)};
}

}  // namespace

void HudPainter::polygon(const std::vector<glm::vec2>& convex, Color c) {
    canvas_.fill_convex(convex, c);
}

void HudPainter::line(glm::vec2 a, glm::vec2 b, float width, Color c) {
    glm::vec2 d = b - a;
    float n = glm::length(d);
    // A segment with no length has no direction, and the division by n below would fail.
    if (n < 1e-3f) return;
    glm::vec2 side = glm::vec2(-d.y, d.x) / n * (width / 2);
    polygon({a + side, b + side, b - side, a - side}, c);
}

void HudPainter::disc(glm::vec2 centre, float radius, Color c) {
    std::vector<glm::vec2> points;
    const int n = 20;
    for (int i = 0; i < n; ++i) {
        float a = 6.2831853f * static_cast<float>(i) / n;
        points.push_back(centre + radius * glm::vec2(std::cos(a), std::sin(a)));
    }
    polygon(points, c);
}

std::vector<glm::vec2> HudPainter::grown(const std::vector<glm::vec2>& convex, float by) {
    // Each corner moves out along the mean of its two edges' normals, so far that both edges
    // move out by `by` (a mitre); the polygon winds either way.
    const size_t n = convex.size();
    float area = 0;
    for (size_t i = 0; i < n; ++i) {
        glm::vec2 a = convex[i], b = convex[(i + 1) % n];
        area += a.x * b.y - a.y * b.x;
    }
    const float out = area > 0 ? 1 : -1;
    auto normal = [&](glm::vec2 a, glm::vec2 b) {
        glm::vec2 d = glm::normalize(b - a);
        return glm::vec2(d.y, -d.x) * out;
    };
    std::vector<glm::vec2> result;
    for (size_t i = 0; i < n; ++i) {
        glm::vec2 n1 = normal(convex[(i + n - 1) % n], convex[i]);
        glm::vec2 n2 = normal(convex[i], convex[(i + 1) % n]);
        result.push_back(convex[i] + (n1 + n2) * (by / (1 + glm::dot(n1, n2))));
    }
    return result;
}

void HudPainter::arrow(glm::vec2 centre, float size, float degrees, Color c, float outline) {
    // A narrow head on a shaft, 2.3 times as long as it is wide, so that no corner of it reads
    // as its tip however it is turned: the tip `size` from the centre, the flat end of the
    // shaft about as far behind. In units of `size`: the head 0.85 long and 0.84 across, the
    // shaft 0.38 across, reaching a little into the head so that the two meet without a seam.
    glm::vec2 f = screen_dir(degrees);
    glm::vec2 r{-f.y, f.x};
    auto at = [&](float ahead, float right) { return centre + (f * ahead + r * right) * size; };
    const float hl = 0.85f, hw = 0.42f, sw = 0.19f;  // head length, half widths
    const std::vector<glm::vec2> head = {at(1, 0), at(1 - hl, hw), at(1 - hl, -hw)};
    const std::vector<glm::vec2> shaft = {at(1.05f - hl, sw), at(-0.95f, sw), at(-0.95f, -sw),
                                          at(1.05f - hl, -sw)};
    // The dark rim first, under both parts, so that it reads over any ground.
    const Color rim{0.05f, 0.05f, 0.07f, 0.95f};
    polygon(grown(head, outline), rim);
    polygon(grown(shaft, outline), rim);
    polygon(head, c);
    polygon(shaft, c);
}

void HudPainter::draw_guide(const engine::HudGuide& guide, SDL_FRect box, float scale,
                            bool view_turns) {
    badge_.reset();
    if (!guide.shown) return;
    float radius = std::min(box.h, box.w) / 2;
    glm::vec2 centre{box.x + radius, box.y + box.h / 2};
    badge_ = Badge{centre, radius};
    disc(centre, radius, kBackdrop);
    if (guide.arrived) {
        // Standing in the zone: a white ring round a dot, "stay here", no direction to read.
        const Color white{1, 1, 1, 1};
        disc(centre, radius * 0.62f, white);
        disc(centre, radius * 0.48f, {0.08f, 0.09f, 0.12f, 1});
        disc(centre, radius * 0.24f, white);
    } else {
        arrow(centre, radius * 0.8f, guide.arrow_angle(view_turns), kWanted,
              std::max(1.5f, 2.5f * scale));
    }
    SDL_FRect label{box.x + 2 * radius + 12 * scale, box.y, box.w - 2 * radius - 12 * scale, box.h};
    if (label.w <= 0) return;
    std::string text = guide.distance_text();
    int px = text_.fitting_size(text, static_cast<int>(std::lround(56 * scale)), label);
    // A shadow under the label keeps it readable over bright ground.
    SDL_FRect shadow{label.x + 2 * scale, label.y + 2 * scale, label.w, label.h};
    text_.draw(text, px, {0, 0, 0, 0.6f}, shadow, render::TextAlign::Left);
    text_.draw(text, px, {1, 1, 1, 1}, label, render::TextAlign::Left);
}

void HudPainter::draw_minimap(const engine::HudMap& map, SDL_FRect box, float scale) {
    if (!map.shown || box.w <= 0 || box.h <= 0) return;
    polygon({{box.x, box.y},
             {box.x + box.w, box.y},
             {box.x + box.w, box.y + box.h},
             {box.x, box.y + box.h}},
            kBackdrop);
    glm::vec2 centre{box.x + box.w / 2, box.y + box.h / 2};
    glm::vec2 half{box.w / 2, box.h / 2};
    auto at = [&](glm::vec2 m) { return centre + glm::vec2(m.x, -m.y) * half; };

    canvas_.clip(&box);
    float road_px = std::max(2.0f, kRoadWidthUnits / std::max(map.range, 1.0f) * half.x);
    for (auto& [a, b] : map.roads) line(at(map.to_map(a)), at(map.to_map(b)), road_px, kRoad);
    // The way to the target, as a line of the wanted colour with a dark edge.
    if (map.route.size() >= 2) {
        const float way_px = std::max(3.0f, 5 * scale);
        for (float width : {way_px + 3 * scale, way_px}) {
            const Color c = width > way_px ? Color{0.05f, 0.05f, 0.07f, 0.8f} : kWanted;
            for (size_t i = 0; i + 1 < map.route.size(); ++i) {
                glm::vec2 a = at(map.to_map(map.route[i])), b = at(map.to_map(map.route[i + 1]));
                line(a, b, width, c);
                disc(b, width / 2, c);  // a round joint at the turn
            }
        }
    }
    for (glm::vec2 t : map.traffic) {
        glm::vec2 m = map.to_map(t);
        if (std::abs(m.x) <= 1 && std::abs(m.y) <= 1) disc(at(m), 5 * scale, kTraffic);
    }
    canvas_.clip(nullptr);

    // Wanted places stay on the map, at its edge when beyond it; the target is the largest.
    for (size_t i = map.wanted.size(); i-- > 0;) {
        glm::vec2 m = engine::pinned_to_edge(map.to_map(map.wanted[i])) * 0.94f;
        float r = (i == 0 ? 11 : 8) * scale;
        disc(at(m), r + 2 * scale, {0, 0, 0, 0.7f});
        disc(at(m), r, kWanted);
    }
    arrow(centre, std::max(15.0f, 22 * scale), map.vehicle_arrow(), kVehicle,
          std::max(1.5f, 2 * scale));
    if (map.rotates) {
        // North's direction on the turned map, at its edge.
        glm::vec2 north = engine::pinned_to_edge(map.to_map(map.vehicle + glm::vec2(0, 1e4f)));
        glm::vec2 p = at(north * 0.86f);
        int px = static_cast<int>(std::lround(30 * scale));
        text_.draw("N", px, {1, 1, 1, 0.9f},
                   {p.x - 20 * scale, p.y - 20 * scale, 40 * scale, 40 * scale},
                   render::TextAlign::Center);
    }
}

void HudPainter::draw_pointer_stick(glm::vec2 centre, float reach, glm::vec2 pull) {
    disc(centre, reach, {1, 1, 1, 0.12f});
    disc(centre, reach * 0.12f, {1, 1, 1, 0.3f});
    // The pull is not limited here: a length of 1 puts the knob's centre on the ring's edge.
    disc(centre + pull * reach, reach * 0.3f, {1, 1, 1, 0.45f});
}

}  // namespace app
