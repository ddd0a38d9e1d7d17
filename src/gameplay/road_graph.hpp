#pragma once
// The roads of a city as a graph for a driver that plans its way: nodes at the crossings and
// road ends (world x-z positions, y ignored), edges along the road centre lines. The city's
// author keeps the file in step with the road shapes of the scene:
//   {"nodes": [{"id": "A", "at": [x, z]}, ...], "edges": [["A", "B"], ...]}
// Edges are two-way. A route runs from the point of the roads nearest to its start to the point
// nearest to its goal, along the shortest chain of edges between them.

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

namespace curbside {

struct RoadGraphError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class RoadGraph {
  public:
    struct Node {
        std::string id;
        glm::vec2 at;  // world x, world z
    };

    // Throws RoadGraphError naming the fault: bad JSON, a duplicate or unknown node id, an edge
    // from a node to itself.
    static RoadGraph parse(std::string_view json_text);
    static RoadGraph load(const std::filesystem::path& file);

    void add_node(std::string id, glm::vec2 at);
    void add_edge(size_t a, size_t b);

    const std::vector<Node>& nodes() const { return nodes_; }
    const std::vector<std::pair<size_t, size_t>>& edges() const { return edges_; }

    // The point of the roads nearest to p, or none when there are no edges.
    std::optional<glm::vec2> nearest_point(glm::vec2 p) const;
    // Distance from p to the nearest road centre line (infinite without edges).
    float distance_to_roads(glm::vec2 p) const;

    // Centre-line route from `from` to `to`: the nearest road point to `from`, the crossings on
    // the way and the nearest road point to `to`. `heading` (a unit direction, or zero) makes a
    // first edge that runs against it cost `turn_back_cost` units more, so that a driver does
    // not turn round without need. Empty when the two points lie on unconnected roads.
    std::vector<glm::vec2> route(glm::vec2 from, glm::vec2 to, glm::vec2 heading = {0, 0},
                                 float turn_back_cost = 40) const;

    // The roads' distances to one goal, worked out once for routes to it from anywhere: the
    // goal's nearest road point, and for every node its distance along the roads to that point
    // and the next node on the way (kAtGoal for the two ends of the goal's edge, whose next step
    // is the goal point itself; unreachable nodes cost infinity).
    static constexpr size_t kAtGoal = static_cast<size_t>(-1);
    struct ToGoal {
        glm::vec2 goal{0, 0};   // as asked for
        glm::vec2 point{0, 0};  // its nearest road point
        float off_road = 0;     // units from the goal to `point`
        size_t edge = 0;        // holding `point`
        std::vector<float> cost;
        std::vector<size_t> next;
    };
    // None without edges.
    std::optional<ToGoal> towards(glm::vec2 goal) const;
    // The shortest centre-line route from `from` to the goal: the nearest road point to `from`,
    // the crossings on the way and the goal's road point, as route() without a heading; empty
    // when they lie on unconnected roads.
    std::vector<glm::vec2> route(glm::vec2 from, const ToGoal& to) const;

  private:
    struct Projection {
        size_t edge;
        glm::vec2 point;
        float distance;
    };
    std::optional<Projection> project(glm::vec2 p) const;

    std::vector<Node> nodes_;
    std::vector<std::pair<size_t, size_t>> edges_;
};

// The route moved sideways by `offset` units to the right of the direction of travel (right of
// +z is +x), as a driver keeps to its lane; corners meet where the shifted legs cross.
std::vector<glm::vec2> keep_right(const std::vector<glm::vec2>& route, float offset);

}  // namespace curbside
