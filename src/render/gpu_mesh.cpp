/*
 * Puts triangle lists on the GPU for instanced drawing, and builds the simple shapes that can be
 * drawn that way. The constructor uploads vertices and indices once and records the whole
 * attribute layout in a vertex array; draw() then only refills the instance buffer and issues one
 * call. The shape functions touch no GL: they return plain ModelPrimitive data, mostly put
 * together by quad(), which a GpuMesh can be made from.
 */
#include "render/gpu_mesh.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numbers>

namespace render {

namespace {

// Colour and glow are left out of the braces, so GpuVertex's defaults fill them in: white and no
// emission.
std::vector<GpuVertex> white(const ModelPrimitive& p) {
    std::vector<GpuVertex> out;
    out.reserve(p.vertices.size());
    for (const ModelVertex& v : p.vertices) out.push_back({v.position, v.normal, v.uv});
    return out;
}

}  // namespace

GpuMesh::GpuMesh(const ModelPrimitive& p) : GpuMesh(white(p), p.indices) {}

GpuMesh::GpuMesh(const std::vector<GpuVertex>& vertices, const std::vector<uint32_t>& indices) {
    // Starting from the first vertex rather than from zero keeps the origin out of the bounds of a
    // mesh that lies away from it. An empty mesh gets zero bounds.
    lo = hi = vertices.empty() ? glm::vec3(0) : vertices[0].position;
    for (const auto& v : vertices) {
        lo = glm::min(lo, v.position);
        hi = glm::max(hi, v.position);
    }
    // Counts vertices and indices only; the instance buffer, which grows in draw(), is not
    // included.
    bytes_ = vertices.size() * sizeof(GpuVertex) + indices.size() * 4;
    glGenVertexArrays(1, &vao_);
    glBindVertexArray(vao_);
    glGenBuffers(1, &vertices_);
    glBindBuffer(GL_ARRAY_BUFFER, vertices_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(GpuVertex)),
                 vertices.data(), GL_STATIC_DRAW);
    // glVertexAttribPointer ties the attribute to the array buffer bound at that moment, so these
    // calls must come while vertices_ is bound and before instances_ takes its place. The location
    // numbers have to match those in the shaders.
    auto attribute = [](GLuint at, GLint n, size_t offset) {
        glEnableVertexAttribArray(at);
        glVertexAttribPointer(at, n, GL_FLOAT, GL_FALSE, sizeof(GpuVertex),
                              reinterpret_cast<void*>(offset));
    };
    attribute(0, 3, offsetof(GpuVertex, position));
    attribute(1, 3, offsetof(GpuVertex, normal));
    attribute(2, 2, offsetof(GpuVertex, uv));
    attribute(9, 4, offsetof(GpuVertex, color));
    attribute(10, 3, offsetof(GpuVertex, emissive));
    glGenBuffers(1, &indices_);
    // The vertex array remembers this binding, which is why draw() never binds the indices itself.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * 4),
                 indices.data(), GL_STATIC_DRAW);
    count_ = static_cast<GLsizei>(indices.size());
    glGenBuffers(1, &instances_);
    glBindBuffer(GL_ARRAY_BUFFER, instances_);
    // Locations 3 to 8 are six consecutive vec4s at the start of Instance: the four columns of
    // `model`, then `color` and `emissive`. Reordering those members would break the offsets. A
    // divisor of 1 advances them once per instance instead of once per vertex.
    for (GLuint i = 0; i < 6; ++i) {
        glEnableVertexAttribArray(3 + i);
        glVertexAttribPointer(3 + i, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                              reinterpret_cast<void*>(i * sizeof(glm::vec4)));
        glVertexAttribDivisor(3 + i, 1);
    }
    glEnableVertexAttribArray(11);
    glVertexAttribPointer(11, 1, GL_FLOAT, GL_FALSE, sizeof(Instance),
                          reinterpret_cast<void*>(offsetof(Instance, fade)));
    glVertexAttribDivisor(11, 1);
    glBindVertexArray(0);
}

GpuMesh::~GpuMesh() {
    glDeleteBuffers(1, &vertices_);
    glDeleteBuffers(1, &indices_);
    glDeleteBuffers(1, &instances_);
    glDeleteVertexArrays(1, &vao_);
}

void GpuMesh::draw(const std::vector<Instance>& instances) {
    if (instances.empty() || count_ == 0) return;
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, instances_);
    const size_t bytes = instances.size() * sizeof(Instance);
    // Growing to twice the need spares a reallocation for each small increase: 300 bytes reserve
    // 600, and later frames up to 600 reuse that storage. The buffer keeps its name, so the
    // attribute setup stays valid.
    if (bytes > capacity_) {
        capacity_ = bytes * 2;
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_), nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), instances.data());
    glDrawElementsInstanced(GL_TRIANGLES, count_, GL_UNSIGNED_INT, nullptr,
                            static_cast<GLsizei>(instances.size()));
    glBindVertexArray(0);
}

namespace {

// Corners go around the edge, and the two triangles share the diagonal from a to c. The normal is
// taken as given, not worked out from the corner order. Indices start at the current vertex count,
// so quads can be added one after another.
void quad(ModelPrimitive& p, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec3 n) {
    const auto base = static_cast<uint32_t>(p.vertices.size());
    p.vertices.push_back({a, n, {0, 0}});
    p.vertices.push_back({b, n, {1, 0}});
    p.vertices.push_back({c, n, {1, 1}});
    p.vertices.push_back({d, n, {0, 1}});
    p.indices.insert(p.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

constexpr int kSides = 16;

float angle(int i) {
    return 2 * std::numbers::pi_v<float> * static_cast<float>(i) / kSides;
}

}  // namespace

// Five faces: top and four sides, with no underside.
ModelPrimitive unit_box() {
    ModelPrimitive p;
    const float h = 0.5f;
    quad(p, {-h, 1, -h}, {h, 1, -h}, {h, 1, h}, {-h, 1, h}, {0, 1, 0});
    quad(p, {-h, 0, -h}, {h, 0, -h}, {h, 1, -h}, {-h, 1, -h}, {0, 0, -1});
    quad(p, {-h, 0, h}, {h, 0, h}, {h, 1, h}, {-h, 1, h}, {0, 0, 1});
    quad(p, {-h, 0, -h}, {-h, 0, h}, {-h, 1, h}, {-h, 1, -h}, {-1, 0, 0});
    quad(p, {h, 0, -h}, {h, 0, h}, {h, 1, h}, {h, 1, -h}, {1, 0, 0});
    return p;
}

ModelPrimitive unit_cylinder() {
    ModelPrimitive p;
    for (int i = 0; i < kSides; ++i) {
        // Each side is flat, with one normal at its middle angle; side 0 runs from 0 to 22.5
        // degrees and faces 11.25.
        const float a = angle(i), b = angle(i + 1), m = (a + b) / 2;
        glm::vec3 pa{0.5f * std::cos(a), 0, 0.5f * std::sin(a)};
        glm::vec3 pb{0.5f * std::cos(b), 0, 0.5f * std::sin(b)};
        quad(p, pa, pb, pb + glm::vec3(0, 1, 0), pa + glm::vec3(0, 1, 0),
             {std::cos(m), 0, std::sin(m)});
    }
    ModelPrimitive top = unit_disc();
    const auto base = static_cast<uint32_t>(p.vertices.size());
    // Copied by value because the disc lies at y = 0 and has to be lifted to the top. Its indices
    // are shifted by the 64 side vertices already there.
    for (auto v : top.vertices) {
        v.position.y = 1;
        p.vertices.push_back(v);
    }
    for (uint32_t i : top.indices) p.indices.push_back(base + i);
    return p;
}

ModelPrimitive unit_square() {
    ModelPrimitive p;
    quad(p, {-0.5f, 0, -0.5f}, {0.5f, 0, -0.5f}, {0.5f, 0, 0.5f}, {-0.5f, 0, 0.5f}, {0, 1, 0});
    return p;
}

ModelPrimitive unit_disc() {
    ModelPrimitive p;
    p.vertices.push_back({{0, 0, 0}, {0, 1, 0}, {0.5f, 0.5f}});
    // One rim vertex more than there are sides: the last repeats the first one's place, so the
    // triangle fan can use i + 1 without wrapping round.
    for (int i = 0; i <= kSides; ++i) {
        const float a = angle(i);
        p.vertices.push_back({{0.5f * std::cos(a), 0, 0.5f * std::sin(a)},
                              {0, 1, 0},
                              {0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)}});
    }
    for (uint32_t i = 1; i <= kSides; ++i) p.indices.insert(p.indices.end(), {0, i, i + 1});
    return p;
}

ModelPrimitive unit_ring(float inner) {
    ModelPrimitive p;
    for (int i = 0; i < kSides; ++i) {
        const float a = angle(i), b = angle(i + 1);
        glm::vec3 oa{0.5f * std::cos(a), 0, 0.5f * std::sin(a)};
        glm::vec3 ob{0.5f * std::cos(b), 0, 0.5f * std::sin(b)};
        // Scales the outer points to the inner radius: for `inner` 0.4 the factor is 0.8, and 0.5
        // * 0.8 = 0.4.
        quad(p, oa * (inner / 0.5f), ob * (inner / 0.5f), ob, oa, {0, 1, 0});
    }
    return p;
}

ModelPrimitive unit_ring_piece(float inner, int of) {
    ModelPrimitive p;
    // The clamp keeps a zero or negative `of` from reaching the division.
    const float span = 2 * std::numbers::pi_v<float> / static_cast<float>(std::max(of, 1));
    // Sine goes to x and cosine to z, so the angle starts at +z and turns towards +x: with `of` 4
    // the piece ends at (0.5, 0, 0). It is a single quad with straight edges, so more pieces
    // follow the circle more closely.
    const glm::vec3 oa{0, 0, 0.5f}, ob{0.5f * std::sin(span), 0, 0.5f * std::cos(span)};
    quad(p, oa * (inner / 0.5f), ob * (inner / 0.5f), ob, oa, {0, 1, 0});
    return p;
}

}  // namespace render
