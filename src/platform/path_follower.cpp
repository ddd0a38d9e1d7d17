// Path following.
// Needs: the waypoint objects (children of a path object, or a list), a speed and a mode.
// Gives: the object moved along the polyline each frame by speed x scaled frame time, facing
// its direction of travel; pause with an optional timed resume.
// How: walk the frame's distance segment by segment, so a fast mover turns corners exactly
// and never overshoots a waypoint; the walk ends after one lap of waypoints, which bounds it
// when waypoints coincide.

#include "platform/path_follower.hpp"

#include <cmath>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "engine/log.hpp"
#include "engine/object.hpp"
#include "engine/reflection.hpp"
#include "engine/runtime.hpp"
#include "engine/world.hpp"

namespace engine {

std::vector<Object*> PathFollower::points() const {
    std::vector<Object*> out;
    collect_points(out);
    return out;
}

void PathFollower::collect_points(std::vector<Object*>& out) const {
    out.clear();
    if (Object* p = path.get()) {
        for (size_t i = 0; Object* c = p->child(i); ++i) out.push_back(c);
        return;
    }
    for (const ObjectRef& w : waypoints)
        if (Object* o = w.get()) out.push_back(o);
}

// The children of `path` are gathered again only when the object trees changed (any change
// moves the world's revision) or `path` names another object; a list of `waypoints` is
// gathered every frame, as a script may change it.
const std::vector<Object*>& PathFollower::current_points() {
    Object* p = path.get();
    const uint64_t revision = object().world().revision();
    if (!p || p != points_path_ || revision != points_revision_) {
        collect_points(points_);
        points_path_ = p;
        points_revision_ = revision;
    }
    return points_;
}

// Turns the object to face `heading`. On a straight leg the heading comes out the same to
// within rounding frame after frame; within kSameHeading of the last turn, and with nothing
// else having turned the object since, the turn is not worked out again.
void PathFollower::face(glm::vec3 heading) {
    constexpr float kSameHeading = 1e-6f;  // per component of a unit vector
    const glm::vec3 change = glm::abs(heading - faced_heading_);
    if (change.x <= kSameHeading && change.y <= kSameHeading && change.z <= kSameHeading &&
        transform().rotation() == faced_rotation_)
        return;
    transform().set_rotation(glm::angleAxis(
        glm::radians(glm::degrees(std::atan2(heading.x, heading.z))), glm::vec3(0, 1, 0)));
    faced_heading_ = heading;
    faced_rotation_ = transform().rotation();
}

void PathFollower::pause(float delay) {
    moving = false;
    resume_in = delay > 0 ? delay : 0;
}

void PathFollower::resume() {
    resume_in = 0;
    if (!finished_) moving = true;
}

void PathFollower::start() {
    collect_points(points_);
    const auto& pts = points_;
    const int32_t count = static_cast<int32_t>(pts.size());
    if (count == 0) return;
    if (start_waypoint >= 0 && start_waypoint < count) {
        transform().set_position(pts[start_waypoint]->transform().position());
        target = start_waypoint;
        advance_target(count);
    }
}

bool PathFollower::advance_target(int32_t count) {
    if (count <= 1) return false;
    switch (mode) {
        case PathMode::Loop:
            target = (target + 1) % count;
            return true;
        case PathMode::PingPong:
            if (target + direction < 0 || target + direction >= count) direction = -direction;
            target += direction;
            return true;
        case PathMode::Once:
            if (target + 1 >= count) return false;
            ++target;
            return true;
    }
    return false;
}

void PathFollower::update() {
    if (!moving) {
        if (resume_in <= 0) return;
        resume_in -= static_cast<float>(game_clock().delta_time());
        if (resume_in > 0) return;
        resume();
    }
    const auto& pts = current_points();
    const int32_t count = static_cast<int32_t>(pts.size());
    if (count == 0) {
        if (!warned_) log("PathFollower: " + object().path() + " has no waypoints");
        warned_ = true;
        return;
    }
    if (target < 0 || target >= count) target = 0;

    float left = speed * static_cast<float>(game_clock().delta_time());
    glm::vec3 at = transform().position();
    glm::vec3 heading{0, 0, 0};
    for (int32_t legs = 0; left > 0 && legs <= count; ++legs) {
        glm::vec3 to = pts[target]->transform().position() - at;
        float distance = glm::length(to);
        if (distance > 1e-6f) heading = to / distance;
        if (distance > left) {
            at += heading * left;
            break;
        }
        at = pts[target]->transform().position();
        left -= distance;
        if (!advance_target(count)) {
            moving = false;
            finished_ = mode == PathMode::Once;
            break;
        }
    }
    transform().set_position(at);
    if (face_forward && (heading.x != 0 || heading.z != 0)) face(heading);
}

static const Register<PathFollower> registration("PathFollower", [](auto& t) {
    t.field("path", &PathFollower::path);
    t.field("waypoints", &PathFollower::waypoints);
    t.field("speed", &PathFollower::speed);
    t.enum_field("mode", &PathFollower::mode, {"Loop", "PingPong", "Once"});
    t.field("start_waypoint", &PathFollower::start_waypoint);
    t.field("face_forward", &PathFollower::face_forward);
    t.field("target", &PathFollower::target);
    t.field("direction", &PathFollower::direction);
    t.field("moving", &PathFollower::moving);
    t.field("resume_in", &PathFollower::resume_in);
    t.op("pause", &PathFollower::pause);
    t.op("resume", &PathFollower::resume);
});

}  // namespace engine
