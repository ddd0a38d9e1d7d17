#pragma once
// Definitions read from scene and prefab files, checked, before any live object exists.
// A field keeps its JSON value; references in it are paths resolved when objects are built.
// Paths are absolute within their scope: in a scene file "/Canvas/Dialog" starts at the
// scene's roots; in a prefab file "/" is the prefab's root and "/Fill" its child.

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <glm/vec3.hpp>
#include <nlohmann/json.hpp>

namespace engine {

struct TypeInfo;
struct FieldInfo;

// Bad content: the message names the file, the object path and the field.
struct LoadError : std::runtime_error {
    using std::runtime_error::runtime_error;
    // "<file>: <object path>: <field>: <reason>"; the path "/" for the file's root, no field
    // part when the field is empty.
    static LoadError at(const std::string& file, const std::string& path, const std::string& field,
                        const std::string& reason);
};

// One prefab expansion (or the scene itself, when null): references resolve inside it.
struct Scope {};

struct FieldDef {
    const FieldInfo* field = nullptr;
    nlohmann::json value;
    std::shared_ptr<Scope> scope;  // null: the scene's scope
    std::string file;              // where it was written, for messages
};

struct ComponentDef {
    const TypeInfo* type = nullptr;
    bool enabled = true;
    std::vector<FieldDef> fields;
};

struct ObjectDef {
    std::string name;
    std::string tag;
    bool active = true;
    glm::vec3 position{0, 0, 0};
    glm::vec3 rotation{0, 0, 0};  // Euler degrees
    glm::vec3 scale{1, 1, 1};
    std::vector<ComponentDef> components;
    std::vector<ObjectDef> children;
    // Set on the root of a prefab expansion: the scopes whose "/" is this object (more than one
    // when a prefab file's root is itself an instance of another prefab).
    std::vector<std::shared_ptr<Scope>> scope_roots;
    std::string file;
    // Of the tree this object roots, itself included: levels of objects, and objects.
    int height = 1;
    size_t objects = 1;
};

struct SceneDef {
    std::string name;
    std::string file;
    std::vector<ObjectDef> roots;
};

}  // namespace engine
