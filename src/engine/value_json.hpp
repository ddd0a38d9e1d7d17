#pragma once
// Field values from content JSON, by the field's declared type.
//   bool, number, "string", enum name, [x,y] / [x,y,z] / [r,g,b(,a)], "/path/to/object",
//   asset name (a prefab by its file), a list for arrays, null for none, and for a call
//   {"target": "/path", "type": "Component", "op": "name", "arg": value}.

#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/value.hpp"

namespace engine {

struct TypeInfo;

struct JsonResolver {
    // Answers the object at a path, or nullptr; in a check-only pass, may be empty.
    std::function<Object*(const std::string& path)> object;
    std::function<std::shared_ptr<Asset>(std::string_view kind, const std::string& name)> asset;
};

// Throws std::runtime_error with a short reason (the caller names file, object and field).
Value value_from_json(const nlohmann::json& j, const TypeDesc& type, const JsonResolver& r);

}  // namespace engine
