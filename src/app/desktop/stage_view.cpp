/*
 * Flattens the world's visible shapes into screen polygons for drawing without a depth buffer. For
 * each shape the corners go through the object's transform and StageCamera::project, their hull
 * becomes the outline, and the faces turned to the camera are added with a shade. The result is
 * sorted far to near, so painting it in order lets nearer solids cover farther ones.
 */
#include "app/desktop/stage_view.hpp"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "app/desktop/world_view.hpp"
#include "engine/object.hpp"

namespace app {

StageCamera StageCamera::of(const engine::Camera& camera, glm::vec2 window) {
    const engine::Transform& t = camera.transform();
    return {t.position(), t.rotation(), camera.field_of_view, camera.near_clip, window};
}

std::optional<glm::vec3> StageCamera::project(glm::vec3 world) const {
    // Into camera space: x right, y up, z forward.
    glm::vec3 c = glm::inverse(rotation) * (world - position);
    // Points at or behind the near plane have no usable projection; with a near_clip of zero or
    // more this also keeps the divisions below away from zero.
    if (c.z <= near_clip) return std::nullopt;
    float tan_half = std::tan(glm::radians(field_of_view) / 2);
    float aspect = window.y > 0 ? window.x / window.y : 1;
    float nx = c.x / (c.z * tan_half * aspect);
    float ny = c.y / (c.z * tan_half);
    // With a field of view of 90 in a 1280 by 720 window, the camera-space point (0, 5, 10) has ny
    // 0.5 and lands at (640, 180) with depth 10.
    return glm::vec3(window.x / 2 * (1 + nx), window.y / 2 * (1 - ny), c.z);
}

namespace {

// The solid's corners in the object's local space: a block, or a 12-sided cylinder.
std::vector<glm::vec3> local_corners(const engine::Shape& s) {
    std::vector<glm::vec3> out;
    // The solid stands on its origin: y runs from 0 to the height, while size.y is the depth along
    // z.
    const float hx = s.size.x / 2, hz = s.size.y / 2, h = s.height;
    if (s.kind == engine::ShapeKind::Box) {
        for (float y : {0.0f, h})
            for (float x : {-hx, hx})
                for (float z : {-hz, hz}) out.push_back({x, y, z});
        return out;
    }
    for (int i = 0; i < 12; ++i) {
        float a = static_cast<float>(i) * 3.14159265f / 6;
        for (float y : {0.0f, h}) out.push_back({hx * std::cos(a), y, hz * std::sin(a)});
    }
    return out;
}

// Andrew's monotone chain.
std::vector<glm::vec2> convex_hull(std::vector<glm::vec2> p) {
    if (p.size() < 3) return p;
    // The chain needs points from left to right, with ties in x broken by y.
    std::sort(p.begin(), p.end(),
              [](glm::vec2 a, glm::vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    auto cross = [](glm::vec2 o, glm::vec2 a, glm::vec2 b) {
        return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
    };
    std::vector<glm::vec2> hull(2 * p.size());
    size_t k = 0;
    // The first pass builds one side of the hull from left to right. A cross product of zero or
    // less drops the middle point, which removes duplicates and points along a straight edge as
    // well as inner ones.
    for (size_t i = 0; i < p.size(); ++i) {
        while (k >= 2 && cross(hull[k - 2], hull[k - 1], p[i]) <= 0) --k;
        hull[k++] = p[i];
    }
    // The way back builds the other side. The last point is already on the hull, so the pass
    // starts one before it, and t stops it from removing points of the first side.
    for (size_t i = p.size() - 1, t = k + 1; i > 0; --i) {
        while (k >= t && cross(hull[k - 2], hull[k - 1], p[i - 1]) <= 0) --k;
        hull[k++] = p[i - 1];
    }
    // The second pass ends on the starting point again, so that repeat is cut off.
    hull.resize(k - 1);
    return hull;
}

// The faces of the solid in local space, each a loop of corners with its outward normal.
struct LocalFace {
    std::vector<glm::vec3> corners;
    glm::vec3 normal;
};

std::vector<LocalFace> local_faces(const engine::Shape& s) {
    const float hx = s.size.x / 2, hz = s.size.y / 2, h = s.height;
    std::vector<LocalFace> out;
    if (s.kind == engine::ShapeKind::Box) {
        // Top and four sides; there is no face for the underside.
        out.push_back({{{-hx, h, -hz}, {hx, h, -hz}, {hx, h, hz}, {-hx, h, hz}}, {0, 1, 0}});
        out.push_back({{{-hx, 0, -hz}, {hx, 0, -hz}, {hx, h, -hz}, {-hx, h, -hz}}, {0, 0, -1}});
        out.push_back({{{-hx, 0, hz}, {hx, 0, hz}, {hx, h, hz}, {-hx, h, hz}}, {0, 0, 1}});
        out.push_back({{{-hx, 0, -hz}, {-hx, 0, hz}, {-hx, h, hz}, {-hx, h, -hz}}, {-1, 0, 0}});
        out.push_back({{{hx, 0, -hz}, {hx, 0, hz}, {hx, h, hz}, {hx, h, -hz}}, {1, 0, 0}});
        return out;
    }
    // A cylinder gets only its top as a face; its side is covered by the outline alone.
    LocalFace top{{}, {0, 1, 0}};
    for (int i = 0; i < 12; ++i) {
        float a = static_cast<float>(i) * 3.14159265f / 6;
        top.corners.push_back({hx * std::cos(a), h, hz * std::sin(a)});
    }
    out.push_back(top);
    return out;
}

}  // namespace

std::vector<StagePolygon> stage_polygons(const engine::World& world, const StageCamera& camera) {
    std::vector<StagePolygon> out;
    for (const engine::Shape* shape : visible_shapes(world)) {
        const engine::Transform& t = shape->transform();
        std::vector<glm::vec2> points;
        bool behind = false;
        for (glm::vec3 local : local_corners(*shape)) {
            auto p = camera.project(t.transform_point(local));
            if (!p) {
                // One corner that cannot be projected drops the whole shape, as a hull of the
                // remaining corners would have the wrong outline.
                behind = true;
                break;
            }
            points.push_back({p->x, p->y});
        }
        if (behind || points.empty()) continue;
        // Sorting uses the depth of the solid's middle, half way up, rather than its nearest
        // corner.
        auto centre = camera.project(t.transform_point({0, shape->height / 2, 0}));
        StagePolygon polygon{shape, centre ? centre->z : 0, convex_hull(std::move(points)), {}};
        for (const LocalFace& face : local_faces(*shape)) {
            glm::vec3 normal = glm::normalize(t.rotation() * face.normal);
            glm::vec3 middle{0, 0, 0};
            for (glm::vec3 c : face.corners) middle += t.transform_point(c);
            middle /= static_cast<float>(face.corners.size());
            // A face shows only when the camera is on its outward side. Visible faces of one
            // convex solid do not overlap on screen, so they need no sorting among themselves.
            if (glm::dot(normal, camera.position - middle) <= 0) continue;  // turned away
            // Upright sides get 0.6 and a level top 1; a normal with y 0.5 gives 0.8.
            StageFace drawn{{}, 0.6f + 0.4f * std::max(0.0f, normal.y)};
            for (glm::vec3 c : face.corners)
                if (auto p = camera.project(t.transform_point(c)))
                    drawn.points.push_back({p->x, p->y});
            if (drawn.points.size() == face.corners.size())
                polygon.faces.push_back(std::move(drawn));
        }
        out.push_back(std::move(polygon));
    }
    // Shapes at equal depth keep the order in which visible_shapes gave them.
    std::stable_sort(out.begin(), out.end(), [](const StagePolygon& a, const StagePolygon& b) {
        return a.depth > b.depth;
    });
    return out;
}

}  // namespace app
