// City blocks and landmarks. Every block model fills a 24 x 24 m footprint exactly (the
// block's collider in the scene has that size), centred on the origin; buildings inside it
// have varied heights (8 to 40 m) and footprints, window façades tiled one bay per 3 m and one
// floor per 3.5 m, and a flat roof with a parapet and roof plant.
#include <map>
#include <string>
#include <utility>

#include "models.hpp"
#include "textures.hpp"

namespace artgen {

namespace {

// Blocks run from -13 to 13 on both axes, 26 m a side. Canopies and awnings also take this as the
// plane of the outer wall they hang on.
constexpr float kHalf = 13.0f;  // half the block footprint, metres

// Towers refer to these by position, so a new order recolours the buildings.
const Rgb8 kPastels[] = {hex("#E8B48A"), hex("#9FC5E8"), hex("#F1E3A0"), hex("#B9D8B0"),
                         hex("#E6A5A5")};

// Corners are in block coordinates with x0 < x1 and z0 < z1. Towers are written as brace lists, so
// the field order matters: {-H, -H, 0, H, 14, 1, 0} is a 13 x 26 m tower, 14 m tall, with façade 1
// and pastel 0.
struct Tower {
    float x0, z0, x1, z1, height;
    int facade;  // facade_texture variant
    int pastel;  // index into kPastels
};

// Builds buildings into one node, sharing materials and textures per model.
class BlockBuilder {
  public:
    // Keeps a reference to the model and writes straight into it, so the model has to outlive the
    // builder.
    explicit BlockBuilder(ModelDef& m) : m_(m), node_(m.node("Buildings")) {
        roof_ = m_.material("Roof", hex("#FFFFFF"));
        m_.material_at(roof_).texture = m_.texture("roof", roof_texture());
        plant_ = m_.material("RoofPlant", hex("#B8BCC2"));
    }

    // Returns the material for a façade variant in a wall colour, making it on first use. Textures
    // are cached by variant alone, so colours share them: block_b's four towers need four
    // materials but two textures.
    int facade(int variant, Rgb8 colour) {
        auto key = std::pair{variant, (colour.r << 16) | (colour.g << 8) | colour.b};
        if (auto it = facades_.find(key); it != facades_.end()) return it->second;
        auto tex = textures_.find(variant);
        if (tex == textures_.end())
            tex = textures_
                      .emplace(variant, m_.texture("facade" + std::to_string(variant),
                                                   facade_texture(variant)))
                      .first;
        int mat = m_.material("Facade", colour);
        m_.material_at(mat).texture = tex->second;
        facades_[key] = mat;
        return mat;
    }

    // The cache key is the wall colour before mixing, so towers of one pastel share a trim
    // material, as the hotel's two do.
    int trim(Rgb8 colour) {
        int key = (colour.r << 16) | (colour.g << 8) | colour.b;
        if (auto it = trims_.find(key); it != trims_.end()) return it->second;
        int mat = m_.material("Trim", mix(colour, hex("#3A3A3A"), 0.45f));
        trims_[key] = mat;
        return mat;
    }

    // Builds one building from the ground up: walls, roof slab, parapet and, if there is room,
    // roof plant. The pastel index wraps at the palette's five colours and must not be negative.
    void tower(const Tower& t, bool plant = true) {
        Rgb8 colour = kPastels[t.pastel % 5];
        Mesh& b = m_.mesh(node_);
        UvRect wall;
        // A tile is one bay wide and one floor high, so the height sets the number of window rows:
        // at 3.5 m a floor, 14 m gives four.
        wall.metres_per_tile = {kBayWidth, kFloorHeight};
        b.box_on_ground(facade(t.facade, colour), {t.x0, 0, t.z0}, {t.x1, t.height, t.z1}, wall);
        UvRect roof;
        roof.metres_per_tile = {8, 8};
        // The slab lies 5 cm above the wall box so that the two tops do not share a plane, and its
        // edges, drawn in by 5 cm, end inside the 35 cm parapet.
        b.box(roof_, {t.x0 + 0.05f, t.height, t.z0 + 0.05f},
              {t.x1 - 0.05f, t.height + 0.05f, t.z1 - 0.05f}, roof);
        // Parapet: a trim band round the roof edge.
        int tr = trim(colour);
        float p = 0.35f, h = t.height + 0.7f;
        // The two strips along X take the full width and the two along Z fit between them, so the
        // corners are not built twice.
        b.box(tr, {t.x0, t.height, t.z0}, {t.x1, h, t.z0 + p});
        b.box(tr, {t.x0, t.height, t.z1 - p}, {t.x1, h, t.z1});
        b.box(tr, {t.x0, t.height, t.z0 + p}, {t.x0 + p, h, t.z1 - p});
        b.box(tr, {t.x1 - p, t.height, t.z0 + p}, {t.x1, h, t.z1 - p});
        // The plant reaches 2.4 m from the centre. A roof over 6 m wide has more than 3 m on each
        // side, or 2.65 m inside the parapet, so it fits.
        if (plant && t.x1 - t.x0 > 6 && t.z1 - t.z0 > 6) {
            float cx = (t.x0 + t.x1) / 2, cz = (t.z0 + t.z1) / 2;
            b.box(plant_, {cx - 1.5f, t.height, cz - 1.0f},
                  {cx + 0.5f, t.height + 1.4f, cz + 1.0f});
            b.box(plant_, {cx + 1.2f, t.height, cz - 2.0f},
                  {cx + 2.4f, t.height + 0.9f, cz - 0.8f});
        }
    }

    // A sign board of `w` x `h` metres standing on two posts at `base`, facing +Z and -Z; a
    // second board crossed at right angles when `crossed`, so the sign reads from every street.
    void roof_sign(const std::string& text, Rgb8 ground, Rgb8 ink, glm::vec3 base, float w, float h,
                   bool crossed) {
        // The 256 x 64 texture is four times as wide as high, the shape of a 14 x 3.5 m board.
        MaterialDef sign;
        sign.name = "Sign";
        sign.texture = m_.texture("sign_" + text, sign_texture(text, ground, ink, 256, 64));
        sign.emissive = glm::vec3(0.25f);
        int mat = m_.material(sign);
        int post = m_.material("SignPost", hex("#4A4E55"));
        Mesh& b = m_.mesh(node_);
        for (float turn : crossed ? std::vector<float>{0, 90} : std::vector<float>{0}) {
            // The turn applies first and the move second; the other way round, a base off the Y
            // axis would swing round the origin.
            b.set_placement(at(base) * turn_y(turn));
            b.box(mat, {-w / 2, 1.2f, -0.15f}, {w / 2, 1.2f + h, 0.15f});
            // Posts stand at 35% of the width on either side of the middle, 4.9 m for a 14 m
            // board, and end where the board starts, 1.2 m above the base.
            for (float s : {-0.35f, 0.35f})
                b.box(post, {s * w - 0.12f, 0, -0.12f}, {s * w + 0.12f, 1.2f, 0.12f});
        }
        // The placement stays on the node's shared mesh until it is set again, so it goes back to
        // identity for whatever is built next.
        b.set_placement(glm::mat4(1.0f));
    }

    // Flat canopies over the entrances on the four street sides.
    void canopies(Rgb8 colour, float y, float width) {
        // `y` is the canopy's underside. One box on the +Z side is turned to the other three,
        // which works because the block is square about the origin. It reaches 1.2 m beyond the
        // footprint.
        int mat = m_.material("Canopy", colour);
        Mesh& b = m_.mesh(node_);
        for (float turn : {0.0f, 90.0f, 180.0f, 270.0f}) {
            b.set_placement(turn_y(turn));
            b.box(mat, {-width / 2, y, kHalf}, {width / 2, y + 0.3f, kHalf + 1.2f});
        }
        b.set_placement(glm::mat4(1.0f));
    }

    // Lets a landmark add its own pieces to the node the towers are in; a caller that sets a
    // placement has to reset it.
    Mesh& mesh() { return m_.mesh(node_); }
    ModelDef& model() { return m_; }

  private:
    ModelDef& m_;
    int node_;
    int roof_, plant_;
    // Façades are keyed by variant and packed colour, textures by variant, trims by packed wall
    // colour; the values are indices into the model.
    std::map<std::pair<int, int>, int> facades_;
    std::map<int, int> textures_;
    std::map<int, int> trims_;
};

// Each tower starts at the ground, so a list may set a tall one inside a low one, and the upper
// part rises through the lower roof.
ModelDef block(const std::string& name, const std::vector<Tower>& towers) {
    ModelDef m(name);
    BlockBuilder b(m);
    for (const auto& t : towers) b.tower(t);
    return m;
}

constexpr float H = kHalf;

ModelDef pizza_shop() {
    ModelDef m("landmark_pizza_shop");
    BlockBuilder b(m);
    // No roof plant: the crossed sign stands at the roof's centre, where the plant would go.
    b.tower({-H, -H, H, H, 8.0f, 2, 2}, false);
    // Striped awnings above the shop windows on every street side.
    Image stripes(64, 16, hex("#FFFFFF"));
    // Red and white stripes of 8 pixels repeat every 16, so the 64-pixel tile joins itself without
    // a seam. Over 2 m a stripe is 0.25 m wide.
    for (int x = 0; x < 64; x += 16) stripes.rect(x, 0, 8, 16, hex("#D7263D"));
    int awning = m.material("Awning", hex("#FFFFFF"));
    m.material_at(awning).texture = m.texture("awning", stripes);
    UvRect u;
    u.metres_per_tile = {2.0f, 1.2f};
    for (float turn : {0.0f, 90.0f, 180.0f, 270.0f}) {
        b.mesh().set_placement(turn_y(turn));
        // The sheet slopes from 4.4 m at the wall to 3.6 m at 1.4 m out. This corner order turns
        // its normal up and outwards. Ending 1 m short of the block's corners keeps it clear of
        // the awnings on the next sides.
        b.mesh().polygon(awning,
                         {{-H + 1, 3.6f, H + 1.4f},
                          {H - 1, 3.6f, H + 1.4f},
                          {H - 1, 4.4f, H},
                          {-H + 1, 4.4f, H}},
                         u);
    }
    b.mesh().set_placement(glm::mat4(1.0f));
    b.roof_sign("PIZZA", hex("#FFFFFF"), hex("#D7263D"), {0, 8.0f, 0}, 14.0f, 3.5f, true);
    // A giant pizza on the roof: crust, cheese and pepperoni discs.
    int crust = m.material("Crust", hex("#D9A15B"));
    int cheese = m.material("Cheese", hex("#F5C542"));
    int pepperoni = m.material("Pepperoni", hex("#B3261E"));
    Mesh& p = b.mesh();
    p.set_placement(at({6.5f, 8.0f, 6.5f}));
    // Each disc starts at the height where the one below ends, 0.35 and then 0.45, so their tops
    // never share a plane.
    p.cylinder(crust, 3.0f, 0, 0.35f, 16);
    p.cylinder(cheese, 2.6f, 0.35f, 0.45f, 16);
    for (auto [x, z] :
         {std::pair{1.2f, 0.4f}, {-0.8f, 1.3f}, {-1.0f, -1.0f}, {0.6f, -1.5f}, {0.0f, 0.0f}}) {
        // A placement replaces the last one, so the pizza's own position is added again for each
        // slice. The farthest reaches about 2.1 m from the centre, inside the 2.6 m cheese.
        p.set_placement(at({6.5f + x, 8.0f, 6.5f + z}));
        p.cylinder(pepperoni, 0.45f, 0.45f, 0.52f, 10);
    }
    p.set_placement(glm::mat4(1.0f));
    return m;
}

ModelDef hotel() {
    ModelDef m("landmark_hotel");
    BlockBuilder b(m);
    // The 38 m tower stands through the middle of this podium and would swallow its plant, so none
    // is built.
    b.tower({-H, -H, H, H, 7.0f, 2, 1}, false);
    b.tower({-9, -9, 9, 9, 38.0f, 0, 1});
    b.canopies(hex("#C9A227"), 3.8f, 8.0f);
    // The sign's base repeats the tower's height; change both together.
    b.roof_sign("HOTEL", hex("#1B2A4A"), hex("#F5C542"), {0, 38.0f, 0}, 14.0f, 3.5f, true);
    return m;
}

ModelDef mall() {
    ModelDef m("landmark_mall");
    BlockBuilder b(m);
    b.tower({-H, -H, H, H, 12.0f, 2, 4}, false);
    // Starts at the ground too, so 4 m of it shows above the 12 m podium.
    b.tower({-6, -6, 6, 6, 16.0f, 0, 4}, false);
    b.canopies(hex("#7A3E9D"), 4.0f, 10.0f);
    b.roof_sign("MALL", hex("#7A3E9D"), hex("#FFFFFF"), {0, 16.0f, 0}, 12.0f, 3.5f, true);
    return m;
}

// `base` is the foot of the trunk and `size` scales all the dimensions: 1.2 gives a tree 5.28 m
// tall. The lower cone starts below the trunk's top and hides it. Any placement the caller had set
// is lost, as this ends at identity.
void tree_into(Mesh& b, int trunk, int leaves, glm::vec3 base, float size) {
    b.set_placement(at(base));
    b.cylinder(trunk, 0.18f * size, 0, 1.6f * size, 6);
    b.cone(leaves, 1.6f * size, 0.9f * size, 1.4f * size, 3.2f * size, 7);
    b.cone(leaves, 0.9f * size, 0.0f, 3.2f * size, 4.4f * size, 7);
    b.set_placement(glm::mat4(1.0f));
}

ModelDef golf_course() {
    ModelDef m("landmark_golf_course");
    int turf = m.material("Turf", hex("#FFFFFF"));
    m.material_at(turf).texture = m.texture("grass", grass_texture());
    int green = m.material("PuttingGreen", hex("#9BD77A"));
    int sand = m.material("Bunker", hex("#E9D8A6"));
    int hedge = m.material("Hedge", hex("#3F7F3A"));
    int pole = m.material("FlagPole", hex("#F4F4F4"));
    int flag = m.material("Flag", hex("#E63946"));
    int trunk = m.material("Trunk", hex("#7A5434"));
    int leaves = m.material("Leaves", hex("#4E9A3E"));
    int n = m.node("Course");
    Mesh& b = m.mesh(n);
    UvRect u;
    u.metres_per_tile = {6, 6};
    // The turf's top at 0.08 m is the ground level for the greens, bunkers and trees below.
    b.box_on_ground(turf, {-H, 0, -H}, {H, 0.08f, H}, u);
    // A hedge round the course: the block's collider is its outline.
    b.box_on_ground(hedge, {-H, 0, -H}, {H, 1.3f, -H + 0.8f});
    b.box_on_ground(hedge, {-H, 0, H - 0.8f}, {H, 1.3f, H});
    b.box_on_ground(hedge, {-H, 0, -H + 0.8f}, {-H + 0.8f, 1.3f, H - 0.8f});
    b.box_on_ground(hedge, {H - 0.8f, 0, -H + 0.8f}, {H, 1.3f, H - 0.8f});
    for (auto [x, z, r] : {std::tuple{-4.0f, 3.0f, 4.0f}, {5.0f, -5.0f, 3.2f}}) {
        b.set_placement(at({x, 0.08f, z}));
        b.cylinder(green, r, 0, 0.04f, 16);
        // The pole stands on the green: 0.08 m of turf plus 0.04 m of green.
        b.set_placement(at({x + 0.8f, 0.12f, z - 0.5f}));
        b.cylinder(pole, 0.04f, 0, 2.6f, 6);
        // The triangle is added twice with its corners in opposite order, so the flag has a face
        // on both sides.
        b.polygon(flag, {{0, 2.6f, 0}, {0, 2.0f, 0}, {0.9f, 2.3f, 0}});
        b.polygon(flag, {{0.9f, 2.3f, 0}, {0, 2.0f, 0}, {0, 2.6f, 0}});
    }
    b.set_placement(at({3.5f, 0.08f, 5.0f}));
    b.cylinder(sand, 2.2f, 0, 0.03f, 12);
    b.set_placement(at({-5.0f, 0.08f, -6.0f}));
    b.cylinder(sand, 1.6f, 0, 0.03f, 12);
    b.set_placement(glm::mat4(1.0f));
    for (auto [x, z, s] : {std::tuple{-8.5f, -8.5f, 1.2f},
                           {8.5f, 8.0f, 1.0f},
                           {-8.0f, 8.5f, 0.9f},
                           {8.0f, -1.0f, 1.1f}})
        tree_into(b, trunk, leaves, {x, 0.08f, z}, s);
    // The clubhouse sign at the street corner.
    MaterialDef sign;
    sign.name = "Sign";
    sign.texture =
        m.texture("sign_GOLF", sign_texture("GOLF", hex("#1E6B34"), hex("#FFFFFF"), 256, 64));
    sign.emissive = glm::vec3(0.2f);
    int sign_mat = m.material(sign);
    int post = m.material("SignPost", hex("#4A4E55"));
    for (float turn : {0.0f, 90.0f}) {
        b.set_placement(at({0, 0, 0}) * turn_y(turn));
        // The 10 x 2.5 m board has the same four to one shape as its texture.
        b.box(sign_mat, {-5.0f, 2.4f, -0.15f}, {5.0f, 4.9f, 0.15f});
        for (float s : {-4.0f, 4.0f}) b.box(post, {s - 0.12f, 0, -0.12f}, {s + 0.12f, 2.4f, 0.12f});
    }
    b.set_placement(glm::mat4(1.0f));
    return m;
}

ModelDef construction_site() {
    // 26 x 26 m of dug ground with striped barriers round it (with gaps: the site has no
    // collider, only the fail zone inside it), a crane and piles of material.
    ModelDef m("construction_site");
    int dirt = m.material("Dirt", hex("#FFFFFF"));
    m.material_at(dirt).texture = m.texture("dirt", dirt_texture());
    Image stripes(64, 16, hex("#FFFFFF"));
    for (int x = 0; x < 64; x += 16) stripes.rect(x, 0, 8, 16, hex("#E63946"));
    int barrier = m.material("Barrier", hex("#FFFFFF"));
    m.material_at(barrier).texture = m.texture("barrier", stripes);
    int crane = m.material("Crane", hex("#F5B82E"));
    int steel = m.material("Steel", hex("#6B7077"));
    int bricks = m.material("Bricks", hex("#B5573A"));
    int n = m.node("Site");
    Mesh& b = m.mesh(n);
    UvRect u;
    u.metres_per_tile = {8, 8};
    b.box_on_ground(dirt, {-13, 0, -13}, {13, 0.05f, 13}, u);
    UvRect band;
    band.metres_per_tile = {2.0f, 1.0f};
    for (float turn : {0.0f, 90.0f, 180.0f, 270.0f}) {
        b.set_placement(turn_y(turn));
        // Four 4 m barriers leave gaps of 2, 5.5 and 1 m between them on each side.
        for (float x0 : {-12.5f, -6.5f, 3.0f, 8.0f})
            b.box_on_ground(barrier, {x0, 0.4f, 12.6f}, {x0 + 4.0f, 1.1f, 12.8f}, band);
        for (float x0 : {-12.5f, -6.5f, 3.0f, 8.0f})
            for (float e : {0.2f, 3.6f})
                b.box_on_ground(steel, {x0 + e, 0, 12.6f}, {x0 + e + 0.12f, 0.4f, 12.8f});
    }
    b.set_placement(glm::mat4(1.0f));
    // The mast, jib, counterweight and hook parts share the centre line z = -7.3 and meet at fixed
    // heights, so moving the crane means changing all five boxes.
    b.box_on_ground(crane, {6.0f, 0, -8.0f}, {7.4f, 24.0f, -6.6f});
    // The jib rests on the mast's top at 24 m and reaches 14 m out on the hook side, 2.6 m on the
    // counterweight side.
    b.box(crane, {-8.0f, 24.0f, -7.7f}, {10.0f, 25.0f, -6.9f});
    b.box(steel, {8.0f, 22.5f, -8.2f}, {10.0f, 24.0f, -6.4f});     // counterweight
    b.box(steel, {-6.0f, 12.0f, -7.35f}, {-5.9f, 24.0f, -7.25f});  // hook line
    b.box(steel, {-6.6f, 11.4f, -7.9f}, {-5.3f, 12.0f, -6.7f});
    b.box_on_ground(bricks, {-7.0f, 0, 3.0f}, {-3.0f, 1.5f, 6.0f});
    b.box_on_ground(steel, {1.0f, 0, 2.0f}, {6.0f, 0.6f, 3.0f});
    b.box_on_ground(steel, {1.0f, 0.6f, 2.2f}, {6.0f, 1.2f, 2.8f});
    b.set_placement(at({-2.0f, 0, -3.0f}));
    b.cone(dirt, 3.0f, 0.0f, 0, 2.2f, 8);
    b.set_placement(glm::mat4(1.0f));
    return m;
}

}  // namespace

// Apart from block_c, which sets a tower inside a podium, the lettered blocks divide the square
// without gaps or overlaps: block_e's strips are 9, 8 and 9 m wide, 26 m in all.
std::vector<ModelDef> city_blocks() {
    std::vector<ModelDef> v;
    v.push_back(block("block_a", {{-H, -H, 0, H, 14, 1, 0}, {0, -H, H, H, 26, 0, 1}}));
    v.push_back(block("block_b", {{-H, -H, 0, 0, 10, 1, 2},
                                  {0, -H, H, 0, 22, 0, 3},
                                  {-H, 0, 0, H, 16, 1, 4},
                                  {0, 0, H, H, 34, 0, 1}}));
    v.push_back(block("block_c", {{-H, -H, H, H, 8, 2, 3}, {-7, -7, 7, 7, 40, 0, 1}}));
    v.push_back(block("block_d",
                      {{-H, -H, H, 0, 18, 1, 0}, {-H, 0, 0, H, 30, 0, 2}, {0, 0, H, H, 9, 2, 4}}));
    v.push_back(block(
        "block_e", {{-H, -H, -4, H, 12, 1, 4}, {-4, -H, 4, H, 20, 0, 2}, {4, -H, H, H, 16, 1, 3}}));
    v.push_back(pizza_shop());
    v.push_back(hotel());
    v.push_back(mall());
    v.push_back(golf_course());
    v.push_back(construction_site());
    return v;
}

}  // namespace artgen
