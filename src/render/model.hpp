#pragma once
// A glTF 2.0 binary model read into plain arrays, ready for the GPU but touching no GL, so that
// tests check content without a context.
// Needs: a .glb file under the content folder (docs/art.md: metres, +Y up, front +Z, normals on
// every mesh, named wheel and light nodes).
// Gives, mirrored from glTF's right-handed axes into the engine's left-handed world (x east,
// z north, y up; the file's +X, its left, becomes -X):
// the node tree (names, parent, local matrix, the mesh each draws), the meshes as
// indexed triangle lists with position, normal and texture coordinate, the materials (base
// colour factor and texture, emissive factor, blending) and the decoded images; or one error
// line naming the file and what is wrong with it (missing, corrupt, a mesh without normals, a
// size no city object has).

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace render {

struct ModelVertex {
    glm::vec3 position;
    glm::vec3 normal;
    glm::vec2 uv;
};

struct ModelImage {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;  // sRGB, rows top first
};

struct ModelMaterial {
    glm::vec4 base_color{1, 1, 1, 1};  // linear
    glm::vec3 emissive{0, 0, 0};       // linear
    int image = -1;                    // into Model::images, or none
    bool blend = false;
};

struct ModelPrimitive {
    std::vector<ModelVertex> vertices;
    std::vector<uint32_t> indices;  // triangles
    int material = -1;              // into Model::materials, or the default white
};

struct ModelNode {
    std::string name;
    int parent = -1;
    glm::mat4 local{1.0f};
    int mesh = -1;  // into Model::meshes
};

struct Model {
    std::vector<ModelNode> nodes;  // parents come before their children
    std::vector<std::vector<ModelPrimitive>> meshes;
    std::vector<ModelMaterial> materials;
    std::vector<ModelImage> images;
    glm::vec3 lo{0, 0, 0}, hi{0, 0, 0};  // bounds of every vertex in model space

    int find_node(const std::string& name) const;
    glm::mat4 model_matrix(int node) const;  // the node's matrix in model space
    size_t bytes() const;                    // vertex, index and pixel memory
};

// Nothing of the city is larger than this along any axis (metres).
inline constexpr float kLargestModel = 500;
// Bytes; the largest of the game's models is a few hundred kilobytes.
inline constexpr std::uintmax_t kLargestModelFile = 64u << 20;

struct ModelLoad {
    std::shared_ptr<const Model> model;
    std::string error;  // "models/x.glb: ..." when model is null
};

// `file` is relative to `content_dir`, as a MeshRenderer names it.
ModelLoad load_model(const std::filesystem::path& content_dir, const std::string& file);

}  // namespace render
