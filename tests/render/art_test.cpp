// The shipped art as the renderer reads it: every model under content/models loads with
// normals and a city-sized extent, vehicles carry the named wheel and lamp nodes the renderer
// moves and lights, facing +Z; the textures materials name exist at power-of-two sizes; the
// whole set fits the level's memory budget.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include <glm/trigonometric.hpp>

#include "render/model.hpp"

namespace render {
namespace {

const std::filesystem::path kContent = CURBSIDE_CONTENT_DIR;

std::vector<std::string> model_files() {
    std::vector<std::string> out;
    for (const auto& e : std::filesystem::directory_iterator(kContent / "models"))
        if (e.path().extension() == ".glb") out.push_back("models/" + e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

glm::vec3 node_origin(const Model& m, int node) {
    return glm::vec3(m.model_matrix(node) * glm::vec4(0, 0, 0, 1));
}

// The centre of everything a node draws, in model space.
glm::vec3 node_centre(const Model& m, int node) {
    const glm::mat4 world = m.model_matrix(node);
    glm::vec3 sum(0);
    size_t n = 0;
    for (const auto& p : m.meshes[static_cast<size_t>(m.nodes[static_cast<size_t>(node)].mesh)])
        for (const auto& v : p.vertices) {
            sum += glm::vec3(world * glm::vec4(v.position, 1));
            ++n;
        }
    return n ? sum / static_cast<float>(n) : sum;
}

TEST(Art, EveryModelLoadsWithUnitNormalsAndTextureCoordinates) {
    const auto files = model_files();
    ASSERT_GE(files.size(), 20u) << "the generated art is missing: run scripts/make-art";
    for (const auto& file : files) {
        SCOPED_TRACE(file);
        const ModelLoad load = load_model(kContent, file);
        ASSERT_TRUE(load.model) << load.error;
        const Model& m = *load.model;
        const glm::vec3 size = m.hi - m.lo;
        EXPECT_GT(std::max({size.x, size.y, size.z}), 0.3f) << "too small to see";
        for (const auto& mesh : m.meshes)
            for (const auto& p : mesh) {
                EXPECT_FALSE(p.indices.empty());
                for (const auto& v : p.vertices) {
                    ASSERT_NEAR(glm::length(v.normal), 1.0f, 1e-3f);
                }
                if (p.material >= 0 && m.materials[static_cast<size_t>(p.material)].image >= 0) {
                    EXPECT_TRUE(
                        std::any_of(p.vertices.begin(), p.vertices.end(),
                                    [](const ModelVertex& v) { return v.uv != glm::vec2(0); }))
                        << "a textured mesh with no texture coordinates";
                }
            }
        for (const auto& image : m.images)
            EXPECT_FALSE(image.rgba.empty()) << "an image that does not decode";
    }
}

struct VehicleCase {
    const char* file;
    float min_length, max_length;  // metres along Z
};

TEST(Art, VehiclesHaveWheelsAndLampsAtTheirEnds) {
    const VehicleCase cases[] = {
        {"models/golf_cart.glb", 2.0f, 3.0f},
        {"models/pizza_scooter.glb", 1.4f, 2.2f},
        {"models/city_taxi.glb", 4.0f, 5.0f},
        {"models/vip_limousine.glb", 5.5f, 7.0f},
        {"models/traffic_sedan.glb", 3.8f, 5.0f},
        {"models/traffic_hatch.glb", 3.4f, 4.4f},
        {"models/traffic_van.glb", 4.2f, 5.4f},
        {"models/traffic_suv.glb", 4.0f, 5.2f},
        {"models/traffic_sedan_green.glb", 3.8f, 5.0f},
        {"models/traffic_hatch_lilac.glb", 3.4f, 4.4f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const ModelLoad load = load_model(kContent, c.file);
        ASSERT_TRUE(load.model) << load.error;
        const Model& m = *load.model;
        const float length = m.hi.z - m.lo.z;
        EXPECT_GE(length, c.min_length);
        EXPECT_LE(length, c.max_length);
        EXPECT_NEAR(m.lo.y, 0.0f, 0.02f) << "the wheels stand on the ground";
        int wheel[4];
        const char* names[4] = {"Wheel_FL", "Wheel_FR", "Wheel_RL", "Wheel_RR"};
        for (int i = 0; i < 4; ++i) {
            wheel[i] = m.find_node(names[i]);
            ASSERT_GE(wheel[i], 0) << names[i];
        }
        // Front wheels ahead (+Z) of the rear ones; left wheels not right of the others: in the
        // engine's left-handed world, as loaded, the right of a vehicle facing +Z is +X.
        EXPECT_GT(node_origin(m, wheel[0]).z, node_origin(m, wheel[2]).z);
        EXPECT_LE(node_origin(m, wheel[0]).x, node_origin(m, wheel[1]).x);
        EXPECT_GT(node_origin(m, wheel[0]).y, 0.1f)
            << "a wheel pivots at its centre, not the ground";
        const int head = m.find_node("Headlights"), brake = m.find_node("BrakeLights");
        ASSERT_GE(head, 0);
        ASSERT_GE(brake, 0);
        ASSERT_GE(m.nodes[static_cast<size_t>(head)].mesh, 0);
        ASSERT_GE(m.nodes[static_cast<size_t>(brake)].mesh, 0);
        EXPECT_GT(node_centre(m, head).z, m.hi.z - 0.5f) << "headlights at the front";
        EXPECT_LT(node_centre(m, brake).z, m.lo.z + 0.5f) << "brake lights at the back";
    }
}

// The model no generator wrote keeps its own node tree: the body turned back by its child node
// so the slot faces +Z, as the prefab that places it expects.
TEST(Art, AModelFromElsewhereLoadsWithItsNodeTransforms) {
    const ModelLoad load = load_model(kContent, "models/mailbox.glb");
    ASSERT_TRUE(load.model) << load.error;
    const Model& m = *load.model;
    ASSERT_EQ(m.find_node("Mailbox"), 0);
    const int body = m.find_node("Mailbox_Body");
    ASSERT_GT(body, 0);
    const glm::vec3 forward = glm::vec3(m.model_matrix(body) * glm::vec4(0, 0, 1, 0));
    EXPECT_NEAR(forward.z, 1.0f, 1e-4f);
    EXPECT_NEAR(m.lo.y, 0.0f, 1e-4f);
    EXPECT_NEAR(m.hi.y, 1.29f, 0.01f);
}

// The paved junctions leave every road that meets them open: no sidewalk or kerb (anything
// raised above the asphalt) stands in the mouth of a road that roads.json joins there. A junction
// turned the wrong way, or a model mirrored, puts a kerb across the road.
TEST(Art, JunctionsAreOpenWhereTheirRoadsLeave) {
    std::ifstream roads_in(kContent / "roads.json");
    const auto roads = nlohmann::json::parse(roads_in);
    std::map<std::string, glm::vec2> at;
    for (const auto& n : roads["nodes"])
        at[n["id"]] = {n["at"][0].get<float>(), n["at"][1].get<float>()};
    std::map<std::pair<float, float>, std::vector<glm::vec2>> open;  // node -> directions out
    for (const auto& e : roads["edges"]) {
        const glm::vec2 a = at[e[0]], b = at[e[1]];
        open[{a.x, a.y}].push_back(glm::normalize(b - a));
        open[{b.x, b.y}].push_back(glm::normalize(a - b));
    }
    std::ifstream streets_in(kContent / "prefabs/streets.json");
    const auto streets = nlohmann::json::parse(streets_in);
    int checked = 0;
    for (const auto& group : streets["children"]) {
        if (group["name"] != "Junctions") continue;
        for (const auto& j : group["children"]) {
            SCOPED_TRACE(j["name"].get<std::string>());
            const glm::vec2 centre{j["position"][0].get<float>(), j["position"][2].get<float>()};
            const float yaw =
                j.contains("rotation") ? glm::radians(j["rotation"][1].get<float>()) : 0.0f;
            const ModelLoad load =
                load_model(kContent, j["components"][0]["model"].get<std::string>());
            ASSERT_TRUE(load.model) << load.error;
            const Model& m = *load.model;
            ASSERT_TRUE(open.count({centre.x, centre.y}))
                << "a junction where roads.json has no node";
            for (size_t n = 0; n < m.nodes.size(); ++n) {
                if (m.nodes[n].mesh < 0) continue;
                const glm::mat4 world = m.model_matrix(static_cast<int>(n));
                for (const auto& p : m.meshes[static_cast<size_t>(m.nodes[n].mesh)])
                    for (size_t t = 0; t + 2 < p.indices.size(); t += 3) {
                        // A triangle's centre: a kerb's corners may all lie outside the mouth
                        // that its faces span.
                        glm::vec3 w(0);
                        for (size_t k = 0; k < 3; ++k)
                            w += glm::vec3(world *
                                           glm::vec4(p.vertices[p.indices[t + k]].position, 1)) /
                                 3.0f;
                        if (w.y < 0.1f) continue;  // asphalt and paint
                        // The engine's turn about y: +Z goes to (sin, cos), +X to (cos, -sin).
                        const glm::vec2 q{w.x * std::cos(yaw) + w.z * std::sin(yaw),
                                          -w.x * std::sin(yaw) + w.z * std::cos(yaw)};
                        for (const glm::vec2 d : open[{centre.x, centre.y}]) {
                            const float along = glm::dot(q, d),
                                        across = std::abs(d.x * q.y - d.y * q.x);
                            ASSERT_FALSE(along > 3.0f && across < 5.5f)
                                << "something raised at (" << q.x << ", " << q.y
                                << ") across the road towards (" << d.x << ", " << d.y << ")";
                        }
                    }
            }
            ++checked;
        }
    }
    EXPECT_EQ(checked, static_cast<int>(roads["nodes"].size()));
}

// Width and height of a PNG from its header, or 0 x 0 when it is not one.
std::pair<uint32_t, uint32_t> png_size(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    unsigned char h[24] = {};
    in.read(reinterpret_cast<char*>(h), 24);
    if (!in || h[1] != 'P' || h[2] != 'N' || h[3] != 'G') return {0, 0};
    auto be = [&](int at) {
        return uint32_t(h[at]) << 24 | uint32_t(h[at + 1]) << 16 | uint32_t(h[at + 2]) << 8 |
               h[at + 3];
    };
    return {be(16), be(20)};
}

TEST(Art, TexturesNamedByAssetsArePowerOfTwoPngs) {
    std::ifstream in(kContent / "assets.json");
    const auto assets = nlohmann::json::parse(in);
    int files = 0;
    for (const auto& [name, t] : assets["textures"].items()) {
        if (!t.contains("file")) continue;
        SCOPED_TRACE(name);
        ++files;
        const auto [w, h] = png_size(kContent / t["file"].get<std::string>());
        ASSERT_GT(w, 0u) << "not a PNG";
        EXPECT_EQ(w & (w - 1), 0u);
        EXPECT_EQ(h & (h - 1), 0u);
        EXPECT_LE(std::max(w, h), 1024u);
    }
    EXPECT_GE(files, 3) << "the three driver looks are textures";
}

// Every model a scene or prefab names, found as "models/....glb" in their text (also inside
// overrides, which a walk of the component fields would miss).
TEST(Art, EveryModelTheContentNamesLoads) {
    std::set<std::string> named;
    for (const char* folder : {"scenes", "prefabs"})
        for (const auto& e : std::filesystem::directory_iterator(kContent / folder)) {
            std::ifstream in(e.path());
            const std::string text{std::istreambuf_iterator<char>(in),
                                   std::istreambuf_iterator<char>()};
            for (size_t at = text.find("\"models/"); at != std::string::npos;
                 at = text.find("\"models/", at + 1)) {
                const size_t end = text.find('"', at + 1);
                named.insert(text.substr(at + 1, end - at - 1));
            }
        }
    EXPECT_GE(named.size(), 20u) << "the city, vehicles and figures name their models";
    for (const auto& file : named) {
        const ModelLoad load = load_model(kContent, file);
        EXPECT_TRUE(load.model) << load.error;
    }
}

TEST(Art, AllModelsTogetherFitALevelsMemory) {
    size_t bytes = 0;
    for (const auto& file : model_files()) {
        const ModelLoad load = load_model(kContent, file);
        ASSERT_TRUE(load.model) << load.error;
        bytes += load.model->bytes();
    }
    // Mipmaps add a third to the pixels; count it on everything to stay on the safe side.
    EXPECT_LE(bytes * 4 / 3, size_t(64) << 20);
    std::printf("all models: %.1f MB once loaded\n", bytes / 1048576.0);
}

}  // namespace
}  // namespace render
