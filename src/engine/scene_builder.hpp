#pragma once
// Checked scene and prefab definitions (scene_reader.hpp) built into objects. A reference that
// resolves nowhere names the file, the object path and the field, and nothing is made live.

#include <memory>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "engine/asset.hpp"
#include "engine/scene_def.hpp"

namespace engine {

class Assets;
class World;
class Object;

// Builds unborn objects (no lifecycle calls) and resolves their references. The caller
// attaches and brings them to life. Throws LoadError; then nothing of it remains.
std::vector<std::shared_ptr<Object>> build_scene(World& world, Assets& assets,
                                                 const SceneDef& scene);

// A live copy of a prefab at a position and rotation (a root of the active scene, or a child
// of `parent`); its active components get awake and onEnable inside this call.
Object& instantiate(const Prefab& prefab, glm::vec3 position, glm::quat rotation,
                    Object* parent = nullptr);

}  // namespace engine
