#include "render/scene_renderer.hpp"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/asset.hpp"
#include "engine/mesh_renderer.hpp"
#include "engine/object.hpp"
#include "engine/shape.hpp"
#include "render/canvas.hpp"
#include "render/image_file.hpp"

namespace render {

namespace {

// The light of the city: a warm afternoon sun from the south-east, a pale sky.
const glm::vec3 kSunDirection = glm::normalize(glm::vec3(0.45f, 0.8f, -0.4f));  // towards it
const glm::vec3 kSunColor{0.78f, 0.72f, 0.62f};
const glm::vec3 kSkyAmbient{0.42f, 0.46f, 0.55f};
const glm::vec3 kGroundAmbient{0.22f, 0.2f, 0.17f};
const glm::vec3 kZenith{0.32f, 0.55f, 0.86f};   // sRGB
const glm::vec3 kHorizon{0.78f, 0.85f, 0.92f};  // sRGB; also the fog
constexpr float kShadowReach = 70;              // metres around the view's focus
constexpr float kBeaconHeight = 60;             // metres: above every roof
constexpr float kMostSteer = glm::radians(30.0f);
constexpr float kOccluderHeight = 2.5f;  // metres: what the chase camera pulls in for

float srgb_to_linear(float c) {
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}

glm::vec4 times(glm::vec4 a, engine::Color b) {
    return a * glm::vec4(b.r, b.g, b.b, b.a);
}

glm::vec4 rgba(engine::Color c) {
    return {c.r, c.g, c.b, c.a};
}

glm::mat4 object_matrix(const engine::Transform& t) {
    return glm::translate(glm::mat4(1.0f), t.position()) * glm::mat4_cast(t.rotation()) *
           glm::scale(glm::mat4(1.0f), t.lossy_scale());
}

// The world-space box around a mesh's bounds under `m`.
void world_bounds(const GpuMesh& mesh, const glm::mat4& m, glm::vec3& lo, glm::vec3& hi) {
    const glm::vec3 c = glm::vec3(m * glm::vec4((mesh.lo + mesh.hi) * 0.5f, 1));
    const glm::vec3 e = (mesh.hi - mesh.lo) * 0.5f;
    glm::vec3 r(0);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) r[i] += std::abs(m[j][i]) * e[j];
    lo = c - r;
    hi = c + r;
}

int depth_of(const engine::Object& o) {
    int d = 0;
    for (const engine::Object* p = o.parent(); p; p = p->parent()) ++d;
    return d;
}

bool starts_with(const std::string& s, const char* prefix) {
    return s.rfind(prefix, 0) == 0;
}

}  // namespace

glm::vec4 linear_from_srgb(glm::vec4 c) {
    return {srgb_to_linear(c.r), srgb_to_linear(c.g), srgb_to_linear(c.b), c.a};
}

SceneRenderer::SceneRenderer(std::filesystem::path content_dir, LogFn log)
    : content_dir_(std::move(content_dir)), log_(std::move(log)) {
    error_ = lit_.build("lit.vert", "lit.frag");
    if (error_.empty()) error_ = depth_.build("depth.vert", "depth.frag");
    if (error_.empty()) error_ = sky_.build("sky.vert", "sky.frag");
    glGenVertexArrays(1, &sky_vao_);
    const uint8_t white[4] = {255, 255, 255, 255};
    white_ = Canvas::make_texture(white, 1, 1, false);
    box_ = std::make_unique<GpuMesh>(unit_box());
    cylinder_ = std::make_unique<GpuMesh>(unit_cylinder());
    square_ = std::make_unique<GpuMesh>(unit_square());
    disc_ = std::make_unique<GpuMesh>(unit_disc());
    ring_ = std::make_unique<GpuMesh>(unit_ring(0.42f));
}

SceneRenderer::~SceneRenderer() {
    for (auto& [file, m] : models_)
        if (!m->images.empty())
            glDeleteTextures(static_cast<GLsizei>(m->images.size()), m->images.data());
    for (auto& [file, t] : textures_)
        if (t) glDeleteTextures(1, &t);
    if (shadow_tex_) glDeleteTextures(1, &shadow_tex_);
    if (shadow_fbo_) glDeleteFramebuffers(1, &shadow_fbo_);
    glDeleteTextures(1, &white_);
    glDeleteVertexArrays(1, &sky_vao_);
}

size_t SceneRenderer::loaded_bytes() const {
    size_t total = 0;
    for (const auto& [file, m] : models_)
        if (m->model) total += m->model->bytes();
    total += texture_bytes_;
    return total;
}

namespace {

GLuint upload_srgb(const uint8_t* rgba, int w, int h) {
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_SRGB8_ALPHA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    return t;
}

}  // namespace

SceneRenderer::LoadedModel* SceneRenderer::model(const std::string& file, const engine::Object& o) {
    auto it = models_.find(file);
    if (it == models_.end()) {
        auto m = std::make_unique<LoadedModel>();
        ModelLoad load = load_model(content_dir_, file);
        m->model = load.model;
        m->error = load.error;
        if (m->model) {
            const Model& model = *m->model;
            for (const auto& mesh : model.meshes) {
                m->meshes.emplace_back();
                for (const auto& p : mesh) m->meshes.back().push_back(std::make_unique<GpuMesh>(p));
            }
            for (const auto& image : model.images)
                m->images.push_back(upload_srgb(image.rgba.data(), image.width, image.height));
            m->wheel.assign(model.nodes.size(), 0);
            m->glow.assign(model.nodes.size(), 0);
            for (size_t n = 0; n < model.nodes.size(); ++n) {
                const ModelNode& node = model.nodes[n];
                if (starts_with(node.name, "Wheel_F")) m->wheel[n] = 1;
                if (starts_with(node.name, "Wheel_R")) m->wheel[n] = 2;
                if (node.name == "Headlights") m->glow[n] = 1;
                if (node.name == "BrakeLights") m->glow[n] = 2;
                // Parents come first, so a light's or wheel's parts take its role.
                if (node.parent >= 0) {
                    const auto parent = static_cast<size_t>(node.parent);
                    if (!m->glow[n]) m->glow[n] = m->glow[parent];
                }
                if (m->wheel[n] && node.mesh >= 0) {
                    const auto& prims = model.meshes[static_cast<size_t>(node.mesh)];
                    if (!prims.empty() && !m->meshes[static_cast<size_t>(node.mesh)].empty()) {
                        const GpuMesh& g = *m->meshes[static_cast<size_t>(node.mesh)][0];
                        m->wheel_radius = std::max(0.05f, (g.hi.y - g.lo.y) / 2);
                    }
                }
            }
        }
        it = models_.emplace(file, std::move(m)).first;
    }
    LoadedModel* m = it->second.get();
    if (!m->model) {
        const std::string key = file + "|" + o.path();
        if (reported_.insert(key).second && log_)
            log_("Render: " + o.path() + ": MeshRenderer field model: " + m->error);
        return nullptr;
    }
    return m;
}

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

void SceneRenderer::add(GpuMesh* mesh, GLuint base, GLuint detail, int pass, const Instance& i) {
    if (!visible(*mesh, i.model)) return;
    batches_[BatchKey{mesh, base ? base : white_, detail ? detail : white_, pass}].push_back(i);
    ++instance_count_;
}

bool SceneRenderer::visible(const GpuMesh& mesh, const glm::mat4& m) {
    glm::vec3 lo, hi;
    world_bounds(mesh, m, lo, hi);
    // The nearest point of the box within the draw distance.
    const glm::vec3 nearest = glm::clamp(eye_, lo, hi);
    if (glm::distance(nearest, eye_) > draw_distance_) return false;
    for (const glm::vec4& p : planes_) {
        const glm::vec3 n(p);
        const glm::vec3 far_corner{n.x >= 0 ? hi.x : lo.x, n.y >= 0 ? hi.y : lo.y,
                                   n.z >= 0 ? hi.z : lo.z};
        if (glm::dot(n, far_corner) + p.w < 0) return false;
    }
    if (hi.y - lo.y >= kOccluderHeight) next_occluders_.push_back({lo, hi});
    return true;
}

void SceneRenderer::gather_model(const engine::Object& o, LoadedModel& m, const glm::mat4& root,
                                 glm::vec4 factor, bool replace_base, GLuint base, GLuint detail,
                                 bool casts, float dt) {
    const Model& model = *m.model;
    std::optional<VehiclePose> pose;
    if (vehicles_) pose = vehicles_(o);
    float spin = 0;
    if (pose) {
        auto& s = spins_[&o];
        s.angle = std::fmod(s.angle + pose->speed / m.wheel_radius * dt, 6.2831853f);
        s.frame = frame_;
        spin = s.angle;
    }
    node_matrices_.resize(model.nodes.size());
    for (size_t n = 0; n < model.nodes.size(); ++n) {
        const ModelNode& node = model.nodes[n];
        glm::mat4 local = node.local;
        if (pose && m.wheel[n]) {
            if (m.wheel[n] == 1)
                local = glm::rotate(local, std::clamp(pose->steer, -1.0f, 1.0f) * kMostSteer,
                                    glm::vec3(0, 1, 0));
            local = glm::rotate(local, spin, glm::vec3(1, 0, 0));
        }
        node_matrices_[n] =
            (node.parent >= 0 ? node_matrices_[static_cast<size_t>(node.parent)] : root) * local;
        if (node.mesh < 0) continue;
        const auto& prims = model.meshes[static_cast<size_t>(node.mesh)];
        for (size_t p = 0; p < prims.size(); ++p) {
            const ModelPrimitive& prim = prims[p];
            ModelMaterial mat;
            if (prim.material >= 0) mat = model.materials[static_cast<size_t>(prim.material)];
            Instance i;
            i.model = node_matrices_[n];
            GLuint tex = mat.image >= 0 ? m.images[static_cast<size_t>(mat.image)] : 0;
            glm::vec4 color = mat.base_color;
            if (replace_base) {
                color = glm::vec4(1);
                tex = base;
            }
            i.color = color * factor;
            glm::vec3 glow = mat.emissive;
            if (m.glow[n] == 1) glow = glm::max(glow, glm::vec3(i.color) * 1.2f);
            if (m.glow[n] == 2)
                glow = pose && pose->braking ? glm::vec3(1.6f, 0.1f, 0.05f)
                                             : glm::max(glow, glm::vec3(i.color) * 0.2f);
            i.emissive = glm::vec4(glow, 0);
            const bool blended = mat.blend || i.color.a < 0.99f;
            add(m.meshes[static_cast<size_t>(node.mesh)][p].get(), tex, detail,
                blended ? 2 : (casts ? 0 : 1), i);
        }
    }
}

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
    const bool zone = s.sprite && !s.sprite->icon.empty();
    if (zone) {
        // A zone: its area a translucent pad, a bright ring round it and a light column
        // above the roofs, which shows through what stands in front (drawn last, unlit).
        const float lift = 0.06f + 0.01f * static_cast<float>(s.layer);
        i.model = glm::translate(root, {0, lift, 0}) * glm::scale(glm::mat4(1.0f), size);
        i.color = {linear.r, linear.g, linear.b, std::min(c.a, 0.55f)};
        add(round ? disc_.get() : square_.get(), 0, 0, 2, i);
        Instance ring = i;
        ring.model = glm::translate(root, {0, lift + 0.01f, 0}) *
                     glm::scale(glm::mat4(1.0f), glm::vec3(std::max(s.size.x, s.size.y) * 1.15f, 1,
                                                           std::max(s.size.x, s.size.y) * 1.15f));
        ring.color = {linear.r, linear.g, linear.b, 1};
        ring.emissive = glm::vec4(glm::vec3(linear) * 0.6f, 0);
        add(ring_.get(), 0, 0, 1, ring);
        const glm::vec3 at = o.transform().position();
        const float radius = std::clamp(std::min(s.size.x, s.size.y) * 0.2f, 0.6f, 3.0f);
        Instance beam;
        beam.model = glm::translate(glm::mat4(1.0f), at) *
                     glm::scale(glm::mat4(1.0f), {radius, kBeaconHeight, radius});
        beam.color = {linear.r, linear.g, linear.b, 0.35f};
        beam.emissive = glm::vec4(glm::vec3(linear), 0);
        add(cylinder_.get(), 0, 0, 3, beam);
        beacons_.push_back({at + glm::vec3(0, kBeaconHeight * 0.4f, 0), c, s.sprite->icon});
        return;
    }
    const bool flat = s.layer <= 0 || s.height <= 0.01f;
    if (flat) {
        // Ground and roads: flat, nested ones a little above their parents.
        const float lift = 0.01f * static_cast<float>(depth_of(o));
        i.model = glm::translate(root, {0, lift, 0}) * glm::scale(glm::mat4(1.0f), size);
        add(round ? disc_.get() : square_.get(), 0, 0, c.a < 0.99f ? 2 : 1, i);
        return;
    }
    i.model = root * glm::scale(glm::mat4(1.0f), {s.size.x, s.height, s.size.y});
    add(round ? cylinder_.get() : box_.get(), 0, 0, c.a < 0.99f ? 2 : 0, i);
}

void SceneRenderer::gather(const engine::World& world, const View& view,
                           const RenderSettings& settings, float dt) {
    ++frame_;
    for (auto& [key, list] : batches_) list.clear();
    beacons_.clear();
    instance_count_ = 0;
    next_occluders_.clear();
    eye_ = view.eye;
    draw_distance_ = settings.draw_distance;
    // The six planes of the view, each (normal, distance) with the inside positive.
    const glm::mat4 m = glm::transpose(view.view_projection());
    planes_ = {m[3] + m[0], m[3] - m[0], m[3] + m[1], m[3] - m[1], m[3] + m[2], m[3] - m[2]};

    world.for_each_object([&](engine::Object& o) {
        if (!o.active_in_hierarchy() || o.destroy_pending()) return;
        bool drawn = false;
        auto* mr = o.get_component<engine::MeshRenderer>();
        if (mr && mr->enabled() && !mr->model.empty()) {
            if (LoadedModel* lm = model(mr->model, o)) {
                glm::vec4 factor = linear_from_srgb(rgba(mr->color));
                bool replace = false;
                GLuint base = 0, detail = 0;
                if (const engine::Material* mat = mr->material.get()) {
                    // The material's texture, or else its colour, stands for the model's own.
                    replace = true;
                    factor *= linear_from_srgb(rgba(mat->color));
                    if (auto main = mat->main_texture) {
                        base = texture(main.get());
                        if (!base) factor *= linear_from_srgb(rgba(main->color));
                    }
                    if (auto d = mat->texture("_DetailAlbedoMap")) {
                        detail = texture(d.get());
                        if (!detail) factor *= linear_from_srgb(rgba(d->color));
                    }
                }
                gather_model(o, *lm, object_matrix(o.transform()), factor, replace, base, detail,
                             mr->cast_shadows, dt);
                drawn = true;
            }
        }
        if (drawn) return;
        for (const auto& c : o.components())
            if (auto* s = dynamic_cast<const engine::Shape*>(c.get());
                s && s->enabled() && !s->destroyed())
                gather_shape(o, *s);
    });
    occluders_.swap(next_occluders_);
    // Wheels of vehicles that were not drawn this frame start again from rest.
    std::erase_if(spins_, [this](const auto& e) { return e.second.frame != frame_; });
}

glm::mat4 SceneRenderer::light_projection(const View& view) const {
    glm::vec3 flat{view.forward.x, 0, view.forward.z};
    if (glm::length(flat) < 1e-3f) flat = {0, 0, 1};
    glm::vec3 focus = view.eye + glm::normalize(flat) * (kShadowReach * 0.5f);
    focus.y = 0;
    const glm::mat4 look = glm::lookAt(focus + kSunDirection * 200.0f, focus, glm::vec3(0, 1, 0));
    return glm::ortho(-kShadowReach, kShadowReach, -kShadowReach, kShadowReach, 1.0f, 400.0f) *
           look;
}

void SceneRenderer::draw_shadows(const View& view, const RenderSettings& settings) {
    if (settings.shadow_size <= 0) return;
    if (shadow_size_ != settings.shadow_size) {
        if (!shadow_tex_) glGenTextures(1, &shadow_tex_);
        glBindTexture(GL_TEXTURE_2D, shadow_tex_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, settings.shadow_size,
                     settings.shadow_size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        if (!shadow_fbo_) glGenFramebuffers(1, &shadow_fbo_);
        glBindFramebuffer(GL_FRAMEBUFFER, shadow_fbo_);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadow_tex_, 0);
        const GLenum none = GL_NONE;
        glDrawBuffers(1, &none);
        glReadBuffer(GL_NONE);
        shadow_size_ = settings.shadow_size;
    }
    GLint target = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &target);
    glBindFramebuffer(GL_FRAMEBUFFER, shadow_fbo_);
    glViewport(0, 0, shadow_size_, shadow_size_);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(2.0f, 4.0f);
    depth_.use();
    depth_.set("u_light_projection", light_projection(view));
    for (auto& [key, list] : batches_) {
        if (key.pass != 0 || list.empty()) continue;
        key.mesh->draw(list);
        ++draw_calls_;
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
}

void SceneRenderer::submit(const View& view, glm::ivec2 size, const RenderSettings& settings) {
    draw_calls_ = 0;
    if (!error_.empty()) return;
    glDisable(GL_CULL_FACE);  // the mirrored view and outside models: no winding to trust
    glDisable(GL_BLEND);
    draw_shadows(view, settings);
    glViewport(0, 0, size.x, size.y);
    glDepthMask(GL_TRUE);
    glClearColor(kHorizon.r, kHorizon.g, kHorizon.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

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
    lit_.use();
    lit_.set("u_view_projection", view.view_projection());
    lit_.set("u_light_projection", light_projection(view));
    lit_.set("u_shadow_on", settings.shadow_size > 0 ? 1.0f : 0.0f);
    lit_.set("u_sun_direction", kSunDirection);
    lit_.set("u_sun_color", kSunColor);
    lit_.set("u_sky_color", kSkyAmbient);
    lit_.set("u_ground_color", kGroundAmbient);
    const glm::vec4 fog = linear_from_srgb(glm::vec4(kHorizon, 1));
    lit_.set("u_fog_color", glm::vec3(fog));
    lit_.set("u_fog_range", glm::vec2(settings.draw_distance * 0.45f, settings.draw_distance));
    lit_.set("u_eye", view.eye);
    lit_.set("u_base", 0);
    lit_.set("u_detail", 1);
    lit_.set("u_shadow", 2);
    lit_.set("u_unlit", 0.0f);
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

    auto draw_pass = [&](int pass) {
        GLuint bound_base = 0, bound_detail = 0;
        for (auto& [key, list] : batches_) {
            if (key.pass != pass || list.empty()) continue;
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
            key.mesh->draw(list);
            ++draw_calls_;
        }
    };
    draw_pass(0);
    draw_pass(1);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    draw_pass(2);
    // The beacons: unlit light added over everything, through the buildings too.
    glDisable(GL_DEPTH_TEST);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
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
    const glm::vec3 d = eye - focus;
    float nearest = 1;
    for (const auto& [lo, hi] : occluders_) {
        // What holds the focus (the vehicle itself, a zone's column) never hides it.
        if (glm::all(glm::greaterThanEqual(focus, lo)) && glm::all(glm::lessThanEqual(focus, hi)))
            continue;
        float t0 = 0, t1 = 1;
        bool hit = true;
        for (int a = 0; a < 3 && hit; ++a) {
            if (std::abs(d[a]) < 1e-6f) {
                hit = focus[a] >= lo[a] && focus[a] <= hi[a];
                continue;
            }
            float ta = (lo[a] - focus[a]) / d[a], tb = (hi[a] - focus[a]) / d[a];
            if (ta > tb) std::swap(ta, tb);
            t0 = std::max(t0, ta);
            t1 = std::min(t1, tb);
            hit = t0 <= t1;
        }
        if (hit) nearest = std::min(nearest, t0);
    }
    if (nearest >= 1) return eye;
    // Just short of the wall, never closer than a tenth of the way.
    const float len = glm::length(d);
    const float t = std::max(0.1f, nearest - (len > 0 ? 0.4f / len : 0));
    return focus + d * t;
}

}  // namespace render
