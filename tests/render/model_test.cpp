// Models as the renderer reads them: a good file gives its node tree, meshes, materials and
// bounds; every kind of bad file gives one line naming the file and the fault.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <tiny_gltf.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>

#include <nlohmann/json.hpp>

#include "render/model.hpp"

namespace render {
namespace {

using ::testing::HasSubstr;

// A one-triangle vehicle: a body node with a child wheel, both drawing the same mesh.
struct TriangleModel {
    // False leaves the NORMAL attribute and its bytes out of the file, which gives the test a mesh
    // that the loader has to refuse.
    bool normals = true;
    float scale = 1;  // of the positions
    tinygltf::Model gltf;

    // Appends to gltf without clearing it, so call it once per object: a second call would add
    // another mesh, material and scene. The returned reference points into this object and lives
    // as long as it does.
    tinygltf::Model& build() {
        std::vector<float> pos{0, 0, 0, scale, 0, 0, 0, scale, 0};
        std::vector<float> nrm{0, 0, 1, 0, 0, 1, 0, 0, 1};
        std::vector<uint16_t> idx{0, 1, 2};
        tinygltf::Buffer buffer;
        // Packs raw bytes at the end of the buffer and returns the index of a new view over them.
        // Positions take bytes 0 to 35, normals 36 to 71 and indices 72 to 77; the floats come
        // before the 16-bit indices, so each view starts on a multiple of its component size.
        auto append = [&](const void* p, size_t n) {
            size_t at = buffer.data.size();
            buffer.data.resize(at + n);
            std::memcpy(buffer.data.data() + at, p, n);
            tinygltf::BufferView view;
            view.buffer = 0;
            view.byteOffset = at;
            view.byteLength = n;
            gltf.bufferViews.push_back(view);
            return static_cast<int>(gltf.bufferViews.size()) - 1;
        };
        auto accessor = [&](int view, int type, int component, size_t count) {
            tinygltf::Accessor a;
            a.bufferView = view;
            a.type = type;
            a.componentType = component;
            a.count = count;
            if (type == TINYGLTF_TYPE_VEC3) {
                a.minValues = {0, 0, 0};
                a.maxValues = {scale, scale, scale};
            }
            gltf.accessors.push_back(a);
            return static_cast<int>(gltf.accessors.size()) - 1;
        };
        tinygltf::Primitive prim;
        prim.attributes["POSITION"] =
            accessor(append(pos.data(), pos.size() * 4), TINYGLTF_TYPE_VEC3,
                     TINYGLTF_COMPONENT_TYPE_FLOAT, 3);
        if (normals)
            prim.attributes["NORMAL"] =
                accessor(append(nrm.data(), nrm.size() * 4), TINYGLTF_TYPE_VEC3,
                         TINYGLTF_COMPONENT_TYPE_FLOAT, 3);
        prim.indices = accessor(append(idx.data(), idx.size() * 2), TINYGLTF_TYPE_SCALAR,
                                TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT, 3);
        prim.material = 0;
        prim.mode = TINYGLTF_MODE_TRIANGLES;
        // push_back copies the buffer, so this has to follow the last append, or the model would
        // lack the bytes added later.
        gltf.buffers.push_back(buffer);
        tinygltf::Mesh mesh;
        mesh.name = "Body";
        mesh.primitives.push_back(prim);
        gltf.meshes.push_back(mesh);
        tinygltf::Material mat;
        mat.pbrMetallicRoughness.baseColorFactor = {1, 0.8, 0, 1};
        mat.emissiveFactor = {0, 0, 0};
        gltf.materials.push_back(mat);
        tinygltf::Node body, wheel;
        body.name = "Body";
        body.mesh = 0;
        body.children = {1};
        wheel.name = "Wheel_FL";
        wheel.mesh = 0;
        wheel.translation = {1, 0, 2};
        gltf.nodes = {body, wheel};
        tinygltf::Scene scene;
        // The body is the scene's one root; the wheel, node 1, is reached through the body's child
        // list.
        scene.nodes = {0};
        gltf.scenes.push_back(scene);
        gltf.defaultScene = 0;
        gltf.asset.version = "2.0";
        return gltf;
    }
};

class ModelFiles : public ::testing::Test {
  protected:
    // The process id keeps test programs that run at once out of each other's folder.
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("curbside_models_" + std::to_string(::getpid()));
    void SetUp() override { std::filesystem::create_directories(dir / "models"); }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // Takes the model by value, so build fills a private copy and the caller's object stays
    // unbuilt. A failed ASSERT here leaves this helper, not the test that called it.
    void write(const std::string& name, TriangleModel m) {
        tinygltf::TinyGLTF writer;
        ASSERT_TRUE(writer.WriteGltfSceneToFile(&m.build(), (dir / name).string(), true, true,
                                                false, true));
    }
};

TEST_F(ModelFiles, GoodModelGivesItsTreeMaterialsAndBounds) {
    write("models/car.glb", {});
    ModelLoad load = load_model(dir, "models/car.glb");
    ASSERT_TRUE(load.model) << load.error;
    const Model& m = *load.model;
    ASSERT_EQ(m.nodes.size(), 2u);
    const int wheel = m.find_node("Wheel_FL");
    ASSERT_EQ(wheel, 1);
    EXPECT_EQ(m.nodes[1].parent, 0);
    // The file's +X is mirrored into the engine's left-handed world.
    EXPECT_EQ(m.model_matrix(wheel)[3], glm::vec4(-1, 0, 2, 1));
    // Two nodes draw this mesh, yet it is stored once.
    ASSERT_EQ(m.meshes.size(), 1u);
    EXPECT_EQ(m.meshes[0][0].indices.size(), 3u);
    EXPECT_EQ(m.meshes[0][0].vertices[1].normal, glm::vec3(0, 0, 1));
    EXPECT_FLOAT_EQ(m.materials[0].base_color.g, 0.8f);
    // The wheel's triangle, moved by its node, widens the bounds.
    EXPECT_EQ(m.lo, glm::vec3(-2, 0, 0));
    // The body's mirrored triangle spans x from -1 to 0 at z = 0; the wheel's, moved by (-1, 0,
    // 2), spans x from -2 to -1 at z = 2. Together they give these corners.
    EXPECT_EQ(m.hi, glm::vec3(0, 1, 2));
    EXPECT_GT(m.bytes(), 0u);
}

TEST_F(ModelFiles, BadFilesNameTheFileAndTheFault) {
    TriangleModel no_normals;
    no_normals.normals = false;
    write("models/flat.glb", no_normals);
    TriangleModel huge;
    huge.scale = 20000;  // centimetres taken for metres
    write("models/huge.glb", huge);
    // Starts with the glTF magic, so looking at those four letters alone would take it for a
    // model.
    std::ofstream(dir / "models/junk.glb") << "glTF this is not";
    write("models/cut.glb", {});
    // Cutting 20 bytes off a complete file leaves a good start whose stated length runs past the
    // end.
    std::filesystem::resize_file(dir / "models/cut.glb",
                                 std::filesystem::file_size(dir / "models/cut.glb") - 20);

    struct Case {
        const char* file;
        const char* says;
    } cases[] = {
        {"models/missing.glb", "models/missing.glb: no such file"},
        {"models/junk.glb", "models/junk.glb: not a glTF binary model"},
        {"models/cut.glb", "models/cut.glb: "},
        {"models/flat.glb", "models/flat.glb: mesh \"Body\" has no normals"},
        {"models/huge.glb", "models/huge.glb: absurd size"},
        {"../outside.glb", "not a path inside the content folder"},
        {"", "no model file named"},
    };
    // For the cut file the wording after the name is left open. The last two cases are refused for
    // the path itself, and their messages are matched without a file name.
    for (const Case& c : cases) {
        ModelLoad load = load_model(dir, c.file);
        EXPECT_FALSE(load.model) << c.file;
        EXPECT_THAT(load.error, HasSubstr(c.says)) << c.file;
    }
}

// The good triangle model as .glb bytes with its JSON chunk changed by `edit`; the binary chunk
// is kept as it is (so that a view or an accessor can be made to point outside it).
std::string edited_glb(const std::function<void(nlohmann::json&)>& edit) {
    TriangleModel m;
    tinygltf::TinyGLTF writer;
    std::ostringstream out;
    EXPECT_TRUE(writer.WriteGltfSceneToStream(&m.build(), out, false, true));
    const std::string glb = out.str();
    auto word = [&](size_t at) {
        uint32_t w;
        std::memcpy(&w, glb.data() + at, 4);
        return w;
    };
    const uint32_t json_length = word(12);
    nlohmann::json root = nlohmann::json::parse(glb.substr(20, json_length));
    edit(root);
    std::string text = root.dump();
    while (text.size() % 4) text += ' ';
    const std::string bin = glb.substr(20 + json_length);  // its chunk header and bytes
    auto put = [](std::string& s, uint32_t w) { s.append(reinterpret_cast<const char*>(&w), 4); };
    std::string result = "glTF";
    put(result, 2);
    put(result, static_cast<uint32_t>(12 + 8 + text.size() + bin.size()));
    put(result, static_cast<uint32_t>(text.size()));
    result += "JSON";
    return result + text + bin;
}

// Damaged layouts: each is refused with a line naming the part, before anything is decoded (a
// view that points outside the file once crashed the decoding of the image it held).
TEST_F(ModelFiles, ViewsAccessorsAndImagesPointingOutsideTheFileAreRefused) {
    using nlohmann::json;
    struct Case {
        const char* what;
        std::function<void(json&)> edit;
        const char* says;
    };
    const std::vector<Case> cases = {
        {"a view far past its buffer", [](json& j) { j["bufferViews"][0]["byteLength"] = 4000000; },
         "buffer view 0 runs past its buffer"},
        {"a view starting past its buffer",
         [](json& j) { j["bufferViews"][1]["byteOffset"] = 1u << 30; },
         "buffer view 1 runs past its buffer"},
        {"an image in a view outside the file",
         [](json& j) {
             j["bufferViews"].push_back(
                 {{"buffer", 0}, {"byteOffset", 1 << 20}, {"byteLength", 64}});
             j["images"] = json::array({{{"bufferView", 3}, {"mimeType", "image/png"}}});
             j["textures"] = json::array({{{"source", 0}}});
             j["materials"][0]["pbrMetallicRoughness"]["baseColorTexture"] = {{"index", 0}};
         },
         "buffer view 3 runs past its buffer"},
        {"an image naming a view that is not there",
         [](json& j) {
             j["images"] = json::array({{{"bufferView", 99}, {"mimeType", "image/png"}}});
         },
         "image 0 names buffer view 99"},
        {"a buffer claiming more than the file holds",
         [](json& j) { j["buffers"][0]["byteLength"] = 1000000000; },
         "buffer 0 claims 1000000000 bytes"},
        {"a buffer in another file", [](json& j) { j["buffers"][0]["uri"] = "../../secret.bin"; },
         "buffer 0 is outside the file"},
        {"an accessor of more elements than its view",
         [](json& j) { j["accessors"][0]["count"] = 1000000; },
         "accessor 0 runs past its buffer view"},
        {"an accessor offset near the limit of a double",
         [](json& j) { j["accessors"][0]["byteOffset"] = (uint64_t{1} << 53); },
         "accessor 0 runs past its buffer view"},
        {"an accessor count beyond any file",
         [](json& j) { j["accessors"][0]["count"] = 18446744073709551615u; },
         "accessor 0: count is"},
        {"a negative view length", [](json& j) { j["bufferViews"][0]["byteLength"] = -4; },
         "buffer view 0: byteLength is -4"},
        {"an accessor naming a view that is not there",
         [](json& j) { j["accessors"][2]["bufferView"] = 7; }, "accessor 2 names buffer view 7"},
    };
    for (const Case& c : cases) {
        std::ofstream(dir / "models/bad.glb", std::ios::binary) << edited_glb(c.edit);
        ModelLoad load = load_model(dir, "models/bad.glb");
        EXPECT_FALSE(load.model) << c.what;
        EXPECT_THAT(load.error, HasSubstr("models/bad.glb: not a glTF binary model (")) << c.what;
        EXPECT_THAT(load.error, HasSubstr(c.says)) << c.what;
    }
    // The same file unedited loads: the checks refuse only what is wrong.
    std::ofstream(dir / "models/good.glb", std::ios::binary) << edited_glb([](json&) {});
    EXPECT_TRUE(load_model(dir, "models/good.glb").model)
        << load_model(dir, "models/good.glb").error;
}

// A node tree as deep as it is long (each node the only child of the one before) is read
// without using up the stack, its parents before their children and its bounds from the
// deepest node's matrix.
TEST_F(ModelFiles, ATreeOfAHundredThousandNestedNodesIsRead) {
    constexpr int kDepth = 100000;
    std::ofstream(dir / "models/deep.glb", std::ios::binary) << edited_glb([](nlohmann::json& j) {
        nlohmann::json nodes = nlohmann::json::array();
        for (int i = 0; i < kDepth; ++i) {
            nlohmann::json node = {{"translation", {0.001, 0, 0}}};
            if (i + 1 < kDepth) node["children"] = {i + 1};
            nodes.push_back(node);
        }
        nodes[kDepth - 1]["mesh"] = 0;
        j["nodes"] = nodes;
        j["scenes"][0]["nodes"] = {0};
    });
    ModelLoad load = load_model(dir, "models/deep.glb");
    ASSERT_TRUE(load.model) << load.error;
    ASSERT_EQ(load.model->nodes.size(), static_cast<size_t>(kDepth));
    EXPECT_EQ(load.model->nodes[kDepth - 1].parent, kDepth - 2);
    // 100,000 steps of a millimetre: the 1 m triangle starts 100 m along (mirrored: -x).
    EXPECT_NEAR(load.model->hi.x, -100, 0.5);
}

}  // namespace
}  // namespace render
