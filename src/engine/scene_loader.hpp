#pragma once
// Scene and prefab files: JSON read into checked definitions, then built into objects.
//
//   {"name": "Level1", "objects": [ OBJECT, ... ]}           a scene file
//   OBJECT = {"name": "Dialog", "tag": "", "active": true,
//             "position": [x,y,z], "rotation": [x,y,z], "scale": [x,y,z],
//             "components": [{"type": "Text", "enabled": true, "text": "Hi", ...}],
//             (a field named "type", "enabled" or "fields" goes in "fields": {"type": ...})
//             "children": [ OBJECT, ... ]}
//   or a prefab instance: {"prefab": "prefabs/zone.json", "name": ..., "active": ...,
//             "position": ..., "rotation": ..., "scale": ..., "tag": ...,
//             "overrides": {"Child/Sub:Type": {"field": value}, ":Type": {...}},
//             "components": [...], "children": [...]}   (added to the prefab's own)
//   A prefab file holds one OBJECT.
// Every error names the file, the object path and the field, and nothing is made live.

#include <filesystem>
#include <memory>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "engine/asset.hpp"
#include "engine/scene_def.hpp"

namespace engine {

class Assets;
class World;
class Object;

SceneDef read_scene_file(const std::filesystem::path& file, Assets& assets);
ObjectDef read_prefab_file(const std::filesystem::path& file, Assets& assets);
SceneDef parse_scene_text(std::string_view text, const std::string& file_label, Assets& assets);

// Builds unborn objects (no lifecycle calls) and resolves their references. The caller
// attaches and brings them to life. Throws LoadError; then nothing of it remains.
std::vector<std::shared_ptr<Object>> build_scene(World& world, Assets& assets,
                                                 const SceneDef& scene);

// A live copy of a prefab at a position and rotation (a root of the active scene, or a child
// of `parent`); its active components get awake and onEnable inside this call.
Object& instantiate(const Prefab& prefab, glm::vec3 position, glm::quat rotation,
                    Object* parent = nullptr);

}  // namespace engine
