// People: passengers and pedestrians in plain colours, the showroom driver wearing a texture
// atlas (so that a driver skin swaps the whole outfit), and the same atlas on the driver seated
// in the cart and on the scooter. A standing figure is 1.75 m tall, facing +Z, feet on the
// ground at the origin.
#include "models.hpp"
#include "textures.hpp"

namespace artgen {

namespace {

// Materials and texture regions for a figure's parts.
struct Outfit {
    int skin = -1, shirt = -1, trousers = -1, hair = -1, shoes = -1;
    UvRect skin_uv, face_uv, hair_uv, torso_uv, legs_uv, arms_uv, hands_uv;
};

UvRect region(float u, float v, float w, float h) {
    UvRect r;
    r.origin = {u, v};
    r.size = {w, h};
    return r;
}

Outfit atlas_outfit(int material) {
    using A = AtlasRegions;
    Outfit o;
    o.skin = o.shirt = o.trousers = o.hair = o.shoes = material;
    o.skin_uv = region(A::kSkinU, A::kSkinV, 0.5f, 0.25f);
    o.face_uv = region(A::kHeadU, A::kHeadV, 0.5f, 0.25f);
    o.hair_uv = region(A::kHeadU, A::kHeadV, 0.5f, 0.06f);
    o.torso_uv = region(A::kTorsoU, A::kTorsoV, 0.5f, 0.5f);
    o.legs_uv = region(A::kLegsU, A::kLegsV, 0.5f, 0.5f);
    o.arms_uv = region(A::kArmsU, A::kArmsV, 0.5f, 0.38f);
    o.hands_uv = region(A::kArmsU, A::kArmsV + 0.38f, 0.5f, 0.12f);
    return o;
}

Outfit plain_outfit(ModelDef& m, Rgb8 shirt, Rgb8 trousers, Rgb8 skin, Rgb8 hair) {
    Outfit o;
    o.skin = m.material("Skin", skin);
    o.shirt = m.material("Shirt", shirt);
    o.trousers = m.material("Trousers", trousers);
    o.hair = m.material("Hair", hair);
    o.shoes = m.material("Shoes", hex("#2A2622"));
    return o;
}

void head(Mesh& b, const Outfit& o, float y) {
    b.box(o.skin, {-0.05f, y - 0.05f, -0.05f}, {0.05f, y + 0.01f, 0.05f}, o.skin_uv);  // neck
    b.box(o.skin, {-0.13f, y, -0.13f}, {0.13f, y + 0.27f, 0.13f}, o.skin_uv);
    b.box(o.hair, {-0.14f, y + 0.2f, -0.14f}, {0.14f, y + 0.3f, 0.14f}, o.hair_uv);
    b.box(o.hair, {-0.14f, y + 0.06f, -0.14f}, {0.14f, y + 0.2f, -0.1f}, o.hair_uv);
    // The face: eyes and mouth where there is a texture; a plain panel otherwise.
    b.polygon(o.skin,
              {{-0.12f, y + 0.26f, 0.132f},
               {-0.12f, y + 0.01f, 0.132f},
               {0.12f, y + 0.01f, 0.132f},
               {0.12f, y + 0.26f, 0.132f}},
              o.face_uv);
}

void standing(Mesh& b, const Outfit& o) {
    for (float s : {1.0f, -1.0f}) {
        b.box(o.trousers, {s * 0.1f - 0.08f, 0.06f, -0.1f}, {s * 0.1f + 0.08f, 0.88f, 0.1f},
              o.legs_uv);
        b.box(o.shoes, {s * 0.1f - 0.08f, 0.0f, -0.1f}, {s * 0.1f + 0.08f, 0.08f, 0.14f},
              o.legs_uv);
        b.box(o.shirt, {s * 0.29f - 0.06f, 0.95f, -0.07f}, {s * 0.29f + 0.06f, 1.42f, 0.07f},
              o.arms_uv);
        b.box(o.skin, {s * 0.29f - 0.05f, 0.8f, -0.06f}, {s * 0.29f + 0.05f, 0.95f, 0.06f},
              o.hands_uv);
    }
    b.box(o.shirt, {-0.22f, 0.86f, -0.13f}, {0.22f, 1.45f, 0.13f}, o.torso_uv);
    head(b, o, 1.48f);
}

ModelDef standing_figure(const std::string& name, Rgb8 shirt, Rgb8 trousers, Rgb8 skin, Rgb8 hair) {
    ModelDef m(name);
    Outfit o = plain_outfit(m, shirt, trousers, skin, hair);
    standing(m.mesh(m.node("Body")), o);
    return m;
}

ModelDef driver() {
    ModelDef m("driver");
    int mat = m.material("Driver", hex("#FFFFFF"));
    m.material_at(mat).texture = m.texture("driver_skin0", driver_skin(0));
    standing(m.mesh(m.node("Body")), atlas_outfit(mat));
    return m;
}

}  // namespace

namespace {

// A figure seated with its hips at the node's origin, thighs forward (+Z), hands reaching for
// the handlebar or the wheel.
void seated(Mesh& b, const Outfit& o) {
    for (float s : {1.0f, -1.0f}) {
        b.box(o.trousers, {s * 0.1f - 0.08f, 0.0f, -0.1f}, {s * 0.1f + 0.08f, 0.16f, 0.4f},
              o.legs_uv);
        b.box(o.trousers, {s * 0.1f - 0.07f, -0.45f, 0.32f}, {s * 0.1f + 0.07f, 0.0f, 0.46f},
              o.legs_uv);
        b.set_placement(at({s * 0.27f, 0.55f, 0.0f}) * turn_x(-50));
        b.box(o.shirt, {-0.06f, -0.45f, -0.06f}, {0.06f, 0.0f, 0.06f}, o.arms_uv);
        b.set_placement(glm::mat4(1.0f));
    }
    b.box(o.shirt, {-0.21f, 0.1f, -0.14f}, {0.21f, 0.68f, 0.12f}, o.torso_uv);
    head(b, o, 0.72f);
}

}  // namespace

// The player's driver in the open vehicles, on the driver atlas so that the chosen look shows.
// Its origin is the hips, where the vehicle prefab seats it.
ModelDef seated_driver() {
    ModelDef m("driver_seated");
    int mat = m.material("Driver", hex("#FFFFFF"));
    m.material_at(mat).texture = m.texture("driver_skin0", driver_skin(0));
    seated(m.mesh(m.node("Body")), atlas_outfit(mat));
    return m;
}

std::vector<ModelDef> figures() {
    std::vector<ModelDef> v;
    v.push_back(standing_figure("passenger_a", hex("#3D7DD8"), hex("#2B2D42"), hex("#E3B28E"),
                                hex("#3B2A20")));
    v.push_back(standing_figure("passenger_b", hex("#F08A24"), hex("#4A4E55"), hex("#A8714F"),
                                hex("#161616")));
    v.push_back(standing_figure("passenger_vip", hex("#23242A"), hex("#23242A"), hex("#E8B895"),
                                hex("#5A4632")));
    v.push_back(standing_figure("pedestrian_a", hex("#E56B9F"), hex("#3E4A61"), hex("#E3B28E"),
                                hex("#8A5A2B")));
    v.push_back(standing_figure("pedestrian_b", hex("#6BBF59"), hex("#5B4636"), hex("#8D5B3E"),
                                hex("#1E1E1E")));
    v.push_back(driver());
    v.push_back(seated_driver());
    return v;
}

}  // namespace artgen
