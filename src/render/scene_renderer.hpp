#pragma once
// The 3D pass: the world's MeshRenderer models (with their node trees, materials, steering and
// spinning wheels, brake lights) and Shape solids, lit by a sun with a shadow map and a
// hemisphere ambient, fogged to the horizon, over a sky gradient; the zone the level wants now
// (a lit engine::Beacon) gets a light column and its icon, the others are drawn dimmed.
// Needs: a current GL context for its whole life; the content folder for models and textures.
// How: each frame gathers one instance (matrix, colour, emissive) per drawn mesh into batches
// keyed by mesh and textures, drops instances outside the view or the draw distance, then
// draws each batch with one instanced call (shadow pass, opaque, then blended).
// The solids that stand between the eye and the object the view keeps in sight (the player's
// car) are drawn faded: most of their pixels dithered away (screen-door), so no sorting is
// needed and the car shows through; they fade in and out over a tenth of a second or so.
// A model that does not load is one log line naming the file, the object path and the field,
// and that object falls back to its Shape.

#include <epoxy/gl.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "engine/world.hpp"
#include "render/backdrop_reuse.hpp"
#include "render/camera_pull_in.hpp"
#include "render/gl_program.hpp"
#include "render/gpu_mesh.hpp"
#include "render/model.hpp"
#include "render/view.hpp"

namespace engine {
class Beacon;
class Object;
struct Texture;
class Shape;
}  // namespace engine

namespace render {

struct RenderSettings {
    int shadow_size = 2048;     // texels a side; 0 for no shadows
    float draw_distance = 250;  // metres
    // Of the drawing's pixels a side, for the 3D picture under the UI where the drawing is
    // larger than kScaledFrom pixels on its long side (a small window keeps every pixel).
    float render_scale = 1;
    static constexpr int kScaledFrom = 1000;
    // The zones in colours that do not rely on red and green (zone_palette.hpp).
    bool safe_zone_colours = false;
    // Multisampling of the 3D picture (0: none); the UI over it needs none of its own.
    int samples = 0;
};

// What the game says of a vehicle, for its wheels and lights.
struct VehiclePose {
    float steer = 0;  // -1 full left .. 1 full right
    float speed = 0;  // metres per second along its forward axis
    bool braking = false;
};
using VehicleLookup = std::function<std::optional<VehiclePose>(const engine::Object&)>;

// What an object-id pass pixel shows.
struct IdInfo {
    const engine::Object* object = nullptr;  // valid until the world next changes
    std::string model;                       // its MeshRenderer's file, or empty for a Shape
    bool beacon = false;                     // a zone's light column
    int ring = 0;  // a piece of a zone's parking ring: 1 filled, 2 still to fill, 0 neither
};

// A badge drawn over a zone this frame: a lit beacon's icon high on its column, or the
// seconds of parking left over an occupied zone.
struct ZoneBadge {
    glm::vec3 at;     // world point of its middle
    glm::vec3 foot;   // the zone's centre on the ground, below it
    glm::vec4 color;  // sRGB
    std::string text;
    bool count = false;  // the seconds left: drawn larger
};

class SceneRenderer {
  public:
    using LogFn = std::function<void(std::string_view)>;
    SceneRenderer(std::filesystem::path content_dir, LogFn log);
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    const std::string& error() const { return error_; }
    void set_vehicles(VehicleLookup lookup) { vehicles_ = std::move(lookup); }

    // Draws into the bound framebuffer of `size` pixels. `dt`: real seconds since the last
    // frame (wheels spin by it).
    void draw(const engine::World& world, const View& view, glm::ivec2 size,
              const RenderSettings& settings, float dt);

    // Split so that benchmarks time the CPU side alone: gather() culls and batches, submit()
    // sends the batches to GL.
    void gather(const engine::World& world, const View& view, const RenderSettings& settings,
                float dt);
    void submit(const View& view, glm::ivec2 size, const RenderSettings& settings);

    int draw_calls() const { return draw_calls_; }
    // Batches with instances this frame, by pass (opaque casting, opaque, blended, beacons).
    std::array<int, 4> batches() const {
        std::array<int, 4> n{};
        for (const auto& [key, b] : batches_)
            if (!b.instances.empty()) ++n[static_cast<size_t>(key.pass)];
        return n;
    }
    size_t instances() const { return instance_count_; }
    // The last gathered draw list as values, for telling whether a frame's 3D picture
    // changed (backdrop_reuse.hpp); `out` is reused.
    void list_values(DrawListValues& out) const;
    const std::vector<ZoneBadge>& badges() const { return badges_; }
    size_t loaded_bytes() const;  // models and textures on the GPU

    // The last gathered frame again with each object's number for a colour, unlit and
    // single-sampled, read back: one id per pixel of `size` (rows top first), 0 where nothing
    // was drawn. For tests and screenshots; it stalls the GPU.
    std::vector<uint32_t> object_ids(const View& view, glm::ivec2 size);
    const IdInfo* id_info(uint32_t id) const {
        return id >= 1 && id <= id_infos_.size() ? &id_infos_[id - 1] : nullptr;
    }

    // The last gathered frame's object ids again, only the instances whose id `keep` takes,
    // with nothing in front of them (what the player's car would show alone).
    std::vector<uint32_t> object_ids(const View& view, glm::ivec2 size,
                                     const std::function<bool(uint32_t)>& keep);

    // The object (with everything under it) the next gathered frame keeps in sight: solids
    // between the eye and it are faded. Taken by that gather and forgotten after it, so the
    // pointer only has to live until then; none: nothing is faded.
    void keep_in_sight(const engine::Object* subject) { subject_ = subject; }

    // Where a camera at `eye` looking at `focus` must stand so that no building (a tall solid,
    // some metres long; lamp posts and trees are faded instead) near last frame's eye stands
    // between them: `eye`, or a point on the way in, just short of the first one. Buildings
    // behind the eye count too, so the eye cannot back into one it no longer sees.
    glm::vec3 pull_in(glm::vec3 focus, glm::vec3 eye) const;
    bool knows_solids() const { return frame_ > 0; }  // a frame has been gathered
    // Those buildings, world boxes, until the next gather.
    std::span<const SolidBox> solids() const { return occluders_; }

  private:
    struct LoadedModel {
        // The parts that never move (all but wheels and brake lights), merged in model space
        // with their materials' colours baked in: one mesh per texture and blending.
        struct Part {
            std::unique_ptr<GpuMesh> mesh;
            int image;  // into images, or -1
            bool blend;
        };
        // A wheel's or brake light's primitive in its node's space.
        struct NodePart {
            std::shared_ptr<GpuMesh> mesh;  // shared by the node parts of the same bytes
            int image;
            bool blend;
            size_t node;
        };
        std::shared_ptr<const Model> model;
        std::vector<Part> still;
        std::vector<NodePart> moving;
        std::vector<GLuint> images;  // as model->images
        std::vector<int> wheel;      // per node: 0 none, 1 front (steers), 2 rear
        std::vector<float> glow;     // per node: 0 none, 1 headlight, 2 brake light
        float wheel_radius = 0.35f;
        size_t gpu_bytes = 0;
        std::string error;
    };
    struct BatchKey {
        GpuMesh* mesh;
        GLuint base, detail;
        int pass;  // 0 opaque casting, 1 opaque, 2 blended, 3 beacon
        bool operator<(const BatchKey& o) const {
            return std::tie(mesh, base, detail, pass) < std::tie(o.mesh, o.base, o.detail, o.pass);
        }
    };

    struct Spin {
        float angle = 0;  // radians
        uint64_t frame = 0;
    };
    using Box = SolidBox;

    LoadedModel* model(const std::string& file, const engine::Object& o);
    GLuint texture(const engine::Texture* t);
    void add(GpuMesh* mesh, GLuint base, GLuint detail, int pass, const Instance& i);
    // In the view and (unless `any_distance`) the draw distance, for world bounds lo..hi.
    bool visible(glm::vec3 lo, glm::vec3 hi, bool& in_sun, bool any_distance = false);
    // Which solids stand between the eye and the subject, and how faded each is drawn.
    void fade_what_hides(float dt);
    // `factor` multiplies every primitive's colour; with `replace_base` the material's own
    // base colour and texture give way to `base` (0: none).
    void gather_model(const engine::Object& o, LoadedModel& m, const glm::mat4& root,
                      glm::vec4 factor, bool replace_base, GLuint base, GLuint detail, bool casts,
                      int zone, float dt);
    void gather_shape(const engine::Object& o, const engine::Shape& s);
    // A zone's pad and ring, and a lit beacon's column and icon; `beacon` may be null (a
    // hazard zone, drawn whole but without a column). `c`: its sRGB colour.
    void gather_zone(const engine::Object& o, const engine::Shape& s, glm::vec4 c,
                     const engine::Beacon* beacon);
    static void build_parts(LoadedModel& m);
    void draw_shadows(const View& view, const RenderSettings& settings);
    glm::mat4 light_projection(const View& view) const;

    std::filesystem::path content_dir_;
    LogFn log_;
    std::string error_;
    VehicleLookup vehicles_;
    GlProgram lit_, lit_fading_, depth_, sky_;  // lit_fading_: lit_ with the screen-door fade
    GLuint sky_vao_ = 0, white_ = 0;
    GLuint shadow_fbo_ = 0, shadow_tex_ = 0;
    int shadow_size_ = 0;
    std::unique_ptr<GpuMesh> box_, cylinder_, square_, disc_, ring_, ring_piece_;
    std::unordered_map<std::string, std::unique_ptr<LoadedModel>> models_;
    std::set<std::string> reported_;                         // "file|object path" already logged
    std::unordered_map<std::string, GLuint> textures_;       // file -> texture (0: failed)
    std::unordered_map<const engine::Object*, Spin> spins_;  // keys are never dereferenced
    struct Batch {
        std::vector<Instance> instances;
        std::vector<uint32_t> ids;  // per instance, into id_infos_ (1-based)
        int in_sun = 0;             // instances inside the shadow map's box
        bool faded = false;         // some instance is drawn faded
    };
    std::map<BatchKey, Batch> batches_;
    std::vector<IdInfo> id_infos_;
    uint32_t current_id_ = 0;
    GlProgram id_program_;
    std::vector<ZoneBadge> badges_;
    std::vector<glm::mat4> node_matrices_;  // reused for every model
    std::array<glm::vec4, 6> planes_{};
    glm::mat4 light_{1.0f};                        // this frame's light_projection
    std::vector<Box> occluders_, next_occluders_;  // buildings near last frame's eye, this one's
    // Per id of this frame: the world box round its opaque solids, whether it belongs to the
    // object kept in sight, and its fade.
    struct Sight {
        glm::vec3 lo{1e30f}, hi{-1e30f};
        bool subject = false;
        float fade = 0;
    };
    std::vector<Sight> sight_;
    const engine::Object* subject_ = nullptr;  // for the next gather only
    bool in_subject_ = false;                  // the object being gathered is part of it
    struct Fade {
        float value = 0;
        uint64_t frame = 0;
    };
    std::unordered_map<const engine::Object*, Fade> fades_;  // keys are never dereferenced
    uint64_t frame_ = 0;
    size_t texture_bytes_ = 0;
    glm::vec3 eye_{0, 0, 0};
    float draw_distance_ = 250;
    bool safe_zone_colours_ = false;  // the last gather's settings
    int draw_calls_ = 0;
    size_t instance_count_ = 0;
};

// An engine colour (sRGB values 0..1, as the content writes them) in linear light.
glm::vec4 linear_from_srgb(glm::vec4 c);

}  // namespace render
