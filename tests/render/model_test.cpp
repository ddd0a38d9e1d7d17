// Models as the renderer reads them: a good file gives its node tree, meshes, materials and
// bounds; every kind of bad file gives one line naming the file and the fault.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <tiny_gltf.h>

#include <cstring>
#include <fstream>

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

}  // namespace
}  // namespace render
