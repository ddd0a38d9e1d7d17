/*
 * Fills a ModelDef by appending to its lists and handing back each new entry's index, which is how
 * materials name textures and parents name children. The constructor makes the root as node 0. A
 * parent must exist before its child is added, because node links the two at once.
 */
#include "model.hpp"

#include <cmath>

namespace artgen {

float srgb_to_linear(float c) {
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}

glm::vec3 linear(Rgb8 c) {
    return {srgb_to_linear(c.r / 255.0f), srgb_to_linear(c.g / 255.0f),
            srgb_to_linear(c.b / 255.0f)};
}

ModelDef::ModelDef(std::string name) {
    NodeDef root;
    root.name = std::move(name);
    nodes_.push_back(std::move(root));
}

int ModelDef::material(const std::string& name, Rgb8 srgb, float alpha) {
    MaterialDef m;
    m.name = name;
    // Only the colour is converted; alpha is a plain share and stays as given.
    m.color = glm::vec4(linear(srgb), alpha);
    return material(std::move(m));
}

int ModelDef::material(MaterialDef m) {
    materials_.push_back(std::move(m));
    return int(materials_.size()) - 1;
}

int ModelDef::texture(const std::string& name, const Image& image) {
    textures_.push_back({name, image.png()});
    return int(textures_.size()) - 1;
}

int ModelDef::node(const std::string& name, int parent, glm::vec3 translation) {
    NodeDef n;
    n.name = name;
    n.translation = translation;
    nodes_.push_back(std::move(n));
    int index = int(nodes_.size()) - 1;
    nodes_[parent].children.push_back(index);
    return index;
}

}  // namespace artgen
