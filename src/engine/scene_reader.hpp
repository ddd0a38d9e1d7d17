#pragma once
// Scene and prefab files: JSON read into checked definitions (scene_builder.hpp makes them
// objects).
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
// Every error names the file, the object path and the field.

#include <filesystem>
#include <string>
#include <string_view>

#include "engine/scene_def.hpp"

namespace engine {

class Assets;

SceneDef read_scene_file(const std::filesystem::path& file, Assets& assets);
ObjectDef read_prefab_file(const std::filesystem::path& file, Assets& assets);
SceneDef parse_scene_text(std::string_view text, const std::string& file_label, Assets& assets);

}  // namespace engine
