/*
 * Draws the world in two steps: gather turns its objects into instances, batched by mesh, textures
 * and pass, and submit sends the batches to OpenGL. Pass 0 is solid and casts shadows, 1 is solid
 * without a shadow, 2 is blended and 3 holds the light columns seen through everything. Each
 * instance carries a number, its entry in id_infos_ plus one, which object_ids draws as a colour
 * to tell what a pixel shows. Both submit and object_ids read what the last gather left, so gather
 * comes first, and a GL context must be current.
 */
#include "render/scene_renderer.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/asset.hpp"
#include "engine/beacon.hpp"
#include "engine/mesh_renderer.hpp"
#include "engine/object.hpp"
#include "engine/runtime.hpp"
#include "engine/shape.hpp"
#include "render/canvas.hpp"
#include "render/image_file.hpp"
#include "render/zone_palette.hpp"

namespace render {

namespace {

// The light of the city: a warm afternoon sun from the south-east, a pale sky.
const glm::vec3 kSunDirection = glm::normalize(glm::vec3(0.45f, 0.8f, -0.4f));  // towards it
// This and the two ambient colours go to the lit programs as they stand, with no sRGB conversion.
const glm::vec3 kSunColor{0.78f, 0.72f, 0.62f};
const glm::vec3 kSkyAmbient{0.42f, 0.46f, 0.55f};
const glm::vec3 kGroundAmbient{0.22f, 0.2f, 0.17f};
const glm::vec3 kZenith{0.32f, 0.55f, 0.86f};   // sRGB
const glm::vec3 kHorizon{0.78f, 0.85f, 0.92f};  // sRGB; also the fog
// Half the side of the shadow map's square: it is 140 m across, centred on a point 35 m ahead of
// the eye.
constexpr float kShadowReach = 70;              // metres around the view's focus
constexpr float kBeaconHeight = 60;             // metres: above every roof
constexpr float kBeaconIconHeight = 8;          // metres: the icon, low on the column, in view
// A wheel's turn at full steer; a steer of 0.5 gives 15 degrees.
constexpr float kMostSteer = glm::radians(30.0f);
constexpr float kModelBeaconIconHeight = 8;  // metres: on a zone model's column
constexpr float kOccupiedColumnFoot = 3.5f;  // metres: an occupied zone's column, above the car
constexpr float kOccupiedColumnAlpha = 0.12f;
constexpr float kCountBadgeHeight = 3.2f;  // metres: the seconds left, just over the car's roof
constexpr int kRingPieces = 40;            // a parking ring fills in steps of 9 degrees
constexpr float kRingInner = 0.36f;        // of the parking ring's outer radius 0.5
constexpr float kFlatHeight = 0.4f;        // metres: a kerb's height and less casts no shadow
constexpr float kOccluderHeight = 2.5f;    // metres: what the chase camera pulls in for,
constexpr float kBuildingLength = 8;       // if it is this long one way (a lamp post is not)
constexpr float kOccluderReach = 70;       // metres from last frame's eye: the overhead too
constexpr float kFadedAway = 0.75f;        // of a hiding solid's pixels, dithered away
// After 0.08 s a fade has covered about 63 % of its way.
constexpr float kFadeTime = 0.08f;         // seconds, time constant of fading in and out

// The standard sRGB curve, straight near black and a power above it: 0.5 becomes about 0.214.
float srgb_to_linear(float c) {
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}

glm::vec4 times(glm::vec4 a, engine::Color b) {
    return a * glm::vec4(b.r, b.g, b.b, b.a);
}

glm::vec4 rgba(engine::Color c) {
    return {c.r, c.g, c.b, c.a};
}

// Scales, then turns, then moves.
glm::mat4 object_matrix(const engine::Transform& t) {
    return glm::translate(glm::mat4(1.0f), t.position()) * glm::mat4_cast(t.rotation()) *
           glm::scale(glm::mat4(1.0f), t.lossy_scale());
}

// The world-space box around a mesh's bounds under `m`.
void world_bounds(const GpuMesh& mesh, const glm::mat4& m, glm::vec3& lo, glm::vec3& hi) {
    // Moves the centre through the matrix and adds up the half sizes through its absolute values,
    // which saves transforming eight corners. Half sizes (2, 1, 0.5) turned by 90 degrees about y
    // become (0.5, 1, 2); at 45 degrees x is 0.707 * 2.5 = 1.77. The box may be larger than the
    // mesh but never cuts into it.
    const glm::vec3 c = glm::vec3(m * glm::vec4((mesh.lo + mesh.hi) * 0.5f, 1));
    const glm::vec3 e = (mesh.hi - mesh.lo) * 0.5f;
    glm::vec3 r(0);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) r[i] += std::abs(m[j][i]) * e[j];
    lo = c - r;
    hi = c + r;
}

// The object's enabled Beacon, or none.
const engine::Beacon* beacon_of(const engine::Object& o) {
    // A disabled Beacon counts as none, so its object is drawn as if it had no beacon.
    const auto* b = o.get_component<engine::Beacon>();
    return b && b->enabled() ? b : nullptr;
}

// Whole seconds still to wait, counted up as a player reads a countdown: 4.2 s shows "5".
std::string seconds_text(float left) {
    // The small slack lets 5.0004 s show "5" and not "6"; a time below zero shows "0".
    return std::to_string(std::max(0, static_cast<int>(std::ceil(left - 1e-3f))));
}

// Parents above the object, 0 for a root. gather_shape lifts flat ground by it.
int depth_of(const engine::Object& o) {
    int d = 0;
    for (const engine::Object* p = o.parent(); p; p = p->parent()) ++d;
    return d;
}

// Whether the segment from a to b enters the box lo..hi before it reaches b (a slab test).
bool segment_enters(glm::vec3 a, glm::vec3 b, glm::vec3 lo, glm::vec3 hi) {
    // Narrows the stretch t0..t1 of the segment that lies between each pair of faces; once it is
    // empty the box is missed. From x = 0 to 10, a box from 4 to 6 leaves 0.4 to 0.6.
    const glm::vec3 d = b - a;
    float t0 = 0, t1 = 1;
    for (int i = 0; i < 3; ++i) {
        // A segment parallel to these faces would divide by almost zero. It lies between them all
        // the way or not at all.
        if (std::abs(d[i]) < 1e-6f) {
            if (a[i] < lo[i] || a[i] > hi[i]) return false;
            continue;
        }
        float ta = (lo[i] - a[i]) / d[i], tb = (hi[i] - a[i]) / d[i];
        if (ta > tb) std::swap(ta, tb);
        t0 = std::max(t0, ta);
        t1 = std::min(t1, tb);
        if (t0 > t1) return false;
    }
    // A box first touched at b itself does not count; one that holds a does, with t0 = 0.
    return t0 < 1;
}

bool starts_with(const std::string& s, const char* prefix) {
    // Searching backwards from position 0 can match only at the start, so the rest of the string
    // is not scanned.
    return s.rfind(prefix, 0) == 0;
}

}  // namespace

// Alpha is a share, not a light level, and passes unchanged.
glm::vec4 linear_from_srgb(glm::vec4 c) {
    return {srgb_to_linear(c.r), srgb_to_linear(c.g), srgb_to_linear(c.b), c.a};
}

SceneRenderer::SceneRenderer(std::filesystem::path content_dir, LogFn log)
    : content_dir_(std::move(content_dir)), log_(std::move(log)) {
    // Keeps the first failure and skips the builds after it. submit and object_ids draw nothing
    // while error_ is set.
    error_ = lit_.build("lit.vert", "lit.frag");
    // The same shaders with MAY_FADE defined, kept apart so that only batches with a fading
    // instance use this variant.
    if (error_.empty()) error_ = lit_fading_.build("lit.vert", "lit.frag", "#define MAY_FADE\n");
    if (error_.empty()) error_ = depth_.build("depth.vert", "depth.frag");
    if (error_.empty()) error_ = sky_.build("sky.vert", "sky.frag");
    if (error_.empty()) error_ = id_program_.build("id.vert", "id.frag");
    // The sky triangle has no vertex buffer, but a core profile still wants a vertex array bound
    // to draw it.
    glGenVertexArrays(1, &sky_vao_);
    const uint8_t white[4] = {255, 255, 255, 255};
    // add puts this in place of an absent base or detail texture, so that every batch has both to
    // bind.
    white_ = Canvas::make_texture(white, 1, 1, false);
    box_ = std::make_unique<GpuMesh>(unit_box());
    cylinder_ = std::make_unique<GpuMesh>(unit_cylinder());
    square_ = std::make_unique<GpuMesh>(unit_square());
    disc_ = std::make_unique<GpuMesh>(unit_disc());
    ring_ = std::make_unique<GpuMesh>(unit_ring(0.42f));
    ring_piece_ = std::make_unique<GpuMesh>(unit_ring_piece(kRingInner, kRingPieces));
}

// Frees GL names, so the context must still be current.
SceneRenderer::~SceneRenderer() {
    for (auto& [file, m] : models_)
        if (!m->images.empty())
            glDeleteTextures(static_cast<GLsizei>(m->images.size()), m->images.data());
    // A texture that failed to load is kept in the map as 0.
    for (auto& [file, t] : textures_)
        if (t) glDeleteTextures(1, &t);
    if (shadow_tex_) glDeleteTextures(1, &shadow_tex_);
    if (shadow_fbo_) glDeleteFramebuffers(1, &shadow_fbo_);
    glDeleteTextures(1, &white_);
    glDeleteVertexArrays(1, &sky_vao_);
}

size_t SceneRenderer::loaded_bytes() const {
    size_t total = 0;
    for (const auto& [file, m] : models_) {
        if (!m->model) continue;
        total += m->gpu_bytes;
        // The smaller levels add 1/4 + 1/16 + ..., a third in all: 1024 x 1024 pixels take
        // 4,194,304 bytes and 5,592,405 with mips.
        for (const auto& image : m->model->images) total += image.rgba.size() * 4 / 3;  // mips
    }
    total += texture_bytes_;
    return total;
}

namespace {

GLuint upload_srgb(const uint8_t* rgba, int w, int h) {
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    // The rows have no padding. An alignment of 8 left by other code would take a row of 3 pixels,
    // 12 bytes, for 16.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // With an sRGB format the sampler hands linear values to the shader.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_SRGB8_ALPHA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    // Built from the level just uploaded; the minifying filter below needs the whole chain.
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    return t;
}

}  // namespace

// Loads a file on first use and keeps the result, failures included, so that a missing file is not
// tried again every frame. Returns null for a failed model, and gather then draws the object's
// shapes instead.
SceneRenderer::LoadedModel* SceneRenderer::model(const std::string& file, const engine::Object& o) {
    auto it = models_.find(file);
    if (it == models_.end()) {
        auto m = std::make_unique<LoadedModel>();
        ModelLoad load = load_model(content_dir_, file);
        m->model = load.model;
        m->error = load.error;
        if (m->model) {
            const Model& model = *m->model;
            // Same order as model.images, so a part's image number serves for both lists.
            for (const auto& image : model.images)
                m->images.push_back(upload_srgb(image.rgba.data(), image.width, image.height));
            build_parts(*m);
        }
        it = models_.emplace(file, std::move(m)).first;
    }
    LoadedModel* m = it->second.get();
    if (!m->model) {
        const std::string key = file + "|" + o.path();
        // Once for each pair of file and object: three objects naming one missing file give three
        // lines, not three every frame.
        if (reported_.insert(key).second && log_)
            log_("Render: " + o.path() + ": MeshRenderer field model: " + m->error);
        return nullptr;
    }
    return m;
}

// Returns 0 when there is no file or it could not be loaded; gather then uses the texture's
// colour. Textures are kept by file name, so two that name one file share a GL texture, and a
// failure, stored as 0, is logged once.
GLuint SceneRenderer::texture(const engine::Texture* t) {
    if (!t || t->file.empty()) return 0;
    auto it = textures_.find(t->file);
    if (it != textures_.end()) return it->second;
    ImageFile image = load_image(content_dir_, t->file);
    GLuint id = 0;
    if (image.error.empty()) {
        id = upload_srgb(image.rgba.data(), image.width, image.height);
        texture_bytes_ += image.rgba.size();
    } else if (log_) {
        log_("Render: texture " + t->name + ": " + image.error);
    }
    textures_.emplace(t->file, id);
    return id;
}

// The way into the batches for every instance. It notes large solids for the camera, drops what is
// out of view, grows the object's box for fade_what_hides and files the instance. The mesh's
// address is part of the batch's key, so the mesh must live as long as the batches.
void SceneRenderer::add(GpuMesh* mesh, GLuint base, GLuint detail, int pass, const Instance& i) {
    glm::vec3 lo, hi;
    world_bounds(*mesh, i.model, lo, hi);
    const float height = hi.y - lo.y;
    // Taken before `pass` may change below. Blended parts and light columns are never solid,
    // whatever their height.
    const bool solid = pass <= 1 && height >= kFlatHeight;
    // Buildings near the eye, seen or not: the chase camera must not back into one behind it.
    if (solid && !in_subject_ && height >= kOccluderHeight &&
        std::max(hi.x - lo.x, hi.z - lo.z) >= kBuildingLength &&
        glm::distance(glm::clamp(eye_, lo, hi), eye_) <= kOccluderReach)
        next_occluders_.push_back({lo, hi});
    bool in_sun = false;
    // A light column leads the player from anywhere in the city: no draw distance for it.
    if (!visible(lo, hi, in_sun, pass == 3)) return;
    // Road surfaces, sidewalks and markings cast no shadow worth a draw.
    if (pass == 0 && height < kFlatHeight) pass = 1;
    if (current_id_ >= 1) {
        // Numbers start at 1, so number n has entry n - 1. The resize must come before the
        // reference is taken, as it can move the entries.
        if (sight_.size() < current_id_) sight_.resize(current_id_);
        Sight& sight = sight_[current_id_ - 1];
        sight.subject = in_subject_;
        if (solid) {
            // An object's parts share one box, which grows to hold each solid part.
            // fade_what_hides reads lo above hi as no box.
            sight.lo = glm::min(sight.lo, lo);
            sight.hi = glm::max(sight.hi, hi);
        }
    }
    // Made on first use and kept; gather empties a batch but leaves its entry for the next frame.
    Batch& b = batches_[BatchKey{mesh, base ? base : white_, detail ? detail : white_, pass}];
    // Lets draw_shadows skip a batch with nothing inside the shadow map.
    if (pass == 0 && in_sun) ++b.in_sun;
    b.instances.push_back(i);
    // Runs parallel to `instances`: fade_what_hides and object_ids find the number of instance i
    // at ids[i].
    b.ids.push_back(current_id_);
    ++instance_count_;
}

// Flattens the filled batches into plain numbers: 5 per batch, and 16 + 4 + 4 + 1 = 25 floats per
// instance. The mesh goes in as its address, so lists compare only within one run.
void SceneRenderer::list_values(DrawListValues& out) const {
    out.batches.clear();
    out.instances.clear();
    for (const auto& [key, b] : batches_) {
        if (b.instances.empty()) continue;
        out.batches.insert(out.batches.end(),
                           {reinterpret_cast<uintptr_t>(key.mesh), key.base, key.detail,
                            static_cast<uint64_t>(key.pass), b.instances.size()});
        for (const Instance& i : b.instances) {
            for (int c = 0; c < 4; ++c)
                for (int r = 0; r < 4; ++r) out.instances.push_back(i.model[c][r]);
            for (int c = 0; c < 4; ++c) out.instances.push_back(i.color[c]);
            for (int c = 0; c < 4; ++c) out.instances.push_back(i.emissive[c]);
            out.instances.push_back(i.fade);
        }
    }
}

// Sets `in_sun` in every case, then tells whether the box is near enough and touches the view.
// `any_distance` waives the distance but not the view's planes.
bool SceneRenderer::visible(glm::vec3 lo, glm::vec3 hi, bool& in_sun, bool any_distance) {
    // Whether the box reaches into the shadow map's square, seen from the sun.
    glm::vec2 slo(2), shi(-2);
    // The bits of c choose the corner: 5, binary 101, is hi.x, lo.y, hi.z.
    for (int c = 0; c < 8; ++c) {
        const glm::vec3 corner{c & 1 ? hi.x : lo.x, c & 2 ? hi.y : lo.y, c & 4 ? hi.z : lo.z};
        // The light's projection is orthographic, so there is no division by w. The starting
        // values 2 and -2 lie outside the map: a box wholly at 5 leaves slo at 2 and still fails
        // the test.
        const glm::vec2 p(light_ * glm::vec4(corner, 1));
        slo = glm::min(slo, p);
        shi = glm::max(shi, p);
    }
    in_sun = shi.x >= -1 && slo.x <= 1 && shi.y >= -1 && slo.y <= 1;
    // The nearest point of the box within the draw distance.
    const glm::vec3 nearest = glm::clamp(eye_, lo, hi);
    if (!any_distance && glm::distance(nearest, eye_) > draw_distance_) return false;
    for (const glm::vec4& p : planes_) {
        const glm::vec3 n(p);
        // The corner farthest along the plane's inward normal; if even that is outside, the whole
        // box is. Some boxes just off a corner of the view still pass, which costs a draw and
        // hides nothing. Only the sign matters, so the planes need no normalizing.
        const glm::vec3 far_corner{n.x >= 0 ? hi.x : lo.x, n.y >= 0 ? hi.y : lo.y,
                                   n.z >= 0 ? hi.z : lo.z};
        if (glm::dot(n, far_corner) + p.w < 0) return false;
    }
    return true;
}

// Runs once the walk is over, because the subject may come after the solids that hide it. It joins
// the subject's boxes, tests each other object's box against lines from the eye, eases each fade
// and writes the values into the solid instances.
void SceneRenderer::fade_what_hides(float dt) {
    sight_.resize(id_infos_.size());
    glm::vec3 lo(1e30f), hi(-1e30f);
    for (const Sight& s : sight_)
        if (s.subject && s.lo.x <= s.hi.x) {
            lo = glm::min(lo, s.lo);
            hi = glm::max(hi, s.hi);
        }
    // False when the subject put no solid on screen; every target is then 0 and fades under way
    // run out.
    const bool seen = lo.x <= hi.x;
    // The points of the subject that must stay in sight: its middle and the corners of its
    // box drawn in to 70 %, so that a solid hiding only a bumper's edge is left alone.
    std::array<glm::vec3, 9> ends{};
    // 0.35 of the full size each way is 70 % in all: for a car 2 m wide the points lie 0.7 m to
    // either side of its middle.
    const glm::vec3 centre = (lo + hi) * 0.5f, half = (hi - lo) * 0.35f;
    ends[0] = centre;
    for (int c = 0; c < 8; ++c)
        ends[static_cast<size_t>(c) + 1] =
            centre + half * glm::vec3(c & 1 ? 1 : -1, c & 2 ? 1 : -1, c & 4 ? 1 : -1);
    auto hides = [&](const Sight& s) {
        // Nothing lower than the subject's middle hides enough of it to matter (and the
        // ground under it never does).
        if (s.lo.x > s.hi.x || s.hi.y < centre.y) return false;
        // One blocked line out of the nine is enough.
        for (const glm::vec3& end : ends)
            if (segment_enters(eye_, end, s.lo, s.hi)) return true;
        return false;
    };
    // A still picture (no time passing) shows every fade settled.
    const float k = dt > 0 ? 1 - std::exp(-dt / kFadeTime) : 1.0f;
    bool any = false;
    for (size_t n = 0; n < sight_.size(); ++n) {
        Sight& s = sight_[n];
        const engine::Object* o = id_infos_[n].object;
        // The subject itself and light columns never fade.
        if (!o || s.subject || id_infos_[n].beacon) continue;
        const float target = seen && hides(s) ? kFadedAway : 0.0f;
        auto it = fades_.find(o);
        if (it == fades_.end()) {
            // Only solids that hide the subject or are still fading back have an entry.
            if (target == 0) continue;
            it = fades_.emplace(o, Fade{}).first;
        }
        Fade& f = it->second;
        // Covers the same share of the way for the same time, whatever the frame rate. At 0.016 s,
        // k is 1 - exp(-0.2) = 0.18, so a fade from 0 towards 0.75 reaches 0.136 in its first
        // frame.
        f.value += (target - f.value) * k;
        f.frame = frame_;
        // The approach alone would never quite reach 0, and the batch would keep the fading
        // program.
        if (target == 0 && f.value < 0.02f) {
            fades_.erase(it);  // solid again
            continue;
        }
        s.fade = f.value;
        any = true;
    }
    // Solids not drawn this frame start solid when they are drawn again.
    std::erase_if(fades_, [this](const auto& e) { return e.second.frame != frame_; });
    if (!any) return;
    // Copies each object's fade to all its solid instances by number, so its parts fade together.
    // Blended parts and columns are left out.
    for (auto& [key, b] : batches_) {
        if (key.pass > 1) continue;
        for (size_t i = 0; i < b.instances.size(); ++i) {
            b.instances[i].fade = sight_[b.ids[i] - 1].fade;
            b.faded = b.faded || b.instances[i].fade > 0;
        }
    }
}

// Adds the still parts under the object's matrix, then the wheels and brake lights under matrices
// of their own. `zone` is 0 for an ordinary object, 1 for a lit beacon and 2 for a dimmed one.
// current_id_ must be the object's own number on entry, and is again on return.
void SceneRenderer::gather_model(const engine::Object& o, LoadedModel& m, const glm::mat4& root,
                                 glm::vec4 factor, bool replace_base, GLuint base, GLuint detail,
                                 bool casts, int zone, float dt) {
    const uint32_t own_id = current_id_;
    uint32_t beacon_id = 0;
    const Model& model = *m.model;
    std::optional<VehiclePose> pose;
    if (vehicles_) pose = vehicles_(o);
    float spin = 0;
    if (pose) {
        // By game time: a paused game's wheels stand still.
        const float game_dt = engine::has_runtime() ? dt * engine::game_clock().time_scale() : dt;
        auto& s = spins_[&o];
        // Distance over radius is the angle: 10 m/s on a 0.35 m wheel for 1/60 s turns it 0.476
        // radians. Taking the remainder of a full turn keeps the number small, so it stays precise
        // on long drives.
        s.angle = std::fmod(s.angle + pose->speed / m.wheel_radius * game_dt, 6.2831853f);
        // gather forgets the angles of vehicles without this frame's stamp.
        s.frame = frame_;
        spin = s.angle;
    }
    auto place = [&](GpuMesh* mesh, int image, bool blend, const glm::mat4& matrix, glm::vec3 glow,
                     bool cast) {
        Instance i;
        i.model = matrix;
        i.color = factor;
        // The fourth value is 1 when the object's material replaces the model's own colour.
        i.emissive = glm::vec4(glow, replace_base ? 1.0f : 0.0f);
        const GLuint tex = replace_base ? base
                           : image >= 0 ? m.images[static_cast<size_t>(image)]
                                        : 0;
        // A translucent factor blends even the parts whose own material is solid.
        const bool blended = blend || factor.a < 0.99f;
        if (zone == 2 && blended) return;  // a dimmed zone: no column
        if (zone == 1 && blended) {
            // A zone's light column: seen through what stands in front, as the zone's own
            // drawn column is.
            if (!beacon_id) {
                // The column has a number apart from the body's, marked as a beacon, so it is kept
                // out of fading and can be told apart in the id picture. It is made at the first
                // translucent part and shared by the rest.
                id_infos_.push_back({&o, id_infos_[own_id - 1].model, true});
                beacon_id = static_cast<uint32_t>(id_infos_.size());
            }
            current_id_ = beacon_id;
            add(mesh, tex, detail, 3, i);
            // Back to the body's number for the parts that follow.
            current_id_ = own_id;
            return;
        }
        add(mesh, tex, detail, blended ? 2 : (casts && cast ? 0 : 1), i);
    };
    // Everything that does not move in the model: one draw per texture.
    for (const LoadedModel::Part& part : m.still)
        place(part.mesh.get(), part.image, part.blend, root, {}, true);
    // The node matrices below serve moving parts only; still parts have theirs in their vertices.
    if (m.moving.empty()) return;
    // Wheels and brake lights, node by node.
    node_matrices_.resize(model.nodes.size());
    // Parents come first, so one pass is enough. A parent's matrix already holds its steering and
    // roll, which carries a hub or tyre below a wheel along with it.
    for (size_t n = 0; n < model.nodes.size(); ++n) {
        const ModelNode& node = model.nodes[n];
        glm::mat4 local = node.local;
        if (pose && m.wheel[n]) {
            // Steered first and rolled second, so the axle the wheel rolls about turns with the
            // steering. Both turns are about the node's own origin.
            if (m.wheel[n] == 1)
                local = glm::rotate(local, std::clamp(pose->steer, -1.0f, 1.0f) * kMostSteer,
                                    glm::vec3(0, 1, 0));
            local = glm::rotate(local, spin, glm::vec3(1, 0, 0));
        }
        node_matrices_[n] =
            (node.parent >= 0 ? node_matrices_[static_cast<size_t>(node.parent)] : root) * local;
    }
    for (const LoadedModel::NodePart& part : m.moving) {
        // The glow needs a brake light node, a vehicle pose and the brake pressed; without a pose
        // the lights stay dark.
        const glm::vec3 glow = m.glow[part.node] == 2 && pose && pose->braking
                                   ? glm::vec3(1.6f, 0.1f, 0.05f)
                                   : glm::vec3(0);
        // Under the body, their shadows would not show: they cast none.
        place(part.mesh.get(), part.image, part.blend, node_matrices_[part.node], glow, false);
    }
}

// Runs once per loaded model. Still primitives are moved into model space and merged, one mesh for
// each image and blend setting. Primitives that move stay in their node's space, so gather_model
// can place them anew each frame.
void SceneRenderer::build_parts(LoadedModel& m) {
    const Model& model = *m.model;
    const size_t nodes = model.nodes.size();
    m.wheel.assign(nodes, 0);
    m.glow.assign(nodes, 0);
    std::vector<bool> moving(nodes, false);
    std::vector<glm::mat4> matrix(nodes);
    for (size_t n = 0; n < nodes; ++n) {
        const ModelNode& node = model.nodes[n];
        // Wheels are found by the start of their name, so "Wheel_FL" is a front wheel; the two
        // lights need the exact name.
        if (starts_with(node.name, "Wheel_F")) m.wheel[n] = 1;
        if (starts_with(node.name, "Wheel_R")) m.wheel[n] = 2;
        if (node.name == "Headlights") m.glow[n] = 1;
        if (node.name == "BrakeLights") m.glow[n] = 2;
        // Parents come first, so a light's or wheel's parts take its role.
        moving[n] = m.wheel[n] || m.glow[n] == 2;
        if (node.parent >= 0) {
            const auto parent = static_cast<size_t>(node.parent);
            if (!m.glow[n]) m.glow[n] = m.glow[parent];
            // Children of a wheel move, but m.wheel is not passed down to them: they already turn
            // through their parent's matrix and would spin twice.
            moving[n] = moving[n] || moving[parent];
            matrix[n] = matrix[parent] * node.local;
        } else {
            matrix[n] = node.local;
        }
    }
    // The material's colour and glow go into the vertices (a headlight glows its colour).
    auto baked = [&](const ModelPrimitive& p, size_t n, const glm::mat4& to, int& image,
                     bool& blend) {
        // Stays the default white when the primitive has no material.
        ModelMaterial mat;
        if (p.material >= 0) mat = model.materials[static_cast<size_t>(p.material)];
        image = mat.image;
        blend = mat.blend || mat.base_color.a < 0.99f;
        glm::vec3 glow = mat.emissive;
        // A headlight glows at 1.2 times its base colour at least, channel by channel, even if its
        // material emits nothing.
        if (m.glow[n] == 1) glow = glm::max(glow, glm::vec3(mat.base_color) * 1.2f);
        // Keeps normals square to the surface when a node is stretched unevenly; the plain matrix
        // would tilt them.
        const glm::mat3 normals = glm::transpose(glm::inverse(glm::mat3(to)));
        std::vector<GpuVertex> out;
        out.reserve(p.vertices.size());
        for (const ModelVertex& v : p.vertices)
            out.push_back({glm::vec3(to * glm::vec4(v.position, 1)),
                           glm::normalize(normals * v.normal), v.uv, mat.base_color, glow});
        return out;
    };
    struct Group {
        std::vector<GpuVertex> vertices;
        std::vector<uint32_t> indices;
    };
    // A draw has one base texture and one pass, so these two things decide what can be merged.
    std::map<std::pair<int, bool>, Group> still;
    std::map<std::string, std::shared_ptr<GpuMesh>> same;  // moving parts by their bytes
    for (size_t n = 0; n < nodes; ++n) {
        const ModelNode& node = model.nodes[n];
        if (node.mesh < 0) continue;
        for (const ModelPrimitive& p : model.meshes[static_cast<size_t>(node.mesh)]) {
            int image = -1;
            bool blend = false;
            if (moving[n]) {
                std::vector<GpuVertex> v = baked(p, n, glm::mat4(1.0f), image, blend);
                // The four wheels are usually one wheel four times: one mesh, one batch.
                std::string key(reinterpret_cast<const char*>(v.data()),
                                v.size() * sizeof(GpuVertex));
                // The indices, image and blending belong to the key too, so equal vertices with
                // another texture get a mesh of their own.
                key.append(reinterpret_cast<const char*>(p.indices.data()), p.indices.size() * 4);
                key += std::to_string(image) + (blend ? "b" : "o");
                // Empty for a new key. The mesh's bytes are counted only when it is made, however
                // many nodes share it.
                std::shared_ptr<GpuMesh>& mesh = same[key];
                if (!mesh) {
                    mesh = std::make_shared<GpuMesh>(v, p.indices);
                    m.gpu_bytes += mesh->bytes();
                }
                // Half the mesh's height: 0.7 m gives 0.35. The lower limit keeps gather_model
                // from dividing by zero.
                if (m.wheel[n]) m.wheel_radius = std::max(0.05f, (mesh->hi.y - mesh->lo.y) / 2);
                m.moving.push_back({mesh, image, blend, n});
                continue;
            }
            std::vector<GpuVertex> v = baked(p, n, matrix[n], image, blend);
            Group& g = still[{image, blend}];
            // A primitive's indices start at 0, so they are moved past the vertices already in the
            // group: after 24 vertices, index 5 becomes 29.
            const auto first = static_cast<uint32_t>(g.vertices.size());
            g.vertices.insert(g.vertices.end(), v.begin(), v.end());
            for (uint32_t i : p.indices) g.indices.push_back(first + i);
        }
    }
    for (auto& [key, g] : still)
        m.still.push_back(
            {std::make_unique<GpuMesh>(g.vertices, g.indices), key.first, key.second});
    for (const auto& part : m.still) m.gpu_bytes += part.mesh->bytes();
}

// Sends a shape to one of three forms: a zone, flat ground, or an upright box or cylinder. The
// sprite's colour is multiplied in while both are sRGB, before the change to linear, and a shape
// with no alpha left is not drawn.
void SceneRenderer::gather_shape(const engine::Object& o, const engine::Shape& s) {
    glm::vec4 c = rgba(s.color);
    if (s.sprite) c = times(c, s.sprite->color);
    if (c.a <= 0) return;
    const glm::vec4 linear = linear_from_srgb(c);
    const glm::mat4 root = object_matrix(o.transform());
    const glm::vec3 size{s.size.x, 1, s.size.y};
    const bool round = s.kind == engine::ShapeKind::Circle;
    Instance i;
    i.color = linear;
    i.emissive = glm::vec4(0);
    // A beacon, or a sprite with an icon, makes the shape a zone.
    if (const engine::Beacon* beacon = beacon_of(o);
        beacon || (s.sprite && !s.sprite->icon.empty())) {
        gather_zone(o, s, c, beacon);
        return;
    }
    const bool flat = s.layer <= 0 || s.height <= 0.01f;
    if (flat) {
        // Ground and roads: flat, nested ones a little above their parents.
        const float lift = 0.01f * static_cast<float>(depth_of(o));
        // Two surfaces at one height would flicker through each other. An object two levels below
        // its root lies 0.02 higher, in its own scale.
        i.model = glm::translate(root, {0, lift, 0}) * glm::scale(glm::mat4(1.0f), size);
        add(round ? disc_.get() : square_.get(), 0, 0, c.a < 0.99f ? 2 : 1, i);
        return;
    }
    i.model = root * glm::scale(glm::mat4(1.0f), {s.size.x, s.height, s.size.y});
    // Asks for a shadow; add moves it to pass 1 if it turns out lower than 0.4 m, as a kerb does.
    add(round ? cylinder_.get() : box_.get(), 0, 0, c.a < 0.99f ? 2 : 0, i);
}

// `c` comes in as sRGB, with the sprite's colour in it. `beacon` may be null: the zone then gets a
// pad and a bright ring, but no column or badge.
void SceneRenderer::gather_zone(const engine::Object& o, const engine::Shape& s, glm::vec4 c,
                                const engine::Beacon* beacon) {
    // A zone: its area a translucent pad and a ring round it. The one the level wants now (a
    // lit beacon) glows: a bright ring and a light column above the roofs that shows through
    // what stands in front (drawn last, unlit), its icon on the column; the others are drawn
    // dimmed, greyed and without either. While the player's vehicle stands inside, the
    // column's foot rises over the car and the ring fills clockwise with the parking time from
    // its far side, the seconds left over the car.
    const bool dimmed = beacon && !beacon->lit;
    if (safe_zone_colours_) c = safe_zone_colour(c);
    // Stays in sRGB, for the badges; `glow` is its linear copy for the meshes.
    glm::vec4 own = beacon ? rgba(beacon->color) : c;
    if (safe_zone_colours_) own = safe_zone_colour(own);
    glm::vec4 glow = linear_from_srgb(own);
    // 55 % of the way to a dark grey: a full channel drops to 0.45 + 0.55 * 0.18 = 0.549.
    if (dimmed) glow = glm::vec4(glm::mix(glm::vec3(glow), glm::vec3(0.18f), 0.55f), 1);
    const glm::vec4 linear = linear_from_srgb(c);
    const glm::mat4 root = object_matrix(o.transform());
    const bool round = s.kind == engine::ShapeKind::Circle;
    // Clears the small lifts of the ground below, with one more step per layer. The ring goes 0.01
    // above the pad.
    const float lift = 0.06f + 0.01f * static_cast<float>(s.layer);
    // The ring goes by the longer side: a 4 x 6 zone has one 6.9 across.
    const float across = std::max(s.size.x, s.size.y) * 1.15f;

    Instance pad;
    pad.model = glm::translate(root, {0, lift, 0}) *
                glm::scale(glm::mat4(1.0f), glm::vec3(s.size.x, 1, s.size.y));
    // At most 0.55 opaque, so the ground shows through; a dimmed pad has at most 0.55 * 0.45 =
    // 0.25.
    pad.color = {linear.r, linear.g, linear.b, std::min(c.a, 0.55f) * (dimmed ? 0.45f : 1.0f)};
    pad.emissive = glm::vec4(0);
    add(round ? disc_.get() : square_.get(), 0, 0, 2, pad);

    const glm::mat4 ring_at = glm::translate(root, {0, lift + 0.01f, 0}) *
                              glm::scale(glm::mat4(1.0f), glm::vec3(across, 1, across));
    // A fill that is not yet back to 0 keeps the ring in pieces even with no vehicle inside.
    const bool parking = beacon && (beacon->occupied || beacon->fill > 0);
    if (!parking) {
        Instance ring;
        ring.model = ring_at;
        ring.color = {glow.r, glow.g, glow.b, 1};
        ring.emissive = dimmed ? glm::vec4(0) : glm::vec4(glm::vec3(glow) * 0.6f, 0);
        add(ring_.get(), 0, 0, 1, ring);
    } else {
        // The parking ring, in pieces, each its own number in the id pass so that a picture
        // tells how much of it shows filled. It starts at the point farthest from the eye.
        const glm::vec3 centre = glm::vec3(ring_at[3]) + glm::vec3(0, 0.005f, 0);
        // The length of the first column is the ring's size with the object's scale in it. The
        // pieces leave out the object's rotation, because `start` is an angle in the world.
        const float world_across = glm::length(glm::vec3(ring_at[0]));
        const glm::vec2 away(centre.x - eye_.x, centre.z - eye_.z);
        // The angle from +z towards +x. With the eye straight above there is no farthest point,
        // and the ring starts at +z.
        const float start = glm::length(away) > 1e-3f ? std::atan2(away.x, away.y) : 0;
        // Only whole pieces light up: a fill of 0.49 is 19.6 pieces and shows 19. The tiny
        // addition saves a piece that rounding left just short of whole.
        const int filled = static_cast<int>(
            std::floor(std::clamp(beacon->fill, 0.0f, 1.0f) * kRingPieces + 1e-4f));
        const float step = 2 * std::numbers::pi_v<float> / kRingPieces;
        const uint32_t own_id = current_id_;
        for (int k = 0; k < kRingPieces; ++k) {
            const bool full = k < filled;
            Instance piece;
            // Turned about +y, a piece moves clockwise round (compass degrees grow).
            piece.model = glm::translate(glm::mat4(1.0f), centre) *
                          glm::rotate(glm::mat4(1.0f), start + step * static_cast<float>(k),
                                      glm::vec3(0, 1, 0)) *
                          glm::scale(glm::mat4(1.0f), glm::vec3(world_across, 1, world_across));
            piece.color = full ? glm::vec4(glm::mix(glm::vec3(glow), glm::vec3(1), 0.55f), 1)
                               : glm::vec4(0.05f, 0.06f, 0.08f, 1);
            piece.emissive = full ? glm::vec4(glm::vec3(glow) * 0.8f, 0) : glm::vec4(0);
            // 1 marks a filled piece, 2 an empty one.
            id_infos_.push_back({&o, {}, false, full ? 1 : 2});
            current_id_ = static_cast<uint32_t>(id_infos_.size());
            add(ring_piece_.get(), 0, 0, 1, piece);
        }
        // The number goes back to the zone's own after the pieces.
        current_id_ = own_id;
    }

    const glm::vec3 at = o.transform().position();
    if (beacon && beacon->lit) {
        // A fifth of the shorter side, within 0.6 and 3: a 5 x 8 zone has a column of radius 1.
        const float radius = std::clamp(std::min(s.size.x, s.size.y) * 0.2f, 0.6f, 3.0f);
        // The height below shrinks by as much as the foot rises, so the top stays at 60 m.
        const float foot = beacon->occupied ? kOccupiedColumnFoot : 0;
        Instance beam;
        beam.model = glm::translate(glm::mat4(1.0f), at + glm::vec3(0, foot, 0)) *
                     glm::scale(glm::mat4(1.0f), {radius, kBeaconHeight - foot, radius});
        beam.color = {glow.r, glow.g, glow.b, beacon->occupied ? kOccupiedColumnAlpha : 0.35f};
        beam.emissive = glm::vec4(glm::vec3(glow), 0);
        id_infos_.push_back({&o, {}, true});
        current_id_ = static_cast<uint32_t>(id_infos_.size());
        add(cylinder_.get(), 0, 0, 3, beam);
        // An occupied zone drops its icon; the seconds take its place below.
        if (!beacon->occupied && !beacon->icon.empty())
            badges_.push_back({at + glm::vec3(0, kBeaconIconHeight, 0), at, own, beacon->icon});
    }
    if (beacon && beacon->occupied && beacon->seconds_left > 0)
        badges_.push_back({at + glm::vec3(0, kCountBadgeHeight, 0), at, own,
                           seconds_text(beacon->seconds_left), true});
}

// Empties last frame's lists, sets what add and visible read, walks the objects and then settles
// the fades. The view has to be set up before the walk, because culling happens as each instance
// is added.
void SceneRenderer::gather(const engine::World& world, const View& view,
                           const RenderSettings& settings, float dt) {
    ++frame_;
    for (auto& [key, b] : batches_) {
        // Clearing keeps the vectors' memory, so a steady scene hardly allocates.
        b.instances.clear();
        b.ids.clear();
        b.in_sun = 0;
        b.faded = false;
    }
    id_infos_.clear();
    badges_.clear();
    sight_.clear();
    instance_count_ = 0;
    next_occluders_.clear();
    // Taken and reset, so a subject counts for one gather and has to be named again before the
    // next. The pointer is only compared, never followed.
    const engine::Object* subject = subject_;
    subject_ = nullptr;
    eye_ = view.eye;
    draw_distance_ = settings.draw_distance;
    safe_zone_colours_ = settings.safe_zone_colours;
    light_ = light_projection(view);
    // The six planes of the view, each (normal, distance) with the inside positive.
    const glm::mat4 m = glm::transpose(view.view_projection());
    planes_ = {m[3] + m[0], m[3] - m[0], m[3] + m[1], m[3] - m[1], m[3] + m[2], m[3] - m[2]};

    world.for_each_object([&](engine::Object& o) {
        if (!o.active_in_hierarchy() || o.destroy_pending()) return;
        bool drawn = false;
        in_subject_ = false;
        // Everything below the subject belongs to it, at any depth.
        for (const engine::Object* p = &o; p && subject && !in_subject_; p = p->parent())
            in_subject_ = p == subject;
        auto* mr = o.get_component<engine::MeshRenderer>();
        // Every active object gets an entry, drawn or not. Its number is the entry's index plus
        // one, which leaves 0 for "nothing here".
        id_infos_.push_back({&o, {}, false});
        current_id_ = static_cast<uint32_t>(id_infos_.size());
        if (mr && mr->enabled() && !mr->model.empty()) {
            if (LoadedModel* lm = model(mr->model, o)) {
                // Colours are made linear before they are multiplied together, as the shading is
                // linear.
                glm::vec4 factor = linear_from_srgb(rgba(mr->color));
                bool replace = false;
                GLuint base = 0, detail = 0;
                if (const engine::Material* mat = mr->material.get()) {
                    // The material's texture, or else its colour, stands for the model's own.
                    replace = true;
                    factor *= linear_from_srgb(rgba(mat->color));
                    if (auto main = mat->main_texture) {
                        base = texture(main.get());
                        // The texture's colour counts only when there is no picture to show; with
                        // one, it is left out.
                        if (!base) factor *= linear_from_srgb(rgba(main->color));
                    }
                    if (auto d = mat->texture("_DetailAlbedoMap")) {
                        detail = texture(d.get());
                        if (!detail) factor *= linear_from_srgb(rgba(d->color));
                    }
                }
                // Must come before gather_model, which may append a column's entry and copies this
                // name into it.
                id_infos_.back().model = mr->model;
                // A zone drawn as a model: its translucent parts are the column, drawn as a
                // beacon's while it is lit and left out while it is dimmed.
                const engine::Beacon* beacon = beacon_of(o);
                const int zone = !beacon ? 0 : beacon->lit ? 1 : 2;
                gather_model(o, *lm, object_matrix(o.transform()), factor, replace, base, detail,
                             mr->cast_shadows, zone, dt);
                if (zone == 1 && !beacon->icon.empty())
                    badges_.push_back(
                        {o.transform().position() + glm::vec3(0, kModelBeaconIconHeight, 0),
                         o.transform().position(), rgba(beacon->color), beacon->icon});
                drawn = true;
            }
        }
        // A drawn model stands for the whole object. With no model, or one that failed to load,
        // its shapes are drawn.
        if (drawn) return;
        for (const auto& c : o.components())
            if (auto* s = dynamic_cast<const engine::Shape*>(c.get());
                s && s->enabled() && !s->destroyed())
                gather_shape(o, *s);
    });
    in_subject_ = false;
    // pull_in reads these until the next gather, while the next walk fills the other list.
    occluders_.swap(next_occluders_);
    fade_what_hides(dt);
    // Wheels of vehicles that were not drawn this frame start again from rest.
    std::erase_if(spins_, [this](const auto& e) { return e.second.frame != frame_; });
}

// Looks at a point on the ground ahead of the eye from 200 m towards the sun. gather, draw_shadows
// and submit each work it out from the view, so they must get the same view for culling, map and
// lookup to agree.
glm::mat4 SceneRenderer::light_projection(const View& view) const {
    glm::vec3 flat{view.forward.x, 0, view.forward.z};
    // A view straight down has no heading, and normalizing it would divide by zero.
    if (glm::length(flat) < 1e-3f) flat = {0, 0, 1};
    glm::vec3 focus = view.eye + glm::normalize(flat) * (kShadowReach * 0.5f);
    focus.y = 0;
    const glm::mat4 look = glm::lookAt(focus + kSunDirection * 200.0f, focus, glm::vec3(0, 1, 0));
    return glm::ortho(-kShadowReach, kShadowReach, -kShadowReach, kShadowReach, 1.0f, 400.0f) *
           look;
}

void SceneRenderer::draw_shadows(const View& view, const RenderSettings& settings) {
    if (settings.shadow_size <= 0) return;
    GLint target = 0;  // the frame's own framebuffer, bound again at the end
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &target);
    if (shadow_size_ != settings.shadow_size) {
        if (!shadow_tex_) glGenTextures(1, &shadow_tex_);
        glBindTexture(GL_TEXTURE_2D, shadow_tex_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, settings.shadow_size,
                     settings.shadow_size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // Makes a lookup return the result of the depth comparison rather than the depth, as a
        // sampler2DShadow needs.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        if (!shadow_fbo_) glGenFramebuffers(1, &shadow_fbo_);
        glBindFramebuffer(GL_FRAMEBUFFER, shadow_fbo_);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadow_tex_, 0);
        const GLenum none = GL_NONE;
        // There is no colour attachment, so drawing and reading colour are both switched off.
        glDrawBuffers(1, &none);
        glReadBuffer(GL_NONE);
        shadow_size_ = settings.shadow_size;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, shadow_fbo_);
    glViewport(0, 0, shadow_size_, shadow_size_);
    glEnable(GL_DEPTH_TEST);
    // glClear leaves the depth alone while the mask is off.
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes the stored depths a little away from the sun, so that lit surfaces do not shadow
    // themselves.
    glPolygonOffset(2.0f, 4.0f);
    depth_.use();
    depth_.set("u_light_projection", light_projection(view));
    for (auto& [key, b] : batches_) {
        if (key.pass != 0 || b.in_sun == 0) continue;
        key.mesh->draw(b.instances);
        ++draw_calls_;
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
}

// Draws in a fixed order: shadow map, sky, solids, blended parts, light columns. Each step leans
// on the depth or blending state of the one before, so they can't be swapped freely.
void SceneRenderer::submit(const View& view, glm::ivec2 size, const RenderSettings& settings) {
    draw_calls_ = 0;
    if (!error_.empty()) return;
    glDisable(GL_CULL_FACE);  // the mirrored view and outside models: no winding to trust
    glDisable(GL_BLEND);
    draw_shadows(view, settings);
    // Set after draw_shadows, which leaves the shadow map's viewport behind.
    glViewport(0, 0, size.x, size.y);
    glDepthMask(GL_TRUE);
    glClearColor(kHorizon.r, kHorizon.g, kHorizon.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    // With the test off no depth is written either, so whatever is drawn later covers the sky.
    glDisable(GL_DEPTH_TEST);
    sky_.use();
    sky_.set("u_inverse_view_projection", glm::inverse(view.view_projection()));
    sky_.set("u_zenith", kZenith);
    sky_.set("u_horizon", kHorizon);
    glBindVertexArray(sky_vao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    ++draw_calls_;

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    const glm::vec4 fog = linear_from_srgb(glm::vec4(kHorizon, 1));
    // lit_ comes last because `bound` below takes it to be the program in use.
    for (GlProgram* p : {&lit_fading_, &lit_}) {
        p->use();
        p->set("u_view_projection", view.view_projection());
        p->set("u_light_projection", light_projection(view));
        p->set("u_shadow_on", settings.shadow_size > 0 ? 1.0f : 0.0f);
        p->set("u_sun_direction", kSunDirection);
        p->set("u_sun_color", kSunColor);
        p->set("u_sky_color", kSkyAmbient);
        p->set("u_ground_color", kGroundAmbient);
        p->set("u_fog_color", glm::vec3(fog));
        // At a draw distance of 400 m the fog runs from 180 to 400, so things fade out before
        // visible() drops them.
        p->set("u_fog_range", glm::vec2(settings.draw_distance * 0.45f, settings.draw_distance));
        p->set("u_eye", view.eye);
        p->set("u_base", 0);
        p->set("u_detail", 1);
        p->set("u_shadow", 2);
        p->set("u_unlit", 0.0f);
    }
    glActiveTexture(GL_TEXTURE2);
    // A sampler2DShadow must see a depth texture even when shadows are off.
    if (!shadow_tex_) {
        glGenTextures(1, &shadow_tex_);
        shadow_size_ = 0;
        glBindTexture(GL_TEXTURE_2D, shadow_tex_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, 1, 1, 0, GL_DEPTH_COMPONENT,
                     GL_UNSIGNED_INT, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    }
    glBindTexture(GL_TEXTURE_2D, shadow_tex_);

    const GlProgram* bound = &lit_;  // the last one set up above
    auto draw_pass = [&](int pass) {
        // add never leaves a texture at 0, so the first batch of a pass binds both of its own.
        GLuint bound_base = 0, bound_detail = 0;
        for (auto& [key, b] : batches_) {
            if (key.pass != pass || b.instances.empty()) continue;
            // One fading instance moves its whole batch to the fading program.
            const GlProgram* program = b.faded ? &lit_fading_ : &lit_;
            if (program != bound) {
                program->use();
                bound = program;
            }
            if (key.base != bound_base) {
                glActiveTexture(GL_TEXTURE0);
                glBindTexture(GL_TEXTURE_2D, key.base);
                bound_base = key.base;
            }
            if (key.detail != bound_detail) {
                glActiveTexture(GL_TEXTURE1);
                glBindTexture(GL_TEXTURE_2D, key.detail);
                bound_detail = key.detail;
            }
            key.mesh->draw(b.instances);
            ++draw_calls_;
        }
    };
    draw_pass(0);
    draw_pass(1);
    glEnable(GL_BLEND);
    // Alpha is blended on its own so that an opaque target stays opaque: a + 1 * (1 - a) = 1.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Blended parts are hidden by solids but leave no depth, so they do not cut each other out.
    glDepthMask(GL_FALSE);
    draw_pass(2);
    // The beacons: unlit light added over everything, through the buildings too.
    glDisable(GL_DEPTH_TEST);
    // Added light gives the same sum in any order, so the columns need no sorting.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    // The uniform needs its program in use. Batches of pass 3 are never faded, so setting lit_
    // alone is enough; the next submit sets it back to 0.
    lit_.use();
    bound = &lit_;
    lit_.set("u_unlit", 1.0f);
    draw_pass(3);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glActiveTexture(GL_TEXTURE0);
}

void SceneRenderer::draw(const engine::World& world, const View& view, glm::ivec2 size,
                         const RenderSettings& settings, float dt) {
    gather(world, view, settings, dt);
    submit(view, size, settings);
}

glm::vec3 SceneRenderer::pull_in(glm::vec3 focus, glm::vec3 eye) const {
    // Uses the boxes of the last gather, so a camera placed before this frame's gather works with
    // last frame's buildings. The qualifier is needed because the member's name hides the free
    // function's.
    return render::pull_in(focus, eye, occluders_);
}

std::vector<uint32_t> SceneRenderer::object_ids(const View& view, glm::ivec2 size) {
    return object_ids(view, size, {});
}

// Draws the last gather's batches into a framebuffer of its own, each instance in the colour of
// its number, and returns the numbers row by row from the top, 0 where nothing is. The view should
// be gather's own, since what was culled then is absent here. An empty `keep` keeps everything.
std::vector<uint32_t> SceneRenderer::object_ids(const View& view, glm::ivec2 size,
                                                const std::function<bool(uint32_t)>& keep) {
    std::vector<uint32_t> out(static_cast<size_t>(size.x) * static_cast<size_t>(size.y), 0);
    if (!error_.empty() || size.x < 1 || size.y < 1) return out;
    GLint target = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &target);
    GLuint fbo = 0, color = 0, depth = 0;
    glGenRenderbuffers(1, &color);
    glBindRenderbuffer(GL_RENDERBUFFER, color);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, size.x, size.y);
    glGenRenderbuffers(1, &depth);
    glBindRenderbuffer(GL_RENDERBUFFER, depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, size.x, size.y);
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
    glViewport(0, 0, size.x, size.y);
    // The colours are numbers here: blending or dithering would turn one object's number into
    // another's.
    glDisable(GL_BLEND);
    glDisable(GL_DITHER);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_TRUE);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    id_program_.use();
    id_program_.set("u_view_projection", view.view_projection());
    std::vector<Instance> coded;
    for (int pass = 0; pass < 4; ++pass) {
        // The light columns last and through everything, as they are seen.
        if (pass == 3)
            glDisable(GL_DEPTH_TEST);
        else
            glEnable(GL_DEPTH_TEST);
        for (auto& [key, b] : batches_) {
            if (key.pass != pass || b.instances.empty()) continue;
            coded.clear();
            for (size_t i = 0; i < b.instances.size(); ++i) {
                const uint32_t id = b.ids[i];
                if (keep && !keep(id)) continue;
                Instance c = b.instances[i];
                // Splits the number over three channels, lowest byte in red: 70,000 becomes 112,
                // 17, 1, since 1 * 65536 + 17 * 256 + 112 = 70,000. Only the copy is recoloured;
                // the batch stays as it was.
                c.color =
                    glm::vec4(static_cast<float>(id & 255), static_cast<float>((id >> 8) & 255),
                              static_cast<float>((id >> 16) & 255), 255) /
                    255.0f;
                coded.push_back(c);
            }
            key.mesh->draw(coded);
        }
    }
    glEnable(GL_DEPTH_TEST);
    // On again, as GL has it by default.
    glEnable(GL_DITHER);
    std::vector<uint8_t> rgba(out.size() * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    for (int y = 0; y < size.y; ++y)
        for (int x = 0; x < size.x; ++x) {
            // GL's first row is the bottom one: in a picture 600 high, row 0 of the result comes
            // from row 599.
            const size_t from = (static_cast<size_t>(size.y - 1 - y) * static_cast<size_t>(size.x) +
                                 static_cast<size_t>(x)) *
                                4;
            out[static_cast<size_t>(y) * static_cast<size_t>(size.x) + static_cast<size_t>(x)] =
                rgba[from] | (uint32_t{rgba[from + 1]} << 8) | (uint32_t{rgba[from + 2]} << 16);
        }
    // The caller's framebuffer is bound again before this one is deleted.
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
    glDeleteFramebuffers(1, &fbo);
    glDeleteRenderbuffers(1, &color);
    glDeleteRenderbuffers(1, &depth);
    return out;
}

}  // namespace render
