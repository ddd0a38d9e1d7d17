/*
 * Breaks boxes, polygons, cylinders, cones and rings into triangles, one list per material. Each
 * shape works out its corners in local metres with their texture coordinates and hands them to
 * quad or straight to triangle, the one place that applies the placement, takes the normal and
 * appends vertices. Changing the placement therefore leaves earlier shapes where they are. Corners
 * must run counter-clockwise as seen from outside, because their order decides which way a face
 * looks.
 */
#include "mesh.hpp"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

namespace artgen {

namespace {

constexpr float kPi = 3.14159265358979f;

// Texture coordinate of a face point given its offset from the face's top-left corner in
// metres (across, down) and the face's size in metres.
glm::vec2 face_uv(const UvRect& uv, float across, float down, float width, float height) {
    // Tiling needs both sizes above zero. The result may pass 1 and then relies on a repeating
    // texture: with 3 m tiles, a point 7.5 m across lands at origin + 2.5.
    if (uv.metres_per_tile.x > 0 && uv.metres_per_tile.y > 0)
        return uv.origin + glm::vec2(across / uv.metres_per_tile.x, down / uv.metres_per_tile.y);
    float u = width > 0 ? across / width : 0;
    float v = height > 0 ? down / height : 0;
    return uv.origin + glm::vec2(u, v) * uv.size;
}

}  // namespace

glm::mat4 at(glm::vec3 p) {
    return glm::translate(glm::mat4(1.0f), p);
}
// A positive angle carries +Z towards +X. In at(p) * turn_y(90) the right-hand matrix acts first,
// so a shape turns about its own origin and is then moved to p.
glm::mat4 turn_y(float degrees) {
    return glm::rotate(glm::mat4(1.0f), glm::radians(degrees), glm::vec3(0, 1, 0));
}
glm::mat4 turn_x(float degrees) {
    return glm::rotate(glm::mat4(1.0f), glm::radians(degrees), glm::vec3(1, 0, 0));
}
glm::mat4 turn_z(float degrees) {
    return glm::rotate(glm::mat4(1.0f), glm::radians(degrees), glm::vec3(0, 0, 1));
}

void Mesh::triangle(int material, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec2 ua, glm::vec2 ub,
                    glm::vec2 uc) {
    Primitive& p = prims_[material];
    glm::vec3 wa = glm::vec3(placement_ * glm::vec4(a, 1));
    glm::vec3 wb = glm::vec3(placement_ * glm::vec4(b, 1));
    glm::vec3 wc = glm::vec3(placement_ * glm::vec4(c, 1));
    glm::vec3 n = glm::cross(wb - wa, wc - wa);
    // The cross product's length is twice the triangle's area; testing it before the division
    // keeps NaN normals out of the mesh.
    float len = glm::length(n);
    if (len < 1e-9f) return;  // degenerate: nothing to see
    n /= len;
    auto base = static_cast<std::uint32_t>(p.positions.size());
    for (auto [pos, uv] : {std::pair{wa, ua}, std::pair{wb, ub}, std::pair{wc, uc}}) {
        p.positions.push_back(pos);
        p.normals.push_back(n);
        p.uvs.push_back(uv);
    }
    p.indices.insert(p.indices.end(), {base, base + 1, base + 2});
}

// Splits along the a-c diagonal, so both halves keep the winding of a, b, c, d. The corners must
// lie in one plane for the halves to get the same normal.
void Mesh::quad(int material, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec2 ua,
                glm::vec2 ub, glm::vec2 uc, glm::vec2 ud) {
    triangle(material, a, b, c, ua, ub, uc);
    triangle(material, a, c, d, ua, uc, ud);
}

void Mesh::box_faces(int m, glm::vec3 lo, glm::vec3 hi, const UvRect& uv, bool bottom) {
    float sx = hi.x - lo.x, sy = hi.y - lo.y, sz = hi.z - lo.z;
    // Side faces, each seen from outside: corners top-left, bottom-left, bottom-right, top-right.
    auto side = [&](glm::vec3 tl, glm::vec3 bl, glm::vec3 br, glm::vec3 tr, float width) {
        quad(m, tl, bl, br, tr, face_uv(uv, 0, 0, width, sy), face_uv(uv, 0, sy, width, sy),
             face_uv(uv, width, sy, width, sy), face_uv(uv, width, 0, width, sy));
    };
    side({lo.x, hi.y, hi.z}, {lo.x, lo.y, hi.z}, {hi.x, lo.y, hi.z}, {hi.x, hi.y, hi.z}, sx);  // +Z
    side({hi.x, hi.y, lo.z}, {hi.x, lo.y, lo.z}, {lo.x, lo.y, lo.z}, {lo.x, hi.y, lo.z}, sx);  // -Z
    side({hi.x, hi.y, hi.z}, {hi.x, lo.y, hi.z}, {hi.x, lo.y, lo.z}, {hi.x, hi.y, lo.z}, sz);  // +X
    side({lo.x, hi.y, lo.z}, {lo.x, lo.y, lo.z}, {lo.x, lo.y, hi.z}, {lo.x, hi.y, hi.z}, sz);  // -X
    // Top, seen from above: u along x, v along z.
    quad(m, {lo.x, hi.y, lo.z}, {lo.x, hi.y, hi.z}, {hi.x, hi.y, hi.z}, {hi.x, hi.y, lo.z},
         face_uv(uv, 0, 0, sx, sz), face_uv(uv, 0, sz, sx, sz), face_uv(uv, sx, sz, sx, sz),
         face_uv(uv, sx, 0, sx, sz));
    if (bottom)
        quad(m, {lo.x, lo.y, hi.z}, {lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {hi.x, lo.y, hi.z},
             face_uv(uv, 0, 0, sx, sz), face_uv(uv, 0, sz, sx, sz), face_uv(uv, sx, sz, sx, sz),
             face_uv(uv, sx, 0, sx, sz));
}

void Mesh::box(int m, glm::vec3 lo, glm::vec3 hi, const UvRect& uv) {
    box_faces(m, lo, hi, uv, true);
}

void Mesh::box_on_ground(int m, glm::vec3 lo, glm::vec3 hi, const UvRect& uv) {
    box_faces(m, lo, hi, uv, false);
}

void Mesh::polygon(int m, const std::vector<glm::vec3>& c, const UvRect& uv) {
    if (c.size() < 3) return;
    // The polygon's own plane: u along its first edge, v across it.
    glm::vec3 e0 = glm::normalize(c[1] - c[0]);
    // The first three corners set the plane, so they must not lie on one line: their cross product
    // would have no direction.
    glm::vec3 n = glm::normalize(glm::cross(c[1] - c[0], c[2] - c[0]));
    glm::vec3 e1 = glm::cross(n, e0);
    glm::vec2 lo(1e9f), hi(-1e9f);
    std::vector<glm::vec2> flat;
    for (auto& p : c) {
        // e1 points from the first edge into the polygon and is negated so that v grows downwards.
        // For a wall (0,0,0), (4,0,0), (4,3,0), (0,3,0) the flat y runs from 0 to -3; less the
        // minimum, the first edge gets v 1 and the top v 0.
        glm::vec2 q(glm::dot(p - c[0], e0), -glm::dot(p - c[0], e1));
        flat.push_back(q);
        lo = glm::min(lo, q);
        hi = glm::max(hi, q);
    }
    glm::vec2 size = hi - lo;
    auto tex = [&](size_t i) {
        return face_uv(uv, flat[i].x - lo.x, flat[i].y - lo.y, size.x, size.y);
    };
    // A fan from corner 0, which is why the shape has to be convex; n corners give n - 2
    // triangles.
    for (size_t i = 1; i + 1 < c.size(); ++i)
        triangle(m, c[0], c[i], c[i + 1], tex(0), tex(i), tex(i + 1));
}

void Mesh::cylinder(int m, float r, float y0, float y1, int sides, const UvRect& uv) {
    for (int i = 0; i < sides; ++i) {
        // Angle 0 is +Z and grows towards +X, which puts p0 to the left of p1 seen from outside.
        // With 4 sides the first facet runs from (0, r) to (r, 0) in x and z.
        float a0 = 2 * kPi * i / sides, a1 = 2 * kPi * (i + 1) / sides;
        glm::vec3 p0(std::sin(a0) * r, 0, std::cos(a0) * r),
            p1(std::sin(a1) * r, 0, std::cos(a1) * r);
        float u0 = float(i) / sides, u1 = float(i + 1) / sides;
        glm::vec2 o = uv.origin, s = uv.size;
        quad(m, p0 + glm::vec3(0, y1, 0), p0 + glm::vec3(0, y0, 0), p1 + glm::vec3(0, y0, 0),
             p1 + glm::vec3(0, y1, 0), o + glm::vec2(u0, 0) * s, o + glm::vec2(u0, 1) * s,
             o + glm::vec2(u1, 1) * s, o + glm::vec2(u1, 0) * s);
        glm::vec2 mid = o + s * 0.5f;
        // Caps take a disc out of the same rectangle: x and z from -r to r spread over its full
        // size around the middle.
        auto cap = [&](glm::vec3 p) { return mid + glm::vec2(p.x, p.z) / (2 * r) * s; };
        triangle(m, {0, y1, 0}, p0 + glm::vec3(0, y1, 0), p1 + glm::vec3(0, y1, 0), mid, cap(p0),
                 cap(p1));
        triangle(m, {0, y0, 0}, p1 + glm::vec3(0, y0, 0), p0 + glm::vec3(0, y0, 0), mid, cap(p1),
                 cap(p0));
    }
}

void Mesh::cone(int m, float r, float top, float y0, float y1, int sides) {
    for (int i = 0; i < sides; ++i) {
        float a0 = 2 * kPi * i / sides, a1 = 2 * kPi * (i + 1) / sides;
        glm::vec3 b0(std::sin(a0) * r, y0, std::cos(a0) * r),
            b1(std::sin(a1) * r, y0, std::cos(a1) * r);
        glm::vec3 t0(std::sin(a0) * top, y1, std::cos(a0) * top),
            t1(std::sin(a1) * top, y1, std::cos(a1) * top);
        glm::vec2 u(0.5f, 0.5f);
        // With top at 0, t0 and t1 are the same point, so one triangle closes the facet and no
        // upper cap is needed.
        if (top > 0) {
            quad(m, t0, b0, b1, t1, u, u, u, u);
            triangle(m, {0, y1, 0}, t0, t1, u, u, u);
        } else {
            triangle(m, t0, b0, b1, u, u, u);
        }
        triangle(m, {0, y0, 0}, b1, b0, u, u, u);
    }
}

void Mesh::ring(int m, float inner, float outer, float y, int sides) {
    for (int i = 0; i < sides; ++i) {
        float a0 = 2 * kPi * i / sides, a1 = 2 * kPi * (i + 1) / sides;
        glm::vec3 i0(std::sin(a0) * inner, y, std::cos(a0) * inner),
            i1(std::sin(a1) * inner, y, std::cos(a1) * inner);
        glm::vec3 o0(std::sin(a0) * outer, y, std::cos(a0) * outer),
            o1(std::sin(a1) * outer, y, std::cos(a1) * outer);
        float u0 = float(i) / sides, u1 = float(i + 1) / sides;
        // This order makes the ring face +Y. With inner at 0 the second triangle of each facet has
        // no area and is dropped, which leaves a disc.
        quad(m, i0, o0, o1, i1, {u0, 0}, {u0, 1}, {u1, 1}, {u1, 0});
    }
}

}  // namespace artgen
