// Low-poly mesh builder.
// Needs: boxes, prisms and cylinders in metres, each given a material slot and a placement.
// Gives: flat-shaded triangle lists per material (every face has its own vertices, so normals
// are exact and the look stays faceted), with texture coordinates per face.
// How: each shape is emitted in its local frame and moved by the current placement matrix;
// a face's normal is taken from its placed corners, so rotated and scaled shapes stay lit
// correctly (placements never mirror, which would turn faces inside out).
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include <glm/glm.hpp>

namespace artgen {

// One material's triangles in a mesh.
struct Primitive {
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;
    std::vector<glm::vec2> uvs;
    std::vector<std::uint32_t> indices;
};

// How a face's texture coordinates are laid out.
struct UvRect {
    glm::vec2 origin{0, 0};  // texture space, top left of the face
    glm::vec2 size{1, 1};    // texture space extent of the whole face
    // When non-zero, the face repeats the texture once per this many metres (u across, v down)
    // instead of stretching over `size`: façades get one window module per tile.
    glm::vec2 metres_per_tile{0, 0};
};

class Mesh {
  public:
    // Shapes are placed by this matrix (local to the node) until the next call.
    void set_placement(const glm::mat4& m) { placement_ = m; }
    const glm::mat4& placement() const { return placement_; }

    // An axis-aligned box from `lo` to `hi` in the placement frame; all six faces get `uv`.
    void box(int material, glm::vec3 lo, glm::vec3 hi, const UvRect& uv = {});
    // Same, without the bottom face (things that stand on the ground).
    void box_on_ground(int material, glm::vec3 lo, glm::vec3 hi, const UvRect& uv = {});
    // A convex planar polygon, counter-clockwise seen from its front; UVs from its plane.
    void polygon(int material, const std::vector<glm::vec3>& corners, const UvRect& uv = {});
    // A cylinder along local Y from y0 to y1, `sides` facets, with both caps.
    void cylinder(int material, float radius, float y0, float y1, int sides, const UvRect& uv = {});
    // A cone (radius at y0, a point at y1); a frustum when top_radius > 0.
    void cone(int material, float radius, float top_radius, float y0, float y1, int sides);
    // A flat ring on the local XZ plane at height y, from inner to outer radius.
    void ring(int material, float inner, float outer, float y, int sides);

    const std::map<int, Primitive>& primitives() const { return prims_; }
    bool empty() const { return prims_.empty(); }

  private:
    void quad(int material, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec2 ua,
              glm::vec2 ub, glm::vec2 uc, glm::vec2 ud);
    void triangle(int material, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec2 ua, glm::vec2 ub,
                  glm::vec2 uc);
    void box_faces(int material, glm::vec3 lo, glm::vec3 hi, const UvRect& uv, bool bottom);

    glm::mat4 placement_{1.0f};
    std::map<int, Primitive> prims_;
};

// Placement helpers: translation, rotation about Y or X in degrees, composed left to right.
glm::mat4 at(glm::vec3 p);
glm::mat4 turn_y(float degrees);
glm::mat4 turn_x(float degrees);
glm::mat4 turn_z(float degrees);

}  // namespace artgen
