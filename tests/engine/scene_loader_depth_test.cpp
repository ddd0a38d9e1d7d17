// Hostile nesting in scene and prefab files: a file nested far deeper than any scene ends in a
// LoadError that names the file, never in a stack overflow; the deepest object tree a scene
// may hold still loads.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "engine/assets.hpp"
#include "engine/scene_def.hpp"
#include "engine/scene_loader.hpp"

namespace engine {
namespace {

namespace fs = std::filesystem;

constexpr int kHostileDepth = 100'000;

std::string repeated(std::string_view part, int n) {
    std::string out;
    out.reserve(part.size() * n);
    for (int i = 0; i < n; ++i) out += part;
    return out;
}

// `levels` objects, each the only child of the one before: {"name": "L", "children": [...]}.
std::string object_chain(int levels) {
    return repeated(R"({"name": "L", "position": [0, 0, 0], "children": [)", levels - 1) +
           R"({"name": "L"})" + repeated("]}", levels - 1);
}

std::string scene_of(const std::string& objects) {
    return R"({"name": "Deep", "objects": [)" + objects + "]}";
}

// A content folder of its own, for prefab files written by a test.
class SceneDepthTest : public ::testing::Test {
  protected:
    SceneDepthTest() {
        std::string pattern = (fs::temp_directory_path() / "scene-depth-XXXXXX").string();
        if (!mkdtemp(pattern.data())) ADD_FAILURE() << "mkdtemp failed";
        dir_ = pattern;
        fs::create_directory(dir_ / "prefabs");
    }
    ~SceneDepthTest() override {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    std::string load_error(const std::string& text) {
        Assets assets(dir_);
        try {
            parse_scene_text(text, "scenes/deep.json", assets);
        } catch (const LoadError& e) {
            return e.what();
        }
        return "";
    }

    fs::path dir_;
};

TEST_F(SceneDepthTest, HostileNestingIsRefusedWithADepthError) {
    const std::string arrays = repeated("[", kHostileDepth) + repeated("]", kHostileDepth);
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"arrays as the whole file", arrays},
        {"arrays never closed", repeated("[", kHostileDepth)},
        {"objects as the whole file",
         repeated(R"({"a": )", kHostileDepth) + "1" + repeated("}", kHostileDepth)},
        {"arrays in a component's field",
         scene_of(R"({"name": "A", "components": [{"type": "Text", "text": )" + arrays + "}]}")},
        {"arrays in an object's position",
         scene_of(R"({"name": "A", "position": )" + arrays + "}")},
        {"a chain of child objects", scene_of(object_chain(kHostileDepth))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string error = load_error(c.text);
        EXPECT_EQ(error.rfind("scenes/deep.json: ", 0), 0u) << error;
        EXPECT_NE(error.find("nested deeper than"), std::string::npos) << error;
    }
}

TEST_F(SceneDepthTest, HostileNestingInAPrefabIsRefusedNamingThePrefab) {
    std::ofstream(dir_ / "prefabs" / "deep.json")
        << repeated("[", kHostileDepth) << repeated("]", kHostileDepth);
    const std::string error = load_error(scene_of(R"({"prefab": "prefabs/deep.json"})"));
    EXPECT_NE(error.find("prefabs/deep.json"), std::string::npos) << error;
    EXPECT_NE(error.find("nested deeper than"), std::string::npos) << error;
}

TEST_F(SceneDepthTest, DeepestAllowedObjectTreeLoadsAndOneMoreLevelIsRefused) {
    // Roots are at depth 0; the object reader allows depth 64.
    Assets assets(dir_);
    SceneDef scene = parse_scene_text(scene_of(object_chain(65)), "scenes/deep.json", assets);
    int levels = 0;
    for (const ObjectDef* o = &scene.roots.at(0);; o = &o->children.at(0)) {
        ++levels;
        if (o->children.empty()) break;
    }
    EXPECT_EQ(levels, 65);

    const std::string error = load_error(scene_of(object_chain(66)));
    EXPECT_NE(error.find("objects nested deeper than 64"), std::string::npos) << error;
}

// Prefab files written by a test: prefabs/p0.json .. p{n-1}.json, each made by `text` from
// its index (the next file's name is "prefabs/p{i+1}.json").
void write_prefabs(const fs::path& dir, int n, const std::function<std::string(int)>& text) {
    for (int i = 0; i < n; ++i)
        std::ofstream(dir / "prefabs" / ("p" + std::to_string(i) + ".json")) << text(i);
}

std::string prefab_name(int i) {
    return "prefabs/p" + std::to_string(i) + ".json";
}

// Prefab i of n: a leaf for the last, else an object holding `times` instances of the next.
std::string including_next(int i, int n, int times) {
    if (i + 1 == n) return R"({"name": "Leaf"})";
    std::string children;
    for (int k = 0; k < times; ++k)
        children += (k ? ", " : "") + std::string(R"({"prefab": ")") + prefab_name(i + 1) + "\"}";
    return R"({"name": "Many", "children": [)" + children + "]}";
}

// Limits that hold across files: each file alone is small and shallow.
TEST_F(SceneDepthTest, PrefabsAcrossFilesAreRefusedPastTheirLimits) {
    const struct {
        const char* name;
        int files;
        std::function<std::string(int, int)> text;  // of prefab i of n
        const char* error;
    } cases[] = {
        {"a chain of includes, each file's root an instance of the next", 3000,
         [](int i, int n) {
             return i + 1 < n ? R"({"prefab": ")" + prefab_name(i + 1) + R"("})"
                              : std::string(R"({"name": "End"})");
         },
         "files deep"},
        {"objects nested in prefabs nested in prefabs", 12,
         [](int i, int n) {
             std::string inner = i + 1 < n ? R"({"prefab": ")" + prefab_name(i + 1) + R"("})"
                                           : std::string(R"({"name": "End"})");
             return R"({"name": "A", "children": [{"name": "B", "children": [{"name": "C",)"
                    R"( "children": [{"name": "D", "children": [{"name": "E", "children": [{)"
                    R"("name": "F", "children": [)" +
                    inner + "]}]}]}]}]}]}";
         },
         "nested deeper than 64"},
        {"thirty prefabs each including the one after it twice", 30,
         [](int i, int n) { return including_next(i, n, 2); }, "files deep"},
        {"six prefabs each including the one after it sixteen times", 6,
         [](int i, int n) { return including_next(i, n, 16); },
         "copy more than 100000 objects in one load"},
        {"ten prefabs each holding the next once, the last 20000 objects wide", 10,
         [](int i, int n) {
             if (i + 1 < n)
                 return R"({"name": "Holder", "children": [{"prefab": ")" + prefab_name(i + 1) +
                        R"("}]})";
             std::string wide = R"({"name": "Wide", "children": [)";
             for (int k = 0; k < 20000; ++k)
                 wide += (k ? ", " : "") + std::string(R"({"name": "O"})");
             return wide + "]}";
         },
         "copy more than 100000 objects in one load"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        write_prefabs(dir_, c.files, [&](int i) { return c.text(i, c.files); });
        const std::string error = load_error(scene_of(R"({"prefab": "prefabs/p0.json"})"));
        EXPECT_EQ(error.rfind("scenes/deep.json: ", 0), 0u) << error.substr(0, 300);
        EXPECT_NE(error.find(c.error), std::string::npos) << error.substr(0, 300);
    }
}

TEST_F(SceneDepthTest, PrefabsWithinTheLimitsExpandFully) {
    // Ten files each holding two instances of the next: 2^10 leaves, 2047 objects.
    write_prefabs(dir_, 11, [](int i) { return including_next(i, 11, 2); });
    Assets assets(dir_);
    SceneDef scene =
        parse_scene_text(scene_of(R"({"prefab": "prefabs/p0.json"})"), "scenes/deep.json", assets);
    ASSERT_EQ(scene.roots.size(), 1u);
    EXPECT_EQ(scene.roots[0].objects, 2047u);
    EXPECT_EQ(scene.roots[0].height, 11);
}

}  // namespace
}  // namespace engine
