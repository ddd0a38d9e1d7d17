#pragma once
// One indexed triangle list on the GPU with a buffer of per-instance data beside it, so that
// every copy of it in a frame (trees of one kind, the four wheels, the city's blocks) is one
// instanced draw. Lifetime: inside the GL context.

#include <epoxy/gl.h>

#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

#include "render/model.hpp"

namespace render {

struct Instance {
    glm::mat4 model;
    glm::vec4 color;     // linear, times the vertices' own colour
    glm::vec4 emissive;  // linear rgb added to the vertices' own; a = 1: the vertices' colour
                         // and glow are replaced (a material laid over the whole model)
    float fade = 0;      // 0 solid .. 1 gone: the share of its pixels dithered away, so that
                         // what it hides shows through (the player's car behind a lamp post)
};

// What the GPU holds of a vertex: a model's material colour and glow are baked in, so that
// parts of several materials draw in one call.
struct GpuVertex {
    glm::vec3 position;
    glm::vec3 normal;
    glm::vec2 uv;
    glm::vec4 color{1, 1, 1, 1};  // linear
    glm::vec3 emissive{0, 0, 0};  // linear
};

class GpuMesh {
  public:
    explicit GpuMesh(const ModelPrimitive& p);  // white, no glow
    GpuMesh(const std::vector<GpuVertex>& vertices, const std::vector<uint32_t>& indices);
    ~GpuMesh();
    GpuMesh(const GpuMesh&) = delete;
    GpuMesh& operator=(const GpuMesh&) = delete;

    void draw(const std::vector<Instance>& instances);
    glm::vec3 lo, hi;  // bounds in mesh space
    size_t bytes() const { return bytes_; }

  private:
    GLuint vao_ = 0, vertices_ = 0, indices_ = 0, instances_ = 0;
    GLsizei count_ = 0;
    size_t capacity_ = 0;
    size_t bytes_ = 0;
};

// Unit solids for shapes: a box from -0.5 to 0.5 in x and z and 0 to 1 in y; a 16-sided
// cylinder of the same extent; a flat square and disc at y = 0.
ModelPrimitive unit_box();
ModelPrimitive unit_cylinder();
ModelPrimitive unit_square();
ModelPrimitive unit_disc();
ModelPrimitive unit_ring(float inner);  // a flat ring of outer radius 0.5
// One of `of` equal pieces of that ring: from compass 0 (+z) to 360 / `of` degrees clockwise
// seen from above (towards +x); turned about +y by an angle, it starts that much further round.
ModelPrimitive unit_ring_piece(float inner, int of);

}  // namespace render
