// The street furniture of a road layout as a prefab: the generator reads content/roads.json
// and writes content/prefabs/streets.json, so that the roads the traffic and the player use
// are the roads that are drawn.
#pragma once

#include <filesystem>
#include <string>

namespace artgen {

// The prefab's JSON text for the layout in `roads_json` (the text of roads.json); throws
// std::runtime_error naming the file and field when the layout is not one it can pave.
std::string streets_prefab(const std::string& roads_json, const std::string& file_name);

}  // namespace artgen
