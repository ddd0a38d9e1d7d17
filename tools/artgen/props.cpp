// Street furniture and plants, small models meant to be repeated (the renderer instances them).
#include "models.hpp"
#include "textures.hpp"

namespace artgen {

namespace {

// The crown is three stacked cones whose radii agree where they meet: 1.7 widens to 2.1 at y =
// 3.6, narrows to 1.3 at 5.0 and closes to a point at 5.9. Change a joint's radius or height in
// both cones, or the outline gets a step.
ModelDef round_tree() {
    ModelDef m("tree_round");
    int trunk = m.material("Trunk", hex("#7A5434"));
    int leaves = m.material("Leaves", hex("#5FA84A"));
    int dark = m.material("LeavesShade", hex("#4E9A3E"));
    Mesh& b = m.mesh(m.node("Tree"));
    // The trunk runs to 2.4, 0.4 m into the crown that starts at 2.0, so no gap shows between
    // them.
    b.cylinder(trunk, 0.2f, 0, 2.4f, 6);
    b.cone(dark, 1.7f, 2.1f, 2.0f, 3.6f, 8);
    b.cone(leaves, 2.1f, 1.3f, 3.6f, 5.0f, 8);
    b.cone(leaves, 1.3f, 0.0f, 5.0f, 5.9f, 8);
    return m;
}

ModelDef pine_tree() {
    ModelDef m("tree_pine");
    int trunk = m.material("Trunk", hex("#6B4A2E"));
    int leaves = m.material("Needles", hex("#2F7A45"));
    Mesh& b = m.mesh(m.node("Tree"));
    b.cylinder(trunk, 0.18f, 0, 1.5f, 6);
    // Each tier starts below the tip of the one under it and is wider there, which gives the
    // ragged outline. At y = 3.0 the lowest cone has shrunk to 1.8 * 1.2 / 3.0 = 0.72 m, while the
    // next begins at 1.4 m.
    b.cone(leaves, 1.8f, 0, 1.2f, 4.2f, 7);
    b.cone(leaves, 1.4f, 0, 3.0f, 5.8f, 7);
    b.cone(leaves, 0.9f, 0, 4.8f, 7.2f, 7);
    return m;
}

ModelDef street_light() {
    // A 6 m pole on the sidewalk, its arm and lamp reaching over the road towards +Z.
    ModelDef m("street_light");
    int pole = m.material("Pole", hex("#5B6169"));
    // The lamp needs a full MaterialDef because the name-and-colour form used for the pole has no
    // place for an emissive colour.
    MaterialDef lamp;
    lamp.name = "Lamp";
    lamp.color = glm::vec4(linear(hex("#FFF4D6")), 1);
    lamp.emissive = linear(hex("#FFE9B0"));
    int lit = m.material(lamp);
    Mesh& b = m.mesh(m.node("Light"));
    b.cylinder(pole, 0.22f, 0, 0.4f, 8);
    b.cylinder(pole, 0.09f, 0.4f, 6.0f, 8);
    b.box(pole, {-0.06f, 5.85f, 0}, {0.06f, 5.97f, 1.6f});
    // The housing overlaps the last 0.3 m of the arm (z 1.3 to 1.6), and the lit panel below hangs
    // from its underside at y = 5.75.
    b.box(pole, {-0.2f, 5.75f, 1.3f}, {0.2f, 5.95f, 2.0f});
    b.box(lit, {-0.16f, 5.7f, 1.36f}, {0.16f, 5.75f, 1.94f});
    return m;
}

ModelDef bench() {
    ModelDef m("bench");
    // White leaves the wood texture's own colours untinted, since the colour factor multiplies the
    // texture.
    int wood = m.material("Wood", hex("#FFFFFF"));
    m.material_at(wood).texture = m.texture("wood", wood_texture());
    int iron = m.material("Iron", hex("#33373C"));
    Mesh& b = m.mesh(m.node("Bench"));
    for (float x : {-0.7f, 0.7f}) {
        b.box(iron, {x - 0.04f, 0, -0.2f}, {x + 0.04f, 0.45f, 0.2f});
        b.box(iron, {x - 0.04f, 0.45f, -0.22f}, {x + 0.04f, 0.9f, -0.18f});
    }
    // Slats are 0.12 m wide at a 0.15 m pitch, leaving 3 cm gaps. They span y 0.42 to 0.47, so
    // they sink 3 cm into the iron legs, which end at 0.45.
    for (float z : {-0.15f, 0.0f, 0.15f})
        b.box(wood, {-0.9f, 0.42f, z - 0.06f}, {0.9f, 0.47f, z + 0.06f});
    for (float y : {0.6f, 0.78f}) b.box(wood, {-0.9f, y, -0.24f}, {0.9f, y + 0.1f, -0.19f});
    return m;
}

ModelDef bin() {
    ModelDef m("litter_bin");
    int body = m.material("Bin", hex("#2F6B4F"));
    int lid = m.material("Lid", hex("#33373C"));
    Mesh& b = m.mesh(m.node("Bin"));
    b.cylinder(body, 0.28f, 0, 0.85f, 8);
    b.cylinder(lid, 0.3f, 0.85f, 0.95f, 8);
    return m;
}

ModelDef hydrant() {
    ModelDef m("hydrant");
    int red = m.material("Hydrant", hex("#D7263D"));
    int cap = m.material("Cap", hex("#C9CCD1"));
    Mesh& b = m.mesh(m.node("Hydrant"));
    b.cylinder(red, 0.16f, 0, 0.6f, 8);
    b.cylinder(cap, 0.18f, 0.6f, 0.7f, 8);
    // One box pushed through the barrel makes both side outlets, each showing 0.25 - 0.16 = 0.09
    // m.
    b.box(red, {-0.25f, 0.35f, -0.06f}, {0.25f, 0.47f, 0.06f});
    return m;
}

ModelDef traffic_light() {
    // Stands at a junction corner; the signal head faces +Z.
    ModelDef m("traffic_light");
    int pole = m.material("Pole", hex("#3A3E44"));
    int head = m.material("Head", hex("#1E2024"));
    MaterialDef red;
    red.name = "Red";
    red.color = glm::vec4(linear(hex("#E63946")), 1);
    red.emissive = linear(hex("#E63946"));
    int r = m.material(red);
    // Amber gets no emissive colour, unlike red and green, so it reads as an unlit lens.
    int amber = m.material("Amber", hex("#6A5420"));
    MaterialDef green;
    green.name = "Green";
    green.color = glm::vec4(linear(hex("#3DDC84")), 1);
    green.emissive = linear(hex("#2FAF69"));
    int g = m.material(green);
    Mesh& b = m.mesh(m.node("Signal"));
    b.cylinder(pole, 0.1f, 0, 3.4f, 8);
    b.box(head, {-0.2f, 2.3f, 0.1f}, {0.2f, 3.4f, 0.45f});
    // The lenses start on the head's front face (z = 0.45) and stand 3 cm proud. Each is 0.24 m
    // tall with 0.08 m between them and 0.11 m left at the head's top and bottom.
    b.box(r, {-0.12f, 3.05f, 0.45f}, {0.12f, 3.29f, 0.48f});
    b.box(amber, {-0.12f, 2.73f, 0.45f}, {0.12f, 2.97f, 0.48f});
    b.box(g, {-0.12f, 2.41f, 0.45f}, {0.12f, 2.65f, 0.48f});
    return m;
}

ModelDef cone() {
    ModelDef m("traffic_cone");
    int orange = m.material("Cone", hex("#FF7A1A"));
    int white = m.material("Band", hex("#F4F4F4"));
    Mesh& b = m.mesh(m.node("Cone"));
    b.box(orange, {-0.22f, 0, -0.22f}, {0.22f, 0.04f, 0.22f});
    // The three sections share radii at their joints (0.1 at y = 0.32, 0.07 at y = 0.45), so the
    // white band continues the slope.
    b.cone(orange, 0.17f, 0.1f, 0.04f, 0.32f, 8);
    b.cone(white, 0.1f, 0.07f, 0.32f, 0.45f, 8);
    b.cone(orange, 0.07f, 0.0f, 0.45f, 0.7f, 8);
    return m;
}

ModelDef planter() {
    ModelDef m("planter");
    int stone = m.material("Stone", hex("#B8B2A8"));
    int bush = m.material("Bush", hex("#5FA84A"));
    int flowers = m.material("Flowers", hex("#F28DB2"));
    Mesh& b = m.mesh(m.node("Planter"));
    b.box_on_ground(stone, {-0.8f, 0, -0.8f}, {0.8f, 0.5f, 0.8f});
    // Bush and flowers both rise from the stone's top at y = 0.5; the bush tapers, so the flower
    // boxes' outer corners show through its sides.
    b.cone(bush, 0.7f, 0.3f, 0.5f, 1.2f, 7);
    b.box(flowers, {-0.5f, 0.5f, -0.5f}, {-0.2f, 0.7f, -0.2f});
    b.box(flowers, {0.2f, 0.5f, 0.2f}, {0.5f, 0.72f, 0.5f});
    return m;
}

// A round stage that the shop's vehicles and the showroom's drivers stand on: a low disc with
// a bright rim, its top at `height` so that what stands on it sits at y = height.
ModelDef stage(const std::string& name, float radius, float height, Rgb8 top, Rgb8 rim) {
    ModelDef m(name);
    int t = m.material("StageTop", top);
    int r = m.material("StageRim", rim);
    Mesh& b = m.mesh(m.node("Stage"));
    b.cylinder(r, radius, 0, height, 40);
    // The top disc covers all but the outer 6% of the rim-coloured one, and the ring lies 5 mm
    // higher so the surfaces don't fight for depth. With radius 3.6 and height 0.12, the disc
    // reaches 3.384 at y = 0.13 and the ring spans 2.16 to 2.268 at y = 0.135.
    b.cylinder(t, radius * 0.94f, height, height + 0.01f, 40);
    b.ring(r, radius * 0.6f, radius * 0.63f, height + 0.015f, 40);
    return m;
}

}  // namespace

// Builds every prop afresh on each call. Material indices belong to the model that returned them,
// so none are shared between entries.
std::vector<ModelDef> props() {
    std::vector<ModelDef> v;
    v.push_back(round_tree());
    v.push_back(pine_tree());
    v.push_back(street_light());
    v.push_back(bench());
    v.push_back(bin());
    v.push_back(hydrant());
    v.push_back(traffic_light());
    v.push_back(cone());
    v.push_back(planter());
    v.push_back(stage("stage_turntable", 3.6f, 0.12f, hex("#3A3F47"), hex("#F5C542")));
    v.push_back(stage("stage_showroom", 6.0f, 0.1f, hex("#E9E4DA"), hex("#3DDC84")));
    return v;
}

}  // namespace artgen
