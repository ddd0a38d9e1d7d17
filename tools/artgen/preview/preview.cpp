// artpreview: a contact sheet of models drawn by a small software rasteriser, for looking at
// the art without a GPU (and before the game's renderer draws it).
//   artpreview CONTENT_DIR OUT.png CELL_PX MODEL... [--yaw DEGREES] [--pitch DEGREES]
//   artpreview CONTENT_DIR OUT.png --scene NAME W H EYE_X EYE_Y EYE_Z AT_X AT_Y AT_Z
// How: each model is read with the renderer's own loader, seen from a three-quarter view that
// fits its bounds, each triangle lit by a sun and a flat ambient, depth-tested per pixel and
// textured by nearest texel; translucent faces are mixed in after the opaque ones.
#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/mesh_renderer.hpp"
#include "engine/object.hpp"
#include "engine/runtime.hpp"
#include "render/model.hpp"

namespace {

// Lighting and mixing are done on linear values: 0.5 in sRGB becomes about 0.214 here, and to_srgb
// takes it back when the picture is written.
float to_linear(float c) {
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}
float to_srgb(float c) {
    // Light reaches 1.1 and emissive is added on top, so values above 1 turn up; without the clamp
    // they would not fit the byte that write casts them to.
    c = std::clamp(c, 0.0f, 1.0f);
    return c <= 0.0031308f ? c * 12.92f : 1.055f * std::pow(c, 1 / 2.4f) - 0.055f;
}

// Colours stay linear until write, and both arrays are indexed y * w + x. Depth starts at 1e30,
// farther than anything drawn, so the first opaque triangle on a pixel passes the test.
struct Canvas {
    int w, h;
    std::vector<glm::vec3> rgb;
    std::vector<float> depth;
    Canvas(int w_, int h_) : w(w_), h(h_), rgb(size_t(w_) * h_), depth(size_t(w_) * h_, 1e30f) {}
};

glm::vec4 sample(const render::Model& m, const render::ModelMaterial& mat, glm::vec2 uv) {
    glm::vec4 c = mat.base_color;
    if (mat.image >= 0) {
        const auto& img = m.images[size_t(mat.image)];
        // Keeps the fraction so that the texture repeats: -0.25 becomes 0.75. A tiny negative
        // value can round to exactly 1, and the min below holds that on the last texel.
        float u = uv.x - std::floor(uv.x), v = uv.y - std::floor(uv.y);
        int x = std::min(img.width - 1, int(u * img.width)),
            y = std::min(img.height - 1, int(v * img.height));
        const uint8_t* p = &img.rgba[(size_t(y) * img.width + x) * 4];
        // Alpha is a share, not a colour, so it is not converted.
        c *= glm::vec4(to_linear(p[0] / 255.f), to_linear(p[1] / 255.f), to_linear(p[2] / 255.f),
                       p[3] / 255.f);
    }
    return c;
}

// Draws one model into the cell at (ox, oy), cw by ch pixels, taking either its opaque or its
// translucent primitives. Callers make the opaque pass first: translucent pixels test depth but do
// not store it, so an opaque face drawn after them would cover them even from behind.
void draw(Canvas& cv, int ox, int oy, int cw, int ch, const render::Model& m,
          const glm::mat4& place, const glm::mat4& view_proj, bool translucent) {
    const glm::vec3 sun = glm::normalize(glm::vec3(0.4f, 1.0f, 0.6f));
    for (size_t n = 0; n < m.nodes.size(); ++n) {
        if (m.nodes[n].mesh < 0) continue;
        const glm::mat4 world = place * m.model_matrix(int(n));
        for (const auto& p : m.meshes[size_t(m.nodes[n].mesh)]) {
            render::ModelMaterial mat;
            if (p.material >= 0) mat = m.materials[size_t(p.material)];
            if (mat.blend != translucent) continue;
            for (size_t t = 0; t + 2 < p.indices.size(); t += 3) {
                glm::vec3 s[3];
                glm::vec2 uv[3];
                glm::vec3 normal(0);
                bool behind = false;
                for (int k = 0; k < 3; ++k) {
                    const auto& v = p.vertices[p.indices[t + k]];
                    glm::vec4 c = view_proj * world * glm::vec4(v.position, 1);
                    // There is no clipping: a triangle with one corner at or behind the eye is
                    // dropped whole, as dividing by that w would throw the corner to the wrong
                    // side.
                    if (c.w <= 0.01f) behind = true;
                    // Maps clip x and y from -1..1 to the cell, with y downwards: x / w of 0.5 in
                    // a 200 px cell at ox 200 gives 350. The third value is w, the distance along
                    // the view, so smaller is nearer.
                    s[k] = glm::vec3(ox + (c.x / c.w * 0.5f + 0.5f) * cw,
                                     oy + (0.5f - c.y / c.w * 0.5f) * ch, c.w);
                    uv[k] = v.uv;
                    // The w of 0 leaves the node's position out of the normal.
                    normal += glm::vec3(world * glm::vec4(v.normal, 0));
                }
                if (behind) continue;
                const float light =
                    0.35f + 0.75f * std::max(0.0f, glm::dot(glm::normalize(normal), sun));
                // Twice the signed area on screen. Its sign depends on the winding, and dividing
                // the weights by it makes them positive inside either way, so both sides of a face
                // are drawn.
                const float area =
                    (s[1].x - s[0].x) * (s[2].y - s[0].y) - (s[2].x - s[0].x) * (s[1].y - s[0].y);
                if (std::abs(area) < 1e-6f) continue;
                // Clamping to the cell keeps a large triangle from painting over its neighbours in
                // the sheet.
                int x0 = std::max(ox, int(std::min({s[0].x, s[1].x, s[2].x})));
                int x1 = std::min(ox + cw - 1, int(std::max({s[0].x, s[1].x, s[2].x})) + 1);
                int y0 = std::max(oy, int(std::min({s[0].y, s[1].y, s[2].y})));
                int y1 = std::min(oy + ch - 1, int(std::max({s[0].y, s[1].y, s[2].y})) + 1);
                for (int y = y0; y <= y1; ++y)
                    for (int x = x0; x <= x1; ++x) {
                        float px = x + 0.5f, py = y + 0.5f;
                        float b0 =
                            ((s[1].x - px) * (s[2].y - py) - (s[2].x - px) * (s[1].y - py)) / area;
                        float b1 =
                            ((s[2].x - px) * (s[0].y - py) - (s[0].x - px) * (s[2].y - py)) / area;
                        float b2 = 1 - b0 - b1;
                        if (b0 < 0 || b1 < 0 || b2 < 0) continue;
                        float z = b0 * s[0].z + b1 * s[1].z + b2 * s[2].z;
                        size_t i = size_t(y) * cv.w + x;
                        if (z >= cv.depth[i]) continue;
                        glm::vec4 c = sample(m, mat, b0 * uv[0] + b1 * uv[1] + b2 * uv[2]);
                        glm::vec3 lit = glm::vec3(c) * light + mat.emissive;
                        if (translucent) {
                            cv.rgb[i] = glm::mix(cv.rgb[i], lit, c.a);
                        } else {
                            cv.rgb[i] = lit;
                            cv.depth[i] = z;
                        }
                    }
            }
        }
    }
}

// Returns the process exit code: 0 when the PNG was written, 1 when it was not.
int write(const Canvas& cv, const std::string& out) {
    std::vector<uint8_t> px(size_t(cv.w) * cv.h * 3);
    for (size_t i = 0; i < cv.rgb.size(); ++i)
        for (int k = 0; k < 3; ++k)
            px[i * 3 + k] = uint8_t(std::lround(to_srgb(cv.rgb[i][k]) * 255));
    return stbi_write_png(out.c_str(), cv.w, cv.h, 3, px.data(), cv.w * 3) ? 0 : 1;
}

}  // namespace

// The loader hands models over in the engine's left-handed world; a right-handed camera sees
// that world mirrored, so the picture is flipped back across.
const glm::mat4 kMirrorX = glm::scale(glm::mat4(1.0f), {-1, 1, 1});

// A scene as the game loads it: every object with a MeshRenderer outside the level's own
// zones and the UI, seen from `eye` towards `target`.
int scene_view(const std::string& content, const std::string& out, const std::string& scene, int w,
               int h, glm::vec3 eye, glm::vec3 target) {
    engine::RunConfig config;
    config.content_dir = content;
    engine::Runtime rt(config);
    rt.launch(scene);
    std::map<std::string, std::shared_ptr<const render::Model>> cache;
    struct Item {
        std::shared_ptr<const render::Model> model;
        glm::mat4 place;
    };
    std::vector<Item> items;
    rt.world().for_each_object([&](engine::Object& o) {
        auto* mr = o.get_component<engine::MeshRenderer>();
        if (!mr || mr->model.empty()) return;
        // The names are tested on the topmost ancestor, so everything nested below those two roots
        // is left out too.
        const engine::Object* root = &o;
        while (root->parent()) root = root->parent();
        if (root->name() == "Levels" || root->name() == "Canvas") return;
        // A loaded model is kept and shared by the objects that use it. One that fails to load
        // leaves its object out, and the rest of the scene is still drawn.
        auto& model = cache[mr->model];
        if (!model) {
            auto load = render::load_model(content, mr->model);
            if (!load.model) {
                std::fprintf(stderr, "%s\n", load.error.c_str());
                return;
            }
            model = load.model;
        }
        const auto& t = o.transform();
        // Scale acts first, then rotation, then translation.
        items.push_back(
            {model, glm::translate(glm::mat4(1.0f), t.position()) * glm::mat4_cast(t.rotation()) *
                        glm::scale(glm::mat4(1.0f), t.lossy_scale())});
    });
    Canvas cv(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) cv.rgb[size_t(y) * w + x] = glm::vec3(0.45f, 0.62f, 0.85f);
    const glm::mat4 vp = kMirrorX * glm::perspective(glm::radians(50.0f), float(w) / h, 0.5f, 2000.0f) *
                         glm::lookAt(eye, target, glm::vec3(0, 1, 0));
    // The opaque pass covers all objects before the first translucent face, since an object later
    // in the list may stand behind glass.
    for (bool translucent : {false, true})
        for (const auto& i : items) draw(cv, 0, 0, w, h, *i.model, i.place, vp, translucent);
    std::printf("%zu objects, %zu models\n", items.size(), cache.size());
    return write(cv, out);
}

int main(int argc, char** argv) {
    if (argc == 13 && std::string(argv[3]) == "--scene")
        return scene_view(argv[1], argv[2], argv[4], std::atoi(argv[5]), std::atoi(argv[6]),
                          {std::stof(argv[7]), std::stof(argv[8]), std::stof(argv[9])},
                          {std::stof(argv[10]), std::stof(argv[11]), std::stof(argv[12])});
    if (argc < 5) {
        std::fprintf(
            stderr,
            "usage: artpreview CONTENT_DIR OUT.png CELL_PX MODEL... [--yaw D] [--pitch D]\n");
        return 2;
    }
    const std::string content = argv[1], out = argv[2];
    const int cell = std::atoi(argv[3]);
    float yaw = 35, pitch = 25;
    std::vector<std::string> files;
    // An option is taken only when a value follows it. It may stand anywhere after the cell size,
    // and its last value holds for every model.
    for (int i = 4; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--yaw" && i + 1 < argc)
            yaw = std::stof(argv[++i]);
        else if (a == "--pitch" && i + 1 < argc)
            pitch = std::stof(argv[++i]);
        else
            files.push_back(a);
    }
    // At most four columns, with the row count rounded up: 5 models give 4 columns and (5 + 3) / 4
    // = 2 rows, the fifth at the left of the second row.
    const int cols = std::min<int>(int(files.size()), 4),
              rows = (int(files.size()) + cols - 1) / cols;
    Canvas cv(cols * cell, rows * cell);
    for (int y = 0; y < cv.h; ++y)
        for (int x = 0; x < cv.w; ++x)
            cv.rgb[size_t(y) * cv.w + x] =
                glm::vec3(0.45f, 0.62f, 0.85f) * (0.6f + 0.4f * y / cv.h);
    for (size_t f = 0; f < files.size(); ++f) {
        auto load = render::load_model(content, files[f]);
        if (!load.model) {
            std::fprintf(stderr, "%s\n", load.error.c_str());
            return 1;
        }
        const auto& m = *load.model;
        glm::vec3 centre = (m.lo + m.hi) * 0.5f;
        float radius = glm::length(m.hi - m.lo) * 0.5f;
        // Unit vector from the model to the eye: yaw 0 looks from +Z, yaw 90 from +X, and a
        // positive pitch lifts the eye.
        glm::vec3 dir(std::sin(glm::radians(yaw)) * std::cos(glm::radians(pitch)),
                      std::sin(glm::radians(pitch)),
                      std::cos(glm::radians(yaw)) * std::cos(glm::radians(pitch)));
        // A sphere of this radius seen from dist fills a half-angle of 17 degrees; the view has
        // 18, which leaves a small margin. A radius of 2 m gives about 6.8 m.
        float dist = radius / std::sin(glm::radians(17.0f));
        glm::mat4 vp = kMirrorX * glm::perspective(glm::radians(36.0f), 1.0f, 0.1f, dist * 4) *
                       glm::lookAt(centre + dir * dist, centre, glm::vec3(0, 1, 0));
        int ox = int(f % cols) * cell, oy = int(f / cols) * cell;
        draw(cv, ox, oy, cell, cell, m, glm::mat4(1.0f), vp, false);
        draw(cv, ox, oy, cell, cell, m, glm::mat4(1.0f), vp, true);
        std::printf("%s: %.1f x %.1f x %.1f m, %zu bytes loaded\n", files[f].c_str(),
                    m.hi.x - m.lo.x, m.hi.y - m.lo.y, m.hi.z - m.lo.z, m.bytes());
    }
    return write(cv, out);
}
