// Streets: road pieces, sidewalks, the ground, the harbour water and the boundary walls.
// The city is a grid of 12 m wide roads (four 3 m lanes) every 40 m: junction squares of
// 12 x 12 m at the grid nodes, straight pieces of 28 m between them, and 1 m sidewalks with
// 0.15 m kerbs round every 26 x 26 m block. Road pieces run along local Z; the scene turns
// them. The road surface sits 2 cm above the ground and its paint 1 cm above the road, so
// nothing fights for depth.
#include "models.hpp"
#include "textures.hpp"

namespace artgen {

namespace {

constexpr float kRoadY = 0.02f, kPaintY = 0.03f, kKerb = 0.15f;
constexpr float kHalfRoad = 6.0f, kHalfStraight = 14.0f;

struct RoadKit {
    int asphalt, paint, yellow, walk, kerb;
};

RoadKit road_kit(ModelDef& m) {
    RoadKit k;
    k.asphalt = m.material("Asphalt", hex("#4A4E55"));
    k.paint = m.material("LanePaint", hex("#F2F2F2"));
    k.yellow = m.material("CentreLine", hex("#F5C542"));
    k.walk = m.material("Sidewalk", hex("#C9C4BA"));
    k.kerb = m.material("Kerb", hex("#A9A49A"));
    return k;
}

// A strip of sidewalk from lo to hi (x, z) with its kerb on the side facing `kerb_dir`.
void sidewalk(Mesh& b, const RoadKit& k, glm::vec2 lo, glm::vec2 hi) {
    b.box_on_ground(k.walk, {lo.x, 0, lo.y}, {hi.x, kKerb, hi.y});
}

ModelDef straight(const std::string& name) {
    ModelDef m(name);
    RoadKit k = road_kit(m);
    int n = m.node("Road");
    Mesh& b = m.mesh(n);
    float L = kHalfStraight;
    b.box_on_ground(k.asphalt, {-kHalfRoad, 0, -L}, {kHalfRoad, kRoadY, L});
    // Double centre line, stopping before the crossings.
    for (float x : {-0.2f, 0.08f})
        b.box_on_ground(k.yellow, {x, kRoadY, -L + 4.2f}, {x + 0.12f, kPaintY, L - 4.2f});
    // Dashed lane lines between the two lanes of each direction: 3 m dash, 3 m gap.
    for (float x : {-3.06f, 2.94f})
        for (float z = -L + 5.0f; z + 3.0f <= L - 4.5f; z += 6.0f)
            b.box_on_ground(k.paint, {x, kRoadY, z}, {x + 0.12f, kPaintY, z + 3.0f});
    // Solid edge lines.
    for (float x : {-5.7f, 5.58f})
        b.box_on_ground(k.paint, {x, kRoadY, -L + 4.2f}, {x + 0.12f, kPaintY, L - 4.2f});
    // A zebra crossing at each end (stripes across the road, 3 m deep) and a stop line before
    // it on the lanes that run towards the junction.
    for (float end : {1.0f, -1.0f}) {
        for (float x = -5.4f; x < 5.4f; x += 1.2f)
            b.box_on_ground(k.paint, {x, kRoadY, end > 0 ? L - 3.4f : -L + 0.4f},
                            {x + 0.6f, kPaintY, end > 0 ? L - 0.4f : -L + 3.4f});
        float z = end > 0 ? L - 3.9f : -L + 3.6f;
        float x0 = end > 0 ? -kHalfRoad + 0.3f : 0.0f, x1 = end > 0 ? 0.0f : kHalfRoad - 0.3f;
        b.box_on_ground(k.paint, {x0, kRoadY, z}, {x1, kPaintY, z + 0.3f});
    }
    return m;
}

ModelDef stub() {
    // The short road from the last junction to the harbour's pier: 6 m, a centre line only.
    ModelDef m("road_stub");
    RoadKit k = road_kit(m);
    Mesh& b = m.mesh(m.node("Road"));
    b.box_on_ground(k.asphalt, {-kHalfRoad, 0, -3}, {kHalfRoad, kRoadY, 3});
    for (float x : {-0.2f, 0.08f})
        b.box_on_ground(k.yellow, {x, kRoadY, -3}, {x + 0.12f, kPaintY, 3});
    return m;
}

// A junction square; `closed` lists the sides (as turns about Y from +Z: 0, 90, 180, 270)
// where no road leaves, which get a sidewalk with corners; a crossroads gets a box marking.
ModelDef junction(const std::string& name, const std::vector<float>& closed, bool box_marking) {
    ModelDef m(name);
    RoadKit k = road_kit(m);
    Mesh& b = m.mesh(m.node("Junction"));
    b.box_on_ground(k.asphalt, {-kHalfRoad, 0, -kHalfRoad}, {kHalfRoad, kRoadY, kHalfRoad});
    for (float turn : closed) {
        b.set_placement(turn_y(turn));
        sidewalk(b, k, {-kHalfRoad - 2, kHalfRoad}, {kHalfRoad + 2, kHalfRoad + 2});
        b.box_on_ground(k.kerb, {-kHalfRoad, 0, kHalfRoad - 0.02f},
                        {kHalfRoad, kKerb + 0.01f, kHalfRoad + 0.2f});
        b.box_on_ground(k.paint, {-kHalfRoad + 0.3f, kRoadY, kHalfRoad - 0.5f},
                        {kHalfRoad - 0.3f, kPaintY, kHalfRoad - 0.38f});
    }
    b.set_placement(glm::mat4(1.0f));
    if (box_marking) {
        // A yellow box: outline and diagonal hatching that keep the junction clear.
        float e = 4.5f, w = 0.2f;
        b.box_on_ground(k.yellow, {-e, kRoadY, -e}, {e, kPaintY, -e + w});
        b.box_on_ground(k.yellow, {-e, kRoadY, e - w}, {e, kPaintY, e});
        b.box_on_ground(k.yellow, {-e, kRoadY, -e}, {-e + w, kPaintY, e});
        b.box_on_ground(k.yellow, {e - w, kRoadY, -e}, {e, kPaintY, e});
        for (float turn : {45.0f, -45.0f}) {
            b.set_placement(turn_y(turn));
            b.box_on_ground(k.yellow, {-w / 2, kRoadY, -e * 1.35f}, {w / 2, kPaintY, e * 1.35f});
        }
        b.set_placement(glm::mat4(1.0f));
    }
    return m;
}

ModelDef block_sidewalk() {
    // The sidewalk ring round one block: 28 x 28 m outside, 26 x 26 m inside (the block's
    // collider); four strips turned about the centre tile it without overlaps.
    ModelDef m("sidewalk_ring");
    RoadKit k = road_kit(m);
    Mesh& b = m.mesh(m.node("Sidewalk"));
    for (float turn : {0.0f, 90.0f, 180.0f, 270.0f}) {
        b.set_placement(turn_y(turn));
        sidewalk(b, k, {-14.0f, 13.0f}, {13.0f, 13.8f});
        b.box_on_ground(k.kerb, {-14.0f, 0, 13.8f}, {13.0f, kKerb + 0.01f, 14.0f});
    }
    b.set_placement(glm::mat4(1.0f));
    return m;
}

ModelDef edge_sidewalk() {
    // The sidewalk on the outer side of a boundary road: 2 x 28 m, its kerb on the road side.
    // Built on the file's -X so that, mirrored as it loads, it lies on +X with the kerb at 0.
    ModelDef m("sidewalk_strip");
    RoadKit k = road_kit(m);
    Mesh& b = m.mesh(m.node("Sidewalk"));
    sidewalk(b, k, {-2.0f, -14.0f}, {-0.2f, 14.0f});
    b.box_on_ground(k.kerb, {-0.2f, 0, -14.0f}, {0, kKerb + 0.01f, 14.0f});
    return m;
}

ModelDef ground() {
    // Grass out to the fog, with the harbour basin (x -30..30, z -120..-93) left open for the
    // water that lies below it.
    ModelDef m("ground");
    int grass = m.material("Grass", hex("#FFFFFF"));
    m.material_at(grass).texture = m.texture("grass", grass_texture());
    int quay = m.material("Quay", hex("#A7A299"));
    Mesh& b = m.mesh(m.node("Ground"));
    UvRect u;
    u.metres_per_tile = {8, 8};
    auto patch = [&](float x0, float z0, float x1, float z1) {
        b.polygon(grass, {{x0, 0, z0}, {x0, 0, z1}, {x1, 0, z1}, {x1, 0, z0}}, u);
    };
    const float F = 240.0f;
    patch(-F, -93, F, F);
    patch(-F, -F, -30, -93);
    patch(30, -F, F, -93);
    patch(-30, -F, 30, -120);
    // Quay walls down to the water on the basin's three sides.
    b.box(quay, {-31, -1.5f, -120}, {-30, 0, -93});
    b.box(quay, {30, -1.5f, -120}, {31, 0, -93});
    b.box(quay, {-31, -1.5f, -121}, {31, 0, -120});
    b.box(quay, {-30, -1.5f, -94}, {-6, 0, -93});
    b.box(quay, {6, -1.5f, -94}, {30, 0, -93});
    return m;
}

ModelDef water() {
    // The harbour basin, centred on the fall zone (60 x 20 m) and reaching back to the quay.
    ModelDef m("harbour_water");
    MaterialDef w;
    w.name = "Water";
    w.color = glm::vec4(1, 1, 1, 1);
    w.texture = m.texture("water", water_texture());
    w.roughness = 0.1f;
    w.metallic = 0.1f;
    int mat = m.material(w);
    Mesh& b = m.mesh(m.node("Water"));
    UvRect u;
    u.metres_per_tile = {6, 6};
    b.polygon(mat, {{-30, -0.9f, -10}, {-30, -0.9f, 17}, {30, -0.9f, 17}, {30, -0.9f, -10}}, u);
    return m;
}

ModelDef pier() {
    ModelDef m("pier");
    int deck = m.material("Deck", hex("#FFFFFF"));
    m.material_at(deck).texture = m.texture("wood", wood_texture());
    int post = m.material("Post", hex("#6B4A2E"));
    int rail = m.material("Rail", hex("#F2F2F2"));
    Mesh& b = m.mesh(m.node("Pier"));
    UvRect u;
    u.metres_per_tile = {2, 2};
    b.box(deck, {-6, -0.3f, -4}, {6, 0.03f, 4}, u);
    for (float x : {-5.6f, 5.6f})
        for (float z : {-3.6f, 0.0f, 3.6f})
            b.box(post, {x - 0.2f, -1.5f, z - 0.2f}, {x + 0.2f, 0.9f, z + 0.2f});
    for (float x : {-5.7f, 5.5f}) b.box(rail, {x, 0.8f, -4}, {x + 0.2f, 0.95f, 4});
    return m;
}

// Boundary walls are scaled per instance in x and z (their collider is a unit box), so these
// are one metre square in plan with untextured sides.
ModelDef hedge() {
    ModelDef m("hedge");
    int leaves = m.material("Hedge", hex("#3F7F3A"));
    int top = m.material("HedgeTop", hex("#4E9A3E"));
    Mesh& b = m.mesh(m.node("Hedge"));
    b.box_on_ground(leaves, {-0.5f, 0, -0.5f}, {0.5f, 1.4f, 0.5f});
    b.box_on_ground(top, {-0.45f, 1.4f, -0.45f}, {0.45f, 1.55f, 0.45f});
    return m;
}

ModelDef quay_wall() {
    ModelDef m("quay_wall");
    int stone = m.material("Stone", hex("#A7A299"));
    int cap = m.material("Cap", hex("#D8D3C8"));
    Mesh& b = m.mesh(m.node("Wall"));
    b.box_on_ground(stone, {-0.5f, 0, -0.5f}, {0.5f, 0.9f, 0.5f});
    b.box_on_ground(cap, {-0.5f, 0.9f, -0.5f}, {0.5f, 1.0f, 0.5f});
    return m;
}

}  // namespace

std::vector<ModelDef> streets() {
    std::vector<ModelDef> v;
    v.push_back(straight("road_straight"));
    v.push_back(stub());
    v.push_back(junction("junction_cross", {}, false));
    v.push_back(junction("junction_box", {}, true));
    // Closed on the file's -X (turn 270): as loaded into the engine's left-handed world that is
    // +X, the side the street layout turns from.
    v.push_back(junction("junction_tee", {270}, false));
    v.push_back(junction("junction_corner", {270, 0}, false));
    v.push_back(block_sidewalk());
    v.push_back(edge_sidewalk());
    v.push_back(ground());
    v.push_back(water());
    v.push_back(pier());
    v.push_back(hedge());
    v.push_back(quay_wall());
    return v;
}

}  // namespace artgen
