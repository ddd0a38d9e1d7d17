// One model as the generator describes it before it becomes a glTF file: a tree of named
// nodes (each with an optional mesh), the materials the meshes use and the textures the
// materials sample.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "image.hpp"
#include "mesh.hpp"

namespace artgen {

struct MaterialDef {
    std::string name;
    glm::vec4 color{1, 1, 1, 1};  // linear base colour factor (alpha < 1 blends)
    glm::vec3 emissive{0, 0, 0};
    int texture = -1;  // index into ModelDef::textures
    float metallic = 0.0f;
    float roughness = 0.85f;
};

struct TextureDef {
    std::string name;
    std::vector<std::uint8_t> png;
};

struct NodeDef {
    std::string name;
    glm::vec3 translation{0, 0, 0};  // metres, in the parent's frame
    Mesh mesh;
    std::vector<int> children;
};

class ModelDef {
  public:
    explicit ModelDef(std::string name);

    // A material from an sRGB colour; the file holds the linear factor glTF asks for.
    int material(const std::string& name, Rgb8 srgb, float alpha = 1.0f);
    int material(MaterialDef m);
    int texture(const std::string& name, const Image& image);
    // A child node of `parent` (0 is the root) at `translation`; returns its index.
    int node(const std::string& name, int parent = 0, glm::vec3 translation = {0, 0, 0});
    Mesh& mesh(int node = 0) { return nodes_[node].mesh; }
    MaterialDef& material_at(int i) { return materials_[i]; }

    const std::string& name() const { return nodes_[0].name; }
    const std::deque<NodeDef>& nodes() const { return nodes_; }
    const std::vector<MaterialDef>& materials() const { return materials_; }
    const std::vector<TextureDef>& textures() const { return textures_; }

  private:
    std::deque<NodeDef> nodes_;  // a deque: Mesh references stay valid as nodes are added
    std::vector<MaterialDef> materials_;
    std::vector<TextureDef> textures_;
};

// sRGB 0..1 to linear, as glTF colour factors are linear.
float srgb_to_linear(float c);
glm::vec3 linear(Rgb8 srgb);

}  // namespace artgen
