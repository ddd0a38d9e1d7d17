// Player vehicles and traffic cars.
// Conventions: metres, +Y up, the front faces +Z, the driver's left is +X, the origin is the
// footprint centre on the ground. Wheels are child nodes Wheel_FL/FR/RL/RR pivoted at their
// centres; lamps sit under child nodes Headlights and BrakeLights so that they can be lit.
#include <functional>
#include <string>

#include "models.hpp"
#include "textures.hpp"

namespace artgen {

namespace {

struct CarLook {
    std::string name;
    float length = 4.4f, width = 1.8f;
    float wheel_radius = 0.33f, wheel_width = 0.24f;
    float wheel_inset = 0.75f;  // wheel centre from each end, metres
    float sill = 0.28f;         // body bottom above ground
    float belt = 1.0f;          // body top (window line)
    float roof = 1.45f;
    float cabin_back = -1.3f, cabin_front = 0.9f;   // where the cabin meets the body (z)
    float rear_slope = 0.35f, front_slope = 0.55f;  // how far the roof edge sits in from them
    float cabin_inset = 0.08f;                      // each side
    Rgb8 paint;
    float metallic = 0.2f;
    int pillars = 1;  // side window splits
};

struct Kit {
    int paint, glass, dark, tyre, hub, lamp, brake, chrome;
};

Kit common_kit(ModelDef& m, const CarLook& look) {
    Kit k;
    MaterialDef paint;
    paint.name = "Paint";
    paint.color = glm::vec4(linear(look.paint), 1);
    paint.metallic = look.metallic;
    paint.roughness = 0.45f;
    k.paint = m.material(paint);
    MaterialDef glass;
    glass.name = "Glass";
    glass.color = glm::vec4(linear(hex("#24364A")), 1);
    glass.metallic = 0.1f;
    glass.roughness = 0.15f;
    k.glass = m.material(glass);
    k.dark = m.material("Trim", hex("#2A2C30"));
    k.tyre = m.material("Tyre", hex("#1C1C1E"));
    k.hub = m.material("Hub", hex("#C9CCD1"));
    MaterialDef lamp;
    lamp.name = "Headlight";
    lamp.color = glm::vec4(linear(hex("#FFF6D8")), 1);
    lamp.emissive = linear(hex("#FFF0C0"));
    k.lamp = m.material(lamp);
    MaterialDef brake;
    brake.name = "BrakeLight";
    brake.color = glm::vec4(linear(hex("#C4161C")), 1);
    brake.emissive = linear(hex("#5A0A0C"));
    k.brake = m.material(brake);
    MaterialDef chrome;
    chrome.name = "Chrome";
    chrome.color = glm::vec4(linear(hex("#D8DCE2")), 1);
    chrome.metallic = 1.0f;
    chrome.roughness = 0.2f;
    k.chrome = m.material(chrome);
    return k;
}

void wheel(ModelDef& m, const Kit& k, const std::string& name, glm::vec3 centre, float r, float w,
           bool left) {
    int n = m.node(name, 0, centre);
    Mesh& mesh = m.mesh(n);
    mesh.set_placement(turn_z(90));  // the cylinder's axis becomes the axle (X)
    mesh.cylinder(k.tyre, r, -w / 2, w / 2, 12);
    float side = left ? 1.0f : -1.0f;
    mesh.set_placement(at({side * (w / 2), 0, 0}) * turn_z(90));
    mesh.cylinder(k.hub, r * 0.55f, -0.02f, 0.02f, 8);
}

void four_wheels(ModelDef& m, const Kit& k, float half_track, float front_z, float rear_z, float r,
                 float w) {
    wheel(m, k, "Wheel_FL", {half_track, r, front_z}, r, w, true);
    wheel(m, k, "Wheel_FR", {-half_track, r, front_z}, r, w, false);
    wheel(m, k, "Wheel_RL", {half_track, r, rear_z}, r, w, true);
    wheel(m, k, "Wheel_RR", {-half_track, r, rear_z}, r, w, false);
}

// A cabin as a prism with sloped glass at both ends and side windows.
void cabin(Mesh& mesh, const Kit& k, float hx, float y0, float y1, float zb, float zf, float rb,
           float rf, int pillars) {
    float zb2 = zb + rb, zf2 = zf - rf;
    mesh.polygon(k.paint, {{hx, y1, zf2}, {hx, y0, zf}, {hx, y0, zb}, {hx, y1, zb2}});
    mesh.polygon(k.paint, {{-hx, y1, zb2}, {-hx, y0, zb}, {-hx, y0, zf}, {-hx, y1, zf2}});
    mesh.polygon(k.glass,
                 {{-hx, y1, zf2}, {-hx, y0, zf}, {hx, y0, zf}, {hx, y1, zf2}});  // windscreen
    mesh.polygon(k.glass, {{hx, y1, zb2}, {hx, y0, zb}, {-hx, y0, zb}, {-hx, y1, zb2}});    // rear
    mesh.polygon(k.paint, {{-hx, y1, zb2}, {-hx, y1, zf2}, {hx, y1, zf2}, {hx, y1, zb2}});  // roof
    // Side windows just proud of the panels, split by pillars.
    float inset = 0.07f, e = 0.012f;
    float a0 = zb + inset + rb * 0.3f, a1 = zf - inset - rf * 0.3f;
    float top0 = zb2 + inset, top1 = zf2 - inset;
    for (int i = 0; i < pillars; ++i) {
        float t0 = float(i) / pillars, t1 = float(i + 1) / pillars;
        float gap = i + 1 < pillars ? 0.06f : 0.0f;
        float lo0 = a0 + (a1 - a0) * t0, lo1 = a0 + (a1 - a0) * t1 - gap;
        float hi0 = top0 + (top1 - top0) * t0, hi1 = top0 + (top1 - top0) * t1 - gap;
        float ya = y0 + 0.06f, yb = y1 - 0.06f;
        mesh.polygon(k.glass,
                     {{hx + e, yb, hi1}, {hx + e, ya, lo1}, {hx + e, ya, lo0}, {hx + e, yb, hi0}});
        mesh.polygon(
            k.glass,
            {{-hx - e, yb, hi0}, {-hx - e, ya, lo0}, {-hx - e, ya, lo1}, {-hx - e, yb, hi1}});
    }
}

void lamps(ModelDef& m, const Kit& k, float hx, float y, float front, float rear, float size) {
    int head = m.node("Headlights");
    Mesh& h = m.mesh(head);
    for (float s : {1.0f, -1.0f})
        h.box(k.lamp, {s * hx - size, y - 0.07f, front - 0.02f},
              {s * hx + size, y + 0.07f, front + 0.03f});
    int brake = m.node("BrakeLights");
    Mesh& b = m.mesh(brake);
    for (float s : {1.0f, -1.0f})
        b.box(k.brake, {s * hx - size, y - 0.06f, rear - 0.03f},
              {s * hx + size, y + 0.06f, rear + 0.02f});
}

ModelDef car(const CarLook& c, const std::function<void(ModelDef&, const Kit&)>& extra = {}) {
    ModelDef m(c.name);
    Kit k = common_kit(m, c);
    float hx = c.width / 2, hz = c.length / 2;
    int body = m.node("Body");
    Mesh& b = m.mesh(body);
    b.box(k.paint, {-hx, c.sill, -hz + 0.08f}, {hx, c.belt, hz - 0.08f});
    // Bumpers, a grille and a dark sill line give the body its ends.
    b.box(k.dark, {-hx - 0.02f, c.sill - 0.02f, hz - 0.12f},
          {hx + 0.02f, c.sill + 0.22f, hz + 0.02f});
    b.box(k.dark, {-hx - 0.02f, c.sill - 0.02f, -hz - 0.02f},
          {hx + 0.02f, c.sill + 0.22f, -hz + 0.12f});
    b.box(k.dark, {-hx * 0.45f, c.sill + 0.3f, hz - 0.09f},
          {hx * 0.45f, c.belt - 0.12f, hz - 0.05f});
    cabin(b, k, hx - c.cabin_inset, c.belt, c.roof, c.cabin_back, c.cabin_front, c.rear_slope,
          c.front_slope, c.pillars);
    // Wheel arches read as dark blocks behind the tyres.
    for (float z : {hz - c.wheel_inset, -hz + c.wheel_inset})
        for (float s : {1.0f, -1.0f})
            b.box(k.dark, {s > 0 ? hx - 0.02f : -hx - 0.01f, c.sill, z - c.wheel_radius - 0.05f},
                  {s > 0 ? hx + 0.01f : -hx + 0.02f, c.sill + c.wheel_radius * 0.9f,
                   z + c.wheel_radius + 0.05f});
    four_wheels(m, k, hx - c.wheel_width / 2 + 0.02f, hz - c.wheel_inset, -hz + c.wheel_inset,
                c.wheel_radius, c.wheel_width);
    lamps(m, k, hx - 0.3f, c.belt - 0.18f, hz - 0.04f, -hz + 0.04f, 0.2f);
    if (extra) extra(m, k);
    return m;
}

ModelDef taxi() {
    CarLook c;
    c.name = "city_taxi";
    c.length = 4.5f;
    c.paint = hex("#FFC629");
    c.pillars = 2;
    return car(c, [c](ModelDef& m, const Kit&) {
        int checker = m.material("Checker", hex("#FFFFFF"));
        m.material_at(checker).texture = m.texture("checker", checker_texture());
        int sign_mat = m.material("TaxiSign", hex("#FFFFFF"));
        m.material_at(sign_mat).texture =
            m.texture("taxi_sign", sign_texture("TAXI", hex("#FFE27A"), hex("#1A1A1A"), 128, 48));
        m.material_at(sign_mat).emissive = linear(hex("#403410"));
        Mesh& b = m.mesh(1);
        float hx = c.width / 2 + 0.01f, hz = c.length / 2 - 0.2f;
        UvRect band;
        band.metres_per_tile = {0.3f, 0.3f};
        // A checker band along each flank, just proud of the panels.
        for (float side : {1.0f, -1.0f})
            b.box(checker, {side > 0 ? hx - 0.02f : -hx, c.belt - 0.3f, -hz},
                  {side > 0 ? hx : -hx + 0.02f, c.belt - 0.04f, hz}, band);
        b.box(sign_mat, {-0.4f, c.roof, -0.5f}, {0.4f, c.roof + 0.28f, -0.2f});
    });
}

ModelDef limousine() {
    CarLook c;
    c.name = "vip_limousine";
    c.length = 6.0f;
    c.width = 1.9f;
    c.paint = hex("#121316");
    c.metallic = 0.6f;
    c.roof = 1.42f;
    c.cabin_back = -2.2f;
    c.cabin_front = 1.4f;
    c.wheel_inset = 0.9f;
    c.pillars = 3;
    return car(c, [c](ModelDef& m, const Kit& k) {
        Mesh& b = m.mesh(1);
        float hx = c.width / 2 + 0.015f, hz = c.length / 2;
        // Chrome: a waist strip, a grille and the bumpers' tops.
        b.box(k.chrome, {-hx, c.belt - 0.08f, -hz + 0.2f}, {hx, c.belt - 0.03f, hz - 0.2f});
        b.box(k.chrome, {-hx * 0.5f, c.sill + 0.3f, hz - 0.08f},
              {hx * 0.5f, c.belt - 0.1f, hz - 0.03f});
        b.box(k.chrome, {-hx, c.sill + 0.2f, hz - 0.1f}, {hx, c.sill + 0.26f, hz + 0.03f});
        b.box(k.chrome, {-hx, c.sill + 0.2f, -hz - 0.03f}, {hx, c.sill + 0.26f, -hz + 0.1f});
        b.box(k.chrome, {-0.04f, c.belt, hz - 0.5f},
              {0.04f, c.belt + 0.12f, hz - 0.38f});  // mascot
    });
}

ModelDef golf_cart() {
    ModelDef m("golf_cart");
    CarLook look;
    look.paint = hex("#F7F7F4");
    Kit k = common_kit(m, look);
    int green = m.material("Canopy", hex("#1E9E4A"));
    int seat = m.material("Seat", hex("#157A38"));
    float hx = 0.6f, hz = 1.2f;
    int body = m.node("Body");
    Mesh& b = m.mesh(body);
    b.box(k.paint, {-hx, 0.25f, -hz + 0.05f}, {hx, 0.55f, hz - 0.05f});               // tub
    b.box(k.paint, {-hx, 0.55f, 0.55f}, {hx, 0.85f, hz - 0.05f});                     // nose
    b.box(green, {-hx - 0.01f, 0.42f, -hz + 0.05f}, {hx + 0.01f, 0.5f, hz - 0.05f});  // side stripe
    b.box(k.dark, {-hx - 0.02f, 0.22f, hz - 0.1f}, {hx + 0.02f, 0.38f, hz + 0.02f});
    b.box(seat, {-hx + 0.08f, 0.55f, -0.45f}, {hx - 0.08f, 0.75f, 0.1f});   // seat
    b.box(seat, {-hx + 0.08f, 0.75f, -0.5f}, {hx - 0.08f, 1.15f, -0.38f});  // backrest
    b.box(k.paint, {-hx, 0.55f, -hz + 0.05f}, {hx, 0.8f, -0.55f});          // bag deck
    for (float x : {hx - 0.05f, -hx + 0.05f})
        for (float z : {0.6f, -0.95f})
            b.box(k.dark, {x - 0.03f, 0.55f, z - 0.03f}, {x + 0.03f, 1.85f, z + 0.03f});
    b.box(green, {-hx - 0.08f, 1.85f, -1.15f}, {hx + 0.08f, 1.93f, 0.8f});  // canopy
    b.box(k.glass, {-hx + 0.05f, 1.0f, 0.6f}, {hx - 0.05f, 1.8f, 0.63f});   // windscreen
    b.box(k.dark, {-0.18f, 0.85f, 0.3f}, {0.18f, 0.9f, 0.45f});             // wheel hub
    b.set_placement(at({0, 0.85f, 0.45f}) * turn_x(-30));
    b.cylinder(k.dark, 0.18f, 0.02f, 0.05f, 10);  // steering wheel
    four_wheels(m, k, hx - 0.06f, 0.8f, -0.8f, 0.22f, 0.16f);
    lamps(m, k, 0.38f, 0.7f, hz - 0.04f, -hz + 0.04f, 0.09f);
    // The driver is not part of the model: the vehicle prefab seats models/driver_seated.glb
    // at (0.25, 0.75, -0.2) wearing the player's driver material.
    return m;
}

ModelDef scooter() {
    ModelDef m("pizza_scooter");
    CarLook look;
    look.paint = hex("#E0202A");
    Kit k = common_kit(m, look);
    int box_mat = m.material("PizzaBox", hex("#FFFFFF"));
    m.material_at(box_mat).texture =
        m.texture("pizza_sign", sign_texture("PIZZA", hex("#FFFFFF"), hex("#D7263D"), 128, 64));
    int seat = m.material("Seat", hex("#222222"));
    int body = m.node("Body");
    Mesh& b = m.mesh(body);
    b.box(k.paint, {-0.2f, 0.3f, -0.75f}, {0.2f, 0.62f, 0.1f});    // rear body
    b.box(k.dark, {-0.17f, 0.25f, -0.1f}, {0.17f, 0.35f, 0.55f});  // floor board
    b.set_placement(at({0, 0.3f, 0.55f}) * turn_x(-18));
    b.box(k.paint, {-0.22f, 0.0f, -0.06f}, {0.22f, 0.75f, 0.08f});  // leg shield
    b.box(k.glass, {-0.17f, 0.9f, -0.02f}, {0.17f, 1.2f, 0.0f});    // fly screen
    b.set_placement(glm::mat4(1.0f));
    b.box(k.dark, {-0.33f, 1.02f, 0.6f}, {0.33f, 1.06f, 0.66f});  // handlebar
    b.box(seat, {-0.17f, 0.62f, -0.65f}, {0.17f, 0.72f, -0.05f});
    b.box(k.dark, {-0.26f, 0.72f, -0.9f}, {0.26f, 0.76f, -0.55f});  // rack
    b.box(box_mat, {-0.25f, 0.76f, -0.9f}, {0.25f, 1.2f, -0.5f});   // pizza box
    // Two wheels: the front one under Wheel_FL, the rear under Wheel_RL; Wheel_FR and Wheel_RR
    // are empty pivots at the same places so every vehicle has the same four names.
    wheel(m, k, "Wheel_FL", {0, 0.22f, 0.68f}, 0.22f, 0.1f, true);
    m.node("Wheel_FR", 0, {0, 0.22f, 0.68f});
    wheel(m, k, "Wheel_RL", {0, 0.22f, -0.62f}, 0.22f, 0.1f, true);
    m.node("Wheel_RR", 0, {0, 0.22f, -0.62f});
    int head = m.node("Headlights");
    m.mesh(head).box(k.lamp, {-0.08f, 0.9f, 0.62f}, {0.08f, 1.0f, 0.7f});
    int brake = m.node("BrakeLights");
    m.mesh(brake).box(k.brake, {-0.12f, 0.5f, -0.8f}, {0.12f, 0.58f, -0.74f});
    // The prefab seats the driver at (0, 0.72, -0.3).
    return m;
}

}  // namespace

std::vector<ModelDef> player_vehicles() {
    std::vector<ModelDef> v;
    v.push_back(golf_cart());
    v.push_back(scooter());
    v.push_back(taxi());
    v.push_back(limousine());
    return v;
}

std::vector<ModelDef> traffic_cars() {
    std::vector<ModelDef> v;
    CarLook sedan;
    sedan.name = "traffic_sedan";
    sedan.length = 4.3f;
    sedan.paint = hex("#8C9096");
    v.push_back(car(sedan));
    // Colour variants: never white, red, yellow or black, which are the player's vehicles.
    sedan.name = "traffic_sedan_green";
    sedan.paint = hex("#3E7A5A");
    v.push_back(car(sedan));
    CarLook hatch;
    hatch.name = "traffic_hatch";
    hatch.length = 3.8f;
    hatch.width = 1.7f;
    hatch.paint = hex("#2E3F5C");
    hatch.cabin_back = -1.75f;
    hatch.rear_slope = 0.12f;
    hatch.cabin_front = 0.7f;
    hatch.wheel_inset = 0.6f;
    v.push_back(car(hatch));
    hatch.name = "traffic_hatch_lilac";
    hatch.paint = hex("#8E7CC3");
    v.push_back(car(hatch));
    CarLook van;
    van.name = "traffic_van";
    van.length = 4.8f;
    van.width = 1.9f;
    van.paint = hex("#6E2F36");
    van.belt = 1.1f;
    van.roof = 2.05f;
    van.cabin_back = -2.3f;
    van.rear_slope = 0.02f;
    van.cabin_front = 1.5f;
    van.front_slope = 0.5f;
    van.cabin_inset = 0.02f;
    van.pillars = 3;
    van.wheel_radius = 0.35f;
    v.push_back(car(van));
    CarLook suv;
    suv.name = "traffic_suv";
    suv.length = 4.6f;
    suv.width = 1.9f;
    suv.paint = hex("#4F6D8F");
    suv.sill = 0.4f;
    suv.belt = 1.15f;
    suv.roof = 1.75f;
    suv.cabin_back = -2.0f;
    suv.rear_slope = 0.1f;
    suv.wheel_radius = 0.38f;
    suv.pillars = 2;
    v.push_back(car(suv));
    return v;
}

}  // namespace artgen
