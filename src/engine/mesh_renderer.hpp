#pragma once
// The look of a world object as a model: a glTF binary file under content/ drawn with the
// object's transform. Pure data, present in headless runs too; the file itself is opened and
// checked by the renderer when it first draws the object (a missing file never stops a scene
// from loading). docs/art.md holds the model conventions (metres, +Y up, front +Z, named nodes).

#include <memory>
#include <string>

#include "engine/asset.hpp"
#include "engine/color.hpp"
#include "engine/component.hpp"

namespace engine {

class MeshRenderer : public Component {
  public:
    std::string model;                   // "models/taxi.glb", relative to content/
    std::shared_ptr<Material> material;  // optional: replaces the base colour of the whole model
    Color color;                         // tint multiplied into the base colour
    bool cast_shadows = true;
};

}  // namespace engine
