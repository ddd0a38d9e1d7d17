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

// No number in content is larger than this either way: the city is a few kilometres across,
// its times are minutes and its counts thousands. A larger one is a mistake (a collider 1e38
// wide, a scale of 1e30), and the physics library would assert on it, not report it.
inline constexpr double kLargestContentNumber = 1e6;

// The number, checked against kLargestContentNumber (and finite); throws std::runtime_error
// with the reason otherwise.
float content_number(const nlohmann::json& j);

// Throws std::runtime_error with a short reason (the caller names file, object and field).
Value value_from_json(const nlohmann::json& j, const TypeDesc& type, const JsonResolver& r);

}  // namespace engine
