/*
 * Turns shapes into triangle fans in window pixels and hands them to SDL one polygon at a time, so
 * the order of the calls decides what covers what. The flat view projects outlines itself and adds
 * icons, while the stage view receives polygons already projected and only shades them. Both
 * refill the same vertex and index buffers for each polygon, which saves allocating them anew.
 */
#include "app/desktop/world_painter.hpp"

#include <algorithm>

#include "app/desktop/ui_painter.hpp"
#include "engine/object.hpp"

namespace app {

void WorldPainter::draw(const engine::World& world, const TopDownCamera& camera) {
    for (const engine::Shape* shape : visible_shapes(world)) {
        engine::Color c = shape->color;
        if (shape->sprite) {
            const engine::Color& s = shape->sprite->color;
            c = {c.r * s.r, c.g * s.g, c.b * s.b, c.a * s.a};
        }
        auto outline = shape_outline(*shape);
        // Skipping here leaves out the icon too, so a shape with zero alpha shows nothing at all.
        if (outline.size() < 3 || c.a <= 0) continue;
        SDL_Color colour{to_byte(c.r), to_byte(c.g), to_byte(c.b), to_byte(c.a)};
        vertices_.clear();
        indices_.clear();
        // Starts inside out, so that the first point sets both corners; the finished box sizes the
        // icon.
        glm::vec2 lo{1e9f, 1e9f}, hi{-1e9f, -1e9f};
        for (glm::vec3 p : outline) {
            glm::vec2 w = camera.to_window(p);
            lo = glm::min(lo, w);
            hi = glm::max(hi, w);
            vertices_.push_back({{w.x, w.y}, colour, {0, 0}});
        }
        // A fan from the first point: outlines are convex.
        for (int i = 1; i + 1 < static_cast<int>(vertices_.size()); ++i)
            indices_.insert(indices_.end(), {0, i, i + 1});
        SDL_RenderGeometry(renderer_, nullptr, vertices_.data(), static_cast<int>(vertices_.size()),
                           indices_.data(), static_cast<int>(indices_.size()));
        if (shape->sprite && !shape->sprite->icon.empty()) {
            glm::vec2 centre = camera.to_window(shape->transform().position());
            // The icon takes 70% of the box's shorter side: 100 by 40 pixels give 28. Its
            // rectangle is twice as wide as high, here 56 by 28, which leaves room for text wider
            // than one square.
            float side = std::min(hi.x - lo.x, hi.y - lo.y) * 0.7f;
            text_.draw(shape->sprite->icon, static_cast<int>(side), ink_on(c),
                       {centre.x - side, centre.y - side / 2, 2 * side, side}, TextAlign::Center);
        }
    }
}

engine::Color WorldPainter::look_of(const engine::Shape& shape) {
    engine::Color c = shape.color;
    if (shape.sprite) {
        const engine::Color& s = shape.sprite->color;
        c = {c.r * s.r, c.g * s.g, c.b * s.b, c.a * s.a};
    }
    return c;
}

// The points must go round a convex polygon in order. Four points give the triangles 0-1-2 and
// 0-2-3; on a concave outline such a fan would spill outside it.
void WorldPainter::fill(const std::vector<glm::vec2>& convex, engine::Color c) {
    if (convex.size() < 3 || c.a <= 0) return;
    SDL_Color colour{to_byte(c.r), to_byte(c.g), to_byte(c.b), to_byte(c.a)};
    vertices_.clear();
    indices_.clear();
    for (glm::vec2 w : convex) vertices_.push_back({{w.x, w.y}, colour, {0, 0}});
    for (int i = 1; i + 1 < static_cast<int>(vertices_.size()); ++i)
        indices_.insert(indices_.end(), {0, i, i + 1});
    SDL_RenderGeometry(renderer_, nullptr, vertices_.data(), static_cast<int>(vertices_.size()),
                       indices_.data(), static_cast<int>(indices_.size()));
}

void WorldPainter::draw_stage(const engine::World& world, const StageCamera& camera) {
    for (const StagePolygon& p : stage_polygons(world, camera)) {
        engine::Color c = look_of(*p.shape);
        // The silhouette in a round solid's side colour; a block's sides are faces of their own.
        const float shade = p.shape->kind == engine::ShapeKind::Circle ? 0.85f : 0.6f;
        // The hull goes first, as a base that the faces then paint over. Shading scales the colour
        // only and leaves alpha as it was.
        fill(p.hull, {c.r * shade, c.g * shade, c.b * shade, c.a});
        for (const StageFace& f : p.faces)
            fill(f.points, {c.r * f.shade, c.g * f.shade, c.b * f.shade, c.a});
    }
}

}  // namespace app
