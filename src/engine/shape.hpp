#pragma once
// The look of a world object seen from above: a box or a circle on the x-z ground plane,
// drawn by the window with the object's transform (position, rotation about y, scale x/z).
// Content puts it on buildings, zones, cars and the player, so that what the renderer needs
// comes from the scene files and not from code. Headless, it is data that tests can read.

#include <memory>

#include <glm/vec2.hpp>

#include "engine/asset.hpp"
#include "engine/color.hpp"
#include "engine/component.hpp"

namespace engine {

enum class ShapeKind { Box, Circle };

class Shape : public Component {
  public:
    ShapeKind kind = ShapeKind::Box;
    glm::vec2 size{1, 1};  // world units along the object's local x and z (a circle: its
                           // diameters), before the object's scale
    float height = 1;      // world units along local y, for bounds and ray volumes on 3D stages
    Color color;
    std::shared_ptr<Sprite> sprite;  // tints the colour and may carry an icon; optional
    int layer = 0;                   // lower layers are drawn first (ground 0, cars above)
};

}  // namespace engine
