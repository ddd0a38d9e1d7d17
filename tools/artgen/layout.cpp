// Paving a road graph.
// Needs: content/roads.json, nodes at grid points joined by axis-aligned edges; the road is
// 12 m wide, junction squares 12 x 12 m at the nodes.
// How: every node gets the junction piece its set of roads asks for (cross, tee or corner,
// turned so its closed sides face where no road leaves); every edge a straight piece between
// the junctions, stretched when the edge is not 40 m; every square of four edges a block with
// a sidewalk ring; the side of an edge with no block beside it is the city's edge and gets a
// verge with trees and benches. Street lights stand on both sidewalks of every edge, signals
// on the corners of every crossroads.
#include "layout.hpp"

#include <cmath>
#include <map>
#include <set>
#include <stdexcept>

#include <nlohmann/json.hpp>

namespace artgen {

namespace {

using nlohmann::json;

constexpr float kHalfRoad = 6.0f;
constexpr float kJunction = 12.0f;
constexpr float kStraight = 28.0f;  // the straight model's length

struct Point {
    float x, z;
    bool operator<(const Point& o) const { return x < o.x || (x == o.x && z < o.z); }
};

// Directions as bits: north +Z, east +X, south -Z, west -X.
enum : int { kNorth = 1, kEast = 2, kSouth = 4, kWest = 8 };

json object(const std::string& name, Point at, float yaw, const std::string& model,
            bool shadows = true) {
    json o;
    o["name"] = name;
    // Centimetres are as fine as a city is placed; rounding keeps the file free of float noise.
    auto cm = [](float v) { return double(std::lround(v * 100)) / 100; };
    o["position"] = {cm(at.x), 0, cm(at.z)};
    if (yaw != 0) o["rotation"] = {0, cm(yaw), 0};
    json mr = {{"type", "MeshRenderer"}, {"model", "models/" + model + ".glb"}};
    if (!shadows) mr["cast_shadows"] = false;
    o["components"] = json::array({mr});
    return o;
}

std::string id(Point p) {
    auto part = [](float v) {
        const long n = std::lround(v);
        std::string digits = std::to_string(std::labs(n));
        if (n < 0) digits.insert(0, 1, 'm');
        return digits;
    };
    std::string out = "x";
    out += part(p.x);
    out += 'z';
    out += part(p.z);
    return out;
}

// The junction model and its turn for the roads leaving a node. As loaded, the tee's closed
// side is its +X, the corner's +X and +Z; a turn of `yaw` degrees takes +Z to (sin, cos) and +X to
// (cos, -sin), as the engine's transforms do.
std::pair<std::string, float> junction_for(int roads, bool centre) {
    const int closed = ~roads & 15;
    switch (closed) {
        case 0:
            return {centre ? "junction_box" : "junction_cross", 0};
        case kEast:
            return {"junction_tee", 0};
        case kSouth:
            return {"junction_tee", 90};
        case kWest:
            return {"junction_tee", 180};
        case kNorth:
            return {"junction_tee", 270};
        case kEast | kNorth:
            return {"junction_corner", 0};
        case kSouth | kEast:
            return {"junction_corner", 90};
        case kWest | kSouth:
            return {"junction_corner", 180};
        case kNorth | kWest:
            return {"junction_corner", 270};
        default:
            return {"junction_cross", 0};  // a dead end or a straight run: open asphalt
    }
}

// A flat asphalt Shape under a road piece: what a view without models draws.
void paved(json& piece, float across, float along) {
    piece["components"].push_back({{"type", "Shape"},
                                   {"kind", "Box"},
                                   {"size", {across, along}},
                                   {"color", {0.25, 0.25, 0.27, 1}}});
}

}  // namespace

std::string streets_prefab(const std::string& roads_json, const std::string& file) {
    json roads;
    try {
        roads = json::parse(roads_json);
    } catch (const json::exception& e) {
        throw std::runtime_error(file + ": not JSON (" + e.what() + ")");
    }
    std::map<std::string, Point> nodes;
    for (size_t i = 0; i < roads.at("nodes").size(); ++i) {
        const json& n = roads["nodes"][i];
        const std::string at = file + ": nodes[" + std::to_string(i) + "]";
        if (!n.contains("id") || !n.contains("at") || n["at"].size() != 2)
            throw std::runtime_error(at + ": needs an id and an \"at\" of two numbers");
        nodes[n["id"].get<std::string>()] = {n["at"][0].get<float>(), n["at"][1].get<float>()};
    }
    std::map<Point, int> leaving;             // direction bits per node
    std::set<std::pair<Point, Point>> edges;  // (west or south end, other end)
    json straights = json::array();
    for (size_t i = 0; i < roads.at("edges").size(); ++i) {
        const json& e = roads["edges"][i];
        const std::string at = file + ": edges[" + std::to_string(i) + "]";
        if (e.size() != 2 || !nodes.count(e[0].get<std::string>()) ||
            !nodes.count(e[1].get<std::string>()))
            throw std::runtime_error(at + ": needs two node ids that are in \"nodes\"");
        Point a = nodes[e[0].get<std::string>()], b = nodes[e[1].get<std::string>()];
        if (b < a) std::swap(a, b);
        const bool along_z = a.x == b.x;
        if (!along_z && a.z != b.z) throw std::runtime_error(at + ": roads run along x or z only");
        const float length = along_z ? b.z - a.z : b.x - a.x;
        if (length <= kJunction) throw std::runtime_error(at + ": shorter than two half junctions");
        leaving[a] |= along_z ? kNorth : kEast;
        leaving[b] |= along_z ? kSouth : kWest;
        edges.insert({a, b});
        json piece = object("Road_" + id(a) + "_" + id(b), {(a.x + b.x) / 2, (a.z + b.z) / 2},
                            along_z ? 0.0f : 90.0f, "road_straight", false);
        const float stretch = (length - kJunction) / kStraight;
        if (std::abs(stretch - 1) > 1e-4f) piece["scale"] = {1, 1, stretch};
        paved(piece, 2 * kHalfRoad, kStraight);
        straights.push_back(piece);
    }

    // A turn that takes model +Z to the direction (dx, dz).
    auto facing = [](float dx, float dz) {
        return std::fmod(std::atan2(dx, dz) * 180.0f / 3.14159265f + 360.0f, 360.0f);
    };
    json junctions = json::array(), signals = json::array();
    for (const auto& [p, bits] : leaving) {
        auto [model, yaw] = junction_for(bits, p.x == 0 && p.z == 0);
        json piece = object("Junction_" + id(p), p, yaw, model, false);
        paved(piece, kJunction, kJunction);
        junctions.push_back(piece);
        if (bits != 15) continue;
        // A crossroads gets a signal for each approach on the corner at the driver's right
        // (traffic keeps right), its lamps towards the cars that come. For cars arriving from
        // direction d (seen from the junction) that corner is d + (-d.z, d.x), half a road out: the
        // world is left-handed, so the right of a car heading v is (v.z, -v.x).
        const Point from[4] = {{0, 1}, {1, 0}, {0, -1}, {-1, 0}};
        const char* names[4] = {"N", "E", "S", "W"};
        for (int i = 0; i < 4; ++i) {
            const Point d = from[i];
            const float c = kHalfRoad + 0.5f;
            const Point at{p.x + (d.x - d.z) * c, p.z + (d.z + d.x) * c};
            signals.push_back(
                object("Signal_" + id(p) + "_" + names[i], at, facing(d.x, d.z), "traffic_light"));
        }
    }

    // Blocks: the squares whose four sides are edges, found from their south-west corners.
    auto east_of = [&](Point p) -> const Point* {
        for (const auto& e : edges)
            if (e.first.x == p.x && e.first.z == p.z && e.second.z == p.z) return &e.second;
        return nullptr;
    };
    auto north_of = [&](Point p) -> const Point* {
        for (const auto& e : edges)
            if (e.first.x == p.x && e.first.z == p.z && e.second.x == p.x) return &e.second;
        return nullptr;
    };
    std::set<Point> blocks;  // centres
    for (const auto& [p, bits] : leaving) {
        const Point* e = east_of(p);
        const Point* n = north_of(p);
        if (!e || !n) continue;
        const Point* ne1 = north_of(*e);
        const Point* ne2 = east_of(*n);
        if (ne1 && ne2 && ne1->x == ne2->x && ne1->z == ne2->z)
            blocks.insert({(p.x + e->x) / 2, (p.z + n->z) / 2});
    }
    json sidewalks = json::array();
    for (const auto& c : blocks) {
        sidewalks.push_back(object("Sidewalk_" + id(c), c, 0, "sidewalk_ring", false));
        // A hydrant on the block's east sidewalk, clear of the crossings.
        sidewalks.push_back(object("Hydrant_" + id(c), {c.x + 13.5f, c.z + 8.0f}, 90, "hydrant"));
    }

    // Along each edge: lights on both sidewalks, and on a side with no block a verge.
    json lights = json::array(), verge = json::array();
    int tree = 0;
    for (const auto& [a, b] : edges) {
        const bool along_z = a.x == b.x;
        const Point mid{(a.x + b.x) / 2, (a.z + b.z) / 2};
        const float half_block = (along_z ? b.z - a.z : b.x - a.x) / 2;
        for (float side : {1.0f, -1.0f}) {
            // The unit vector from the road towards this side, and a point along the road.
            const Point out = along_z ? Point{side, 0} : Point{0, side};
            auto along = [&](float d, float off) {
                return along_z ? Point{mid.x + out.x * off, mid.z + d}
                               : Point{mid.x + d, mid.z + out.z * off};
            };
            const std::string name = id(a) + "_" + id(b) + (side > 0 ? "_a" : "_b");
            lights.push_back(object("Light_" + name, along(side * 7, kHalfRoad + 0.5f),
                                    facing(-out.x, -out.z), "street_light"));
            const Point beside{mid.x + out.x * half_block, mid.z + out.z * half_block};
            if (along_z ? blocks.count({beside.x, mid.z}) : blocks.count({mid.x, beside.z}))
                continue;
            // The verge: a 2 m sidewalk with its kerb to the road, trees beyond it, a bench
            // and a bin between the trees facing the road.
            // The strip model's kerb runs along its -X edge: turn its +X to point away from the
            // road.
            const float strip_yaw =
                std::fmod(std::atan2(-out.z, out.x) * 180.0f / 3.14159265f + 360.0f, 360.0f);
            verge.push_back(
                object("Verge_" + name, along(0, kHalfRoad), strip_yaw, "sidewalk_strip", false));
            for (float d : {-9.0f, 9.0f})
                verge.push_back(object("Tree_" + name + (d < 0 ? "_1" : "_2"),
                                       along(d, kHalfRoad + 4.0f), 0,
                                       (tree++ % 3 == 2) ? "tree_pine" : "tree_round"));
            verge.push_back(object("Bench_" + name, along(0, kHalfRoad + 3.0f),
                                   facing(-out.x, -out.z), "bench"));
            verge.push_back(object("Bin_" + name, along(1.6f, kHalfRoad + 2.6f), 0, "litter_bin"));
        }
    }

    json prefab;
    prefab["name"] = "Streets";
    prefab["children"] = json::array({
        {{"name", "Junctions"}, {"children", junctions}},
        {{"name", "Roads"}, {"children", straights}},
        {{"name", "Sidewalks"}, {"children", sidewalks}},
        {{"name", "Lights"}, {"children", lights}},
        {{"name", "Signals"}, {"children", signals}},
        {{"name", "Verge"}, {"children", verge}},
    });
    return prefab.dump(1) + "\n";
}

}  // namespace artgen
