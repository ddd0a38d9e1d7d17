#pragma once
// The waypoint path follower: moves its object along a path at a constant speed, turning it to
// face the way it goes. The waypoints are the children of `path` in order, or, when `path` is
// none, the objects in `waypoints`; their world positions are read every frame, so a path may
// itself move. At the last waypoint the object starts again at the first (Loop), turns back
// (PingPong) or stops for good (Once).
//
// pause(delay) stops the object where it is; a delay above 0 resumes it after that many
// seconds of scaled game time, 0 keeps it until resume(). resume() on a moving object changes
// nothing. Movement counts scaled game time, so a paused game (time scale 0.0001) stands still.

#include <cstdint>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/component.hpp"
#include "engine/handle.hpp"

namespace engine {

enum class PathMode { Loop, PingPong, Once };

class PathFollower : public Component {
  public:
    // Set in the scene.
    ObjectRef path;                    // its children are the waypoints, in order
    std::vector<ObjectRef> waypoints;  // used when `path` is none
    float speed = 4;                   // world units per second of scaled game time
    PathMode mode = PathMode::Loop;
    // -1: start where the object stands, heading for waypoint 0; otherwise start at that
    // waypoint, heading for the next one.
    int32_t start_waypoint = -1;
    bool face_forward = true;  // turn about y so that the object's +z points along the path

    // Run-time state.
    int32_t target = 0;     // index of the waypoint it is heading for
    int32_t direction = 1;  // +1 or -1 along the list (PingPong turns it)
    bool moving = true;     // false while paused, and after the end of a Once path
    float resume_in = 0;    // seconds of scaled time until an automatic resume; 0: none

    void pause(float delay);
    void resume();

    void start() override;
    void update() override;

    // The waypoint objects alive now, in path order.
    std::vector<Object*> points() const;

  private:
    void collect_points(std::vector<Object*>& out) const;  // points() into a reused list
    const std::vector<Object*>& current_points();          // points_, gathered when stale
    void face(glm::vec3 heading);
    std::vector<Object*> points_;  // the waypoints as last gathered
    // points_ holds the children of this path object as they were at this world revision.
    const Object* points_path_ = nullptr;
    uint64_t points_revision_ = 0;
    // The heading the object was last turned to and the rotation that gave it: a heading within
    // kSameHeading of it, with the rotation untouched since, needs no turn.
    glm::vec3 faced_heading_{0, 0, 0};
    glm::quat faced_rotation_{1, 0, 0, 0};
    bool advance_target(int32_t count);  // false at the end of a Once path
    bool warned_ = false;                // the "no waypoints" line is logged once
    bool finished_ = false;              // a Once path reached its end
};

}  // namespace engine
