// Route planning on the road graph.
// Needs: nodes and two-way edges; a start and a goal anywhere near the roads.
// Gives: the shortest centre-line route between the road points nearest to the two, and that
// route shifted into the right-hand lane.
// How: both points are projected onto their nearest edge and joined to its two ends as extra
// nodes (and to each other when they share the edge); A* with the straight-line distance as
// its estimate then runs over at most a few hundred nodes, so a plain scan for the open node
// of least cost is fast enough.

#include "gameplay/road_graph.hpp"
#include "engine/file_text.hpp"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <limits>
#include <map>

#include <glm/geometric.hpp>
#include <nlohmann/json.hpp>

namespace curbside {

namespace {

// Drops a perpendicular from p onto the line and clamps the foot to the segment. For a = (0, 0), b
// = (10, 0) and p = (4, 3), the dot product 40 over len2 100 gives t = 0.4 and the point (4, 0); p
// = (12, 5) gives 1.2, clamped to 1, which is b.
glm::vec2 closest_on_segment(glm::vec2 p, glm::vec2 a, glm::vec2 b) {
    glm::vec2 ab = b - a;
    float len2 = glm::dot(ab, ab);
    // Two nodes at the same place make a segment without length; returning here avoids dividing by
    // zero.
    if (len2 <= 0) return a;
    float t = std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f);
    return a + ab * t;
}

glm::vec2 read_point(const nlohmann::json& j, const std::string& what) {
    if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number())
        throw RoadGraphError(what + ": \"at\" must be [x, z]");
    return {j[0].get<float>(), j[1].get<float>()};
}

}  // namespace

RoadGraph RoadGraph::parse(std::string_view json_text) {
    // With exceptions switched off, bad JSON comes back as a discarded value, so the next line can
    // report it as a RoadGraphError.
    nlohmann::json doc = nlohmann::json::parse(json_text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) throw RoadGraphError("roads: not a JSON object");
    if (!doc.contains("nodes") || !doc["nodes"].is_array())
        throw RoadGraphError("roads: \"nodes\" must be a list");
    if (!doc.contains("edges") || !doc["edges"].is_array())
        throw RoadGraphError("roads: \"edges\" must be a list");
    RoadGraph g;
    // Maps a node's id to its position in nodes_, the form in which edges are stored.
    std::map<std::string, size_t> index;
    for (const auto& n : doc["nodes"]) {
        if (!n.is_object() || !n.contains("id") || !n["id"].is_string() || !n.contains("at"))
            throw RoadGraphError("roads: each node needs an \"id\" and an \"at\"");
        std::string id = n["id"].get<std::string>();
        if (index.count(id)) throw RoadGraphError("roads: node " + id + " named twice");
        // The size before the push is the index the new node gets, so this must come before
        // add_node.
        index[id] = g.nodes_.size();
        g.add_node(id, read_point(n["at"], "roads: node " + id));
    }
    // Edges are read after all the nodes, so the order of the two lists in the file does not
    // matter.
    for (const auto& e : doc["edges"]) {
        if (!e.is_array() || e.size() != 2 || !e[0].is_string() || !e[1].is_string())
            throw RoadGraphError("roads: each edge must be [\"id\", \"id\"]");
        auto a = index.find(e[0].get<std::string>());
        auto b = index.find(e[1].get<std::string>());
        if (a == index.end() || b == index.end())
            throw RoadGraphError("roads: edge to an unknown node " +
                                 (a == index.end() ? e[0] : e[1]).get<std::string>());
        if (a->second == b->second)
            throw RoadGraphError("roads: edge from node " + a->first + " to itself");
        g.add_edge(a->second, b->second);
    }
    return g;
}

// Puts the file's path before a parse fault. The read stands outside the try, so its own errors
// pass through unchanged.
RoadGraph RoadGraph::load(const std::filesystem::path& file) {
    const std::string text = engine::read_file<RoadGraphError>(file);
    try {
        return parse(text);
    } catch (const RoadGraphError& e) {
        throw RoadGraphError(file.string() + ": " + e.what());
    }
}

void RoadGraph::add_node(std::string id, glm::vec2 at) {
    nodes_.push_back({std::move(id), at});
}

void RoadGraph::add_edge(size_t a, size_t b) {
    // Callers must pass indices of two different existing nodes: the assert is gone in builds with
    // NDEBUG. parse() makes the same checks itself and throws.
    assert(a < nodes_.size() && b < nodes_.size() && a != b);
    edges_.emplace_back(a, b);
}

// Tries every edge and keeps the nearest point. The strict comparison leaves a tie, such as a
// point nearest to a shared crossing, with the edge added first. Nodes without edges play no part.
std::optional<RoadGraph::Projection> RoadGraph::project(glm::vec2 p) const {
    std::optional<Projection> best;
    for (size_t i = 0; i < edges_.size(); ++i) {
        glm::vec2 q =
            closest_on_segment(p, nodes_[edges_[i].first].at, nodes_[edges_[i].second].at);
        float d = glm::distance(p, q);
        if (!best || d < best->distance) best = Projection{i, q, d};
    }
    return best;
}

std::optional<glm::vec2> RoadGraph::nearest_point(glm::vec2 p) const {
    auto pr = project(p);
    return pr ? std::optional<glm::vec2>(pr->point) : std::nullopt;
}

float RoadGraph::distance_to_roads(glm::vec2 p) const {
    auto pr = project(p);
    return pr ? pr->distance : std::numeric_limits<float>::infinity();
}

std::vector<glm::vec2> RoadGraph::route(glm::vec2 from, glm::vec2 to, glm::vec2 heading,
                                        float turn_back_cost) const {
    auto start = project(from), goal = project(to);
    if (!start || !goal) return {};
    // The start and goal points become two temporary nodes behind the real ones, at indices n and
    // n + 1; nodes_ itself is not changed.
    const size_t n = nodes_.size(), s = n, g = n + 1;
    std::vector<glm::vec2> at(n + 2);
    for (size_t i = 0; i < n; ++i) at[i] = nodes_[i].at;
    at[s] = start->point;
    at[g] = goal->point;

    struct Arc {
        size_t to;
        float cost;
    };
    std::vector<std::vector<Arc>> arcs(n + 2);
    // Each direction gets its own arc, so that one can later be made dearer without the other.
    auto join = [&](size_t a, size_t b) {
        float d = glm::distance(at[a], at[b]);
        arcs[a].push_back({b, d});
        arcs[b].push_back({a, d});
    };
    for (size_t i = 0; i < edges_.size(); ++i) {
        if (i == start->edge || i == goal->edge) continue;  // split below
        join(edges_[i].first, edges_[i].second);
    }
    // The edges holding the two points are cut at them.
    auto split = [&](size_t edge, std::vector<size_t> inner) {
        auto [a, b] = edges_[edge];
        // On a shared edge the points must be chained in their order from a. With the start 70 and
        // the goal 20 along an edge of 100, the pieces are a to goal 20, goal to start 50 and
        // start to b 30.
        std::sort(inner.begin(), inner.end(), [&](size_t x, size_t y) {
            return glm::distance(at[a], at[x]) < glm::distance(at[a], at[y]);
        });
        size_t prev = a;
        for (size_t x : inner) {
            join(prev, x);
            prev = x;
        }
        join(prev, b);
    };
    if (start->edge == goal->edge) {
        split(start->edge, {s, g});
    } else {
        split(start->edge, {s});
        split(goal->edge, {g});
    }
    if (glm::length(heading) > 0) {
        // Only arcs leaving the start are raised. With the default 40, a way of 100 that sets off
        // backwards counts as 140 and loses to one of 130 ahead.
        for (Arc& arc : arcs[s]) {
            glm::vec2 d = at[arc.to] - at[s];
            // A start lying on a node has an arc of almost no length, which gives no usable
            // direction.
            if (glm::length(d) > 1e-3f && glm::dot(d, heading) < 0) arc.cost += turn_back_cost;
        }
    }

    const float inf = std::numeric_limits<float>::infinity();
    std::vector<float> cost(n + 2, inf);
    std::vector<size_t> came(n + 2, SIZE_MAX);
    std::vector<bool> open(n + 2, false), done(n + 2, false);
    cost[s] = 0;
    open[s] = true;
    for (;;) {
        size_t best = SIZE_MAX;
        float best_f = inf;
        for (size_t i = 0; i < n + 2; ++i) {
            if (!open[i]) continue;
            // The straight line to the goal is never longer than the roads, and the turn-back cost
            // only adds, so the estimate stays a lower bound.
            float f = cost[i] + glm::distance(at[i], at[g]);
            if (f < best_f) best_f = f, best = i;
        }
        // Nothing open is left, so the goal lies on roads not connected to the start.
        if (best == SIZE_MAX) return {};
        // The search ends when the goal is the cheapest open node, not when it is first reached,
        // since a shorter way may still lower its cost.
        if (best == g) break;
        open[best] = false;
        done[best] = true;
        for (const Arc& arc : arcs[best]) {
            if (done[arc.to]) continue;
            float c = cost[best] + arc.cost;
            if (c < cost[arc.to]) {
                cost[arc.to] = c;
                came[arc.to] = best;
                open[arc.to] = true;
            }
        }
    }
    std::vector<glm::vec2> path;
    // Follows the links back from the goal; the start is the one node on the chain whose link is
    // still SIZE_MAX.
    for (size_t i = g; i != SIZE_MAX; i = came[i]) {
        // Merges points that coincide, as when the start lies on a crossing. keep_right() needs
        // neighbours apart to get a direction.
        if (path.empty() || glm::distance(path.back(), at[i]) > 1e-3f) path.push_back(at[i]);
    }
    std::reverse(path.begin(), path.end());
    return path;
}

std::optional<RoadGraph::ToGoal> RoadGraph::towards(glm::vec2 goal) const {
    auto at = project(goal);
    if (!at) return std::nullopt;
    const size_t n = nodes_.size();
    const float inf = std::numeric_limits<float>::infinity();
    ToGoal t{goal,
             at->point,
             at->distance,
             at->edge,
             std::vector<float>(n, inf),
             std::vector<size_t>(n, kAtGoal)};
    std::vector<std::vector<size_t>> near(n);  // edges by node
    for (size_t i = 0; i < edges_.size(); ++i) {
        near[edges_[i].first].push_back(i);
        near[edges_[i].second].push_back(i);
    }
    // Both ends of the goal's edge are seeded with their distance to the goal point and keep
    // kAtGoal as next. A goal 30 along an edge of 100 starts them at 30 and 70.
    for (size_t end : {edges_[at->edge].first, edges_[at->edge].second})
        t.cost[end] = glm::distance(nodes_[end].at, at->point);
    // Dijkstra outwards from the goal point, a scan for the open node of least cost.
    std::vector<bool> done(n, false);
    for (;;) {
        size_t best = kAtGoal;
        for (size_t i = 0; i < n; ++i)
            if (!done[i] && t.cost[i] < inf && (best == kAtGoal || t.cost[i] < t.cost[best]))
                best = i;
        // What remains is unreachable and keeps its infinite cost.
        if (best == kAtGoal) break;
        done[best] = true;
        for (size_t e : near[best]) {
            const size_t other = edges_[e].first == best ? edges_[e].second : edges_[e].first;
            const float c = t.cost[best] + glm::distance(nodes_[best].at, nodes_[other].at);
            // The search runs outwards from the goal, so the node it came from is the next step
            // towards the goal.
            if (c < t.cost[other]) t.cost[other] = c, t.next[other] = best;
        }
    }
    return t;
}

std::vector<glm::vec2> RoadGraph::route(glm::vec2 from, const ToGoal& to) const {
    auto start = project(from);
    // A plan holds indices into the graph that made it; one with another number of nodes is
    // refused with an empty route.
    if (!start || to.cost.size() != nodes_.size()) return {};
    std::vector<glm::vec2> path{start->point};
    auto add = [&](glm::vec2 p) {
        if (glm::distance(path.back(), p) > 1e-3f) path.push_back(p);
    };
    // Along the start's own edge to one of its ends, unless the goal lies on that edge too.
    auto [a, b] = edges_[start->edge];
    const float via_a = glm::distance(start->point, nodes_[a].at) + to.cost[a];
    const float via_b = glm::distance(start->point, nodes_[b].at) + to.cost[b];
    // The goal is straight along the same edge, so neither end is visited, whatever via_a and
    // via_b say.
    if (start->edge == to.edge) {
        add(to.point);
        return path;
    }
    if (std::isinf(via_a) && std::isinf(via_b)) return {};
    // Enters by the cheaper end, a on a tie, then follows the stored steps until the goal's edge
    // is reached.
    for (size_t i = via_a <= via_b ? a : b; i != kAtGoal; i = to.next[i]) add(nodes_[i].at);
    add(to.point);
    return path;
}

// Neighbouring points must differ, because each leg is normalised. Fewer than two points have no
// direction and come back unshifted.
std::vector<glm::vec2> keep_right(const std::vector<glm::vec2>& route, float offset) {
    if (route.size() < 2) return route;
    auto right_of = [](glm::vec2 a, glm::vec2 b) {
        glm::vec2 d = glm::normalize(b - a);
        return glm::vec2(d.y, -d.x);
    };
    std::vector<glm::vec2> out;
    out.push_back(route[0] + right_of(route[0], route[1]) * offset);
    for (size_t i = 1; i + 1 < route.size(); ++i) {
        glm::vec2 n1 = right_of(route[i - 1], route[i]), n2 = right_of(route[i], route[i + 1]);
        float c = glm::dot(n1, n2);
        // c is the cosine of the turn. Past 120 degrees the crossing of the shifted legs would run
        // far from the node, so two points are used instead; up to there it stays within twice the
        // offset and 1 + c is at least 0.5. A right-angle turn from +z to +x with offset 2 has c =
        // 0 and moves the corner by (2, -2).
        if (c < -0.5f) {
            // Turning back: round the node on both lanes.
            out.push_back(route[i] + n1 * offset);
            out.push_back(route[i] + n2 * offset);
        } else {
            // The shifted legs cross at the node moved along the mean normal.
            out.push_back(route[i] + (n1 + n2) * (offset / (1 + c)));
        }
    }
    size_t k = route.size() - 1;
    out.push_back(route[k] + right_of(route[k - 1], route[k]) * offset);
    return out;
}

}  // namespace curbside
