/*
 * Turns HUD state into filled polygons and text on the shared canvas: lines, discs and arrows
 * become corner lists that go through polygon(). Painting follows call order, so later shapes
 * cover earlier ones: on the minimap the backdrop comes first, then roads, traffic, wanted places
 * and the vehicle. Nothing is kept between calls; a frame depends only on the state and box passed
 * in.
 */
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
constexpr Color kWanted{1, 0.62f, 0.1f, 1};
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

void HudPainter::arrow(glm::vec2 centre, float size, float degrees, Color c) {
    glm::vec2 f = screen_dir(degrees);
    // f turned a quarter clockwise on screen: at 90 degrees f is (1, 0) and r is (0, 1).
    glm::vec2 r{-f.y, f.x};
    polygon({centre + f * size, centre - f * (size * 0.6f) + r * (size * 0.7f),
             centre - f * (size * 0.25f), centre - f * (size * 0.6f) - r * (size * 0.7f)},
            c);
}

void HudPainter::draw_guide(const engine::HudGuide& guide, SDL_FRect box, float scale,
                            bool view_turns) {
    if (!guide.shown) return;
    float radius = std::min(box.h, box.w) / 2;
    glm::vec2 centre{box.x + radius, box.y + box.h / 2};
    disc(centre, radius, kBackdrop);
    arrow(centre, radius * 0.75f, guide.arrow_angle(view_turns), kWanted);
    // The label takes what the badge leaves. For a 300 by 80 box at scale 1 the radius is 40, so
    // the label starts 92 pixels in and is 208 wide; a box too narrow for that shows the badge
    // alone.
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
    // Map coordinates run from -1 to 1 with y up, so (1, 1) lands on the box's top right corner.
    auto at = [&](glm::vec2 m) { return centre + glm::vec2(m.x, -m.y) * half; };

    canvas_.clip(&box);
    // Road width follows the map's range: with range 100 in a box 300 wide it is 12 / 100 * 150 =
    // 18 pixels. The lower bounds keep roads visible on a wide map and the divisor above zero.
    float road_px = std::max(2.0f, kRoadWidthUnits / std::max(map.range, 1.0f) * half.x);
    // Roads are not tested against the edge, because a segment with both ends outside can still
    // cross the map; the clip trims them.
    for (auto& [a, b] : map.roads) line(at(map.to_map(a)), at(map.to_map(b)), road_px, kRoad);
    for (glm::vec2 t : map.traffic) {
        glm::vec2 m = map.to_map(t);
        if (std::abs(m.x) <= 1 && std::abs(m.y) <= 1) disc(at(m), 5 * scale, kTraffic);
    }
    // The clip belongs to the canvas and would cut off later drawing, including the markers below
    // that overhang the edge.
    canvas_.clip(nullptr);

    // Wanted places stay on the map, at its edge when beyond it; the target is the largest.
    for (size_t i = map.wanted.size(); i-- > 0;) {
        // Counting down paints entry 0, the target, last and so on top of the others.
        glm::vec2 m = engine::pinned_to_edge(map.to_map(map.wanted[i])) * 0.94f;
        float r = (i == 0 ? 11 : 8) * scale;
        disc(at(m), r + 2 * scale, {0, 0, 0, 0.7f});
        disc(at(m), r, kWanted);
    }
    arrow(centre, 16 * scale, map.vehicle_arrow(), kVehicle);
    if (map.rotates) {
        // North's direction on the turned map, at its edge.
        glm::vec2 north = engine::pinned_to_edge(map.to_map(map.vehicle + glm::vec2(0, 1e4f)));
        // North is taken from a point 10000 units up the world's y axis from the vehicle. The
        // letter sits further in than the markers at 0.94.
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
