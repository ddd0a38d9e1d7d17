// Zone markers: a ring (or frame) on the ground, a translucent light column 45 m tall
// that reads above the roofs, and an icon block with the zone's letter on its four sides.
// Pick-up green with P, drop-off orange with D, fail red with chevrons and "!", water blue
// with waves.
#include <cmath>

#include "models.hpp"
#include "textures.hpp"

namespace artgen {

namespace {

constexpr float kColumnHeight = 45.0f;  // above the tallest roof (40 m)

Image icon_image(const std::string& letter, Rgb8 colour) {
    Image img(128, 128, colour);
    img.rect(0, 0, 128, 8, hex("#FFFFFF"));
    img.rect(0, 120, 128, 8, hex("#FFFFFF"));
    img.rect(0, 0, 8, 128, hex("#FFFFFF"));
    img.rect(120, 0, 8, 128, hex("#FFFFFF"));
    if (letter == "~") {
        for (int row : {42, 70, 98})
            for (int x = 18; x < 110; ++x) {
                int y = row + int(std::lround(7 * std::sin(x * 6.2831853 / 30.0)));
                img.rect(x, y - 5, 1, 10, hex("#FFFFFF"));
            }
    } else {
        int w = Image::text_width(letter, 12);
        img.text(letter, (128 - w) / 2, (128 - 84) / 2, 12, hex("#FFFFFF"));
    }
    return img;
}

struct ZoneLook {
    std::string name, letter;
    Rgb8 colour;
};

int glow(ModelDef& m, const std::string& name, Rgb8 c, float alpha, float strength) {
    MaterialDef g;
    g.name = name;
    g.color = glm::vec4(linear(c), alpha);
    g.emissive = linear(c) * strength;
    return m.material(g);
}

void beacon(ModelDef& m, Rgb8 colour, float radius, const std::string& letter) {
    int column = glow(m, "Beacon", colour, 0.28f, 0.8f);
    int core = glow(m, "BeaconCore", mix(colour, hex("#FFFFFF"), 0.5f), 0.35f, 1.0f);
    Mesh& b = m.mesh(m.node("Beacon"));
    b.cylinder(column, radius, 0.05f, kColumnHeight, 12);
    b.cylinder(core, radius * 0.35f, 0.05f, kColumnHeight + 1.0f, 8);
    int icon = glow(m, "Icon", hex("#FFFFFF"), 1.0f, 0.6f);
    m.material_at(icon).texture = m.texture("icon", icon_image(letter, colour));
    // The icon twice: at eye height for the driver, and a large one over the column's top
    // that reads from across the city.
    Mesh& i = m.mesh(m.node("Icon", 0, {0, 4.5f, 0}));
    i.box(icon, {-1.2f, -1.2f, -1.2f}, {1.2f, 1.2f, 1.2f});
    Mesh& top = m.mesh(m.node("IconHigh", 0, {0, kColumnHeight + 3.0f, 0}));
    top.box(icon, {-2.5f, -2.5f, -2.5f}, {2.5f, 2.5f, 2.5f});
}

ModelDef round_zone(const ZoneLook& z) {
    ModelDef m(z.name);
    int ring = glow(m, "Ring", z.colour, 1.0f, 0.6f);
    int disc = glow(m, "Floor", z.colour, 0.3f, 0.3f);
    Mesh& b = m.mesh(m.node("Ring"));
    b.ring(ring, 3.2f, 3.7f, 0.06f, 32);
    b.ring(disc, 0.0f, 3.2f, 0.05f, 32);
    // Corner ticks that say where to stop.
    for (float turn : {0.0f, 90.0f, 180.0f, 270.0f}) {
        b.set_placement(turn_y(turn));
        b.box_on_ground(ring, {-0.15f, 0.05f, 2.2f}, {0.15f, 0.07f, 3.0f});
    }
    b.set_placement(glm::mat4(1.0f));
    beacon(m, z.colour, 1.6f, z.letter);
    return m;
}

ModelDef fail_zone() {
    // The fail zone's trigger is 18 x 18 m: a chevron frame round it.
    ModelDef m("zone_fail");
    Rgb8 red = hex("#E63946");
    MaterialDef band;
    band.name = "Chevrons";
    band.texture = m.texture("chevrons", chevron_texture());
    band.emissive = linear(red) * 0.3f;
    int mat = m.material(band);
    int floor = glow(m, "Floor", red, 0.22f, 0.2f);
    Mesh& b = m.mesh(m.node("Frame"));
    UvRect u;
    u.metres_per_tile = {1.5f, 1.5f};
    for (float turn : {0.0f, 90.0f, 180.0f, 270.0f}) {
        b.set_placement(turn_y(turn));
        b.box_on_ground(mat, {-9.0f, 0.06f, 7.5f}, {7.5f, 0.1f, 9.0f}, u);
    }
    b.set_placement(glm::mat4(1.0f));
    b.polygon(
        floor,
        {{-7.5f, 0.07f, -7.5f}, {-7.5f, 0.07f, 7.5f}, {7.5f, 0.07f, 7.5f}, {7.5f, 0.07f, -7.5f}});
    beacon(m, red, 2.0f, "!");
    return m;
}

ModelDef water_zone() {
    // Marks the harbour's fall zone: a blue column and a wave icon over the water.
    ModelDef m("zone_water");
    Rgb8 blue = hex("#3A8FD1");
    beacon(m, blue, 2.0f, "~");
    return m;
}

}  // namespace

std::vector<ModelDef> zones() {
    std::vector<ModelDef> v;
    v.push_back(round_zone({"zone_pickup", "P", hex("#3DDC84")}));
    v.push_back(round_zone({"zone_drop", "D", hex("#FF9F1C")}));
    v.push_back(fail_zone());
    v.push_back(water_zone());
    return v;
}

}  // namespace artgen
