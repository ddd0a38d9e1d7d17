// The waypoint path follower: speed along the path and round its corners, the three end
// modes, waypoints as children or as a list, facing, pause with and without a timed resume,
// and paths it cannot follow.

#include "platform/path_follower.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/object.hpp"
#include "engine/runtime.hpp"

namespace engine {
namespace {

constexpr double kFrame = 0.25;  // seconds of real (and, at time scale 1, game) time

class PathFollowing : public ::testing::Test {
  protected:
    PathFollowing() {
        RunConfig config;
        config.content_dir = CURBSIDE_CONTENT_DIR;
        rt = std::make_unique<Runtime>(std::move(config));
    }

    // A path object whose children stand at `points` (x, z).
    Object& path_of(const std::vector<glm::vec2>& points) {
        Object& path = rt->world().create_object("Path");
        for (size_t i = 0; i < points.size(); ++i) {
            std::string name = "W";
            name += std::to_string(i);
            rt->world()
                .create_object(name, &path)
                .transform()
                .set_position({points[i].x, 0, points[i].y});
        }
        return path;
    }
    PathFollower& mover_on(Object& path, PathMode mode, float speed, int start = 0) {
        Object& o = rt->world().create_object("Mover");
        auto& f = o.add_component<PathFollower>();
        f.path = path.ref();
        f.mode = mode;
        f.speed = speed;
        f.start_waypoint = start;
        return f;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) rt->run_frame(kFrame);
    }
    static glm::vec3 at(const PathFollower& f) { return f.transform().position(); }

    std::unique_ptr<Runtime> rt;
};

void expect_near(glm::vec3 got, glm::vec3 want) {
    EXPECT_NEAR(got.x, want.x, 1e-4) << "x";
    EXPECT_NEAR(got.y, want.y, 1e-4) << "y";
    EXPECT_NEAR(got.z, want.z, 1e-4) << "z";
}

// A square of side 10, 4 units a second, one frame is 1 unit along it.
struct EndCase {
    const char* name;
    PathMode mode;
    int frames;
    glm::vec3 where;
    bool moving;
};

class PathEnds : public PathFollowing, public ::testing::WithParamInterface<EndCase> {};

TEST_P(PathEnds, TheLastWaypointLoopsTurnsBackOrStops) {
    const EndCase& c = GetParam();
    PathFollower& f = mover_on(path_of({{0, 0}, {10, 0}, {10, 10}}), c.mode, 4);
    frames(c.frames);
    expect_near(at(f), c.where);
    EXPECT_EQ(f.moving, c.moving);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, PathEnds,
    ::testing::Values(
        // The first frame starts at waypoint 0 and walks 1 unit.
        EndCase{"OnTheFirstLeg", PathMode::Loop, 3, {3, 0, 0}, true},
        EndCase{"RoundTheCornerWithoutOvershoot", PathMode::Loop, 12, {10, 0, 2}, true},
        // Loop: from (10,10) straight back to (0,0), 14.14 units, and on to the first leg.
        EndCase{"LoopClosesTheRing", PathMode::Loop, 20 + 15, {0.8579f, 0, 0}, true},
        EndCase{"PingPongComesBackTheSameWay", PathMode::PingPong, 20 + 5, {10, 0, 5}, true},
        EndCase{"PingPongTurnsAtTheStartToo", PathMode::PingPong, 40 + 3, {3, 0, 0}, true},
        EndCase{"OnceStopsAtTheEnd", PathMode::Once, 30, {10, 0, 10}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PathFollowing, FacesTheWayItGoes) {
    PathFollower& f = mover_on(path_of({{0, 0}, {10, 0}, {10, 10}}), PathMode::PingPong, 4);
    frames(2);
    EXPECT_NEAR(f.transform().euler_angles().y, 90, 1e-3);  // along +x
    frames(10);
    EXPECT_NEAR(f.transform().euler_angles().y, 0, 1e-3);  // along +z
    frames(10);
    EXPECT_NEAR(f.transform().euler_angles().y, 180, 1e-3);  // back along -z
}

TEST_F(PathFollowing, AListOfWaypointsWorksLikeChildrenAndStartsWhereTheObjectStands) {
    Object& path = path_of({{0, 0}, {10, 0}});
    Object& o = rt->world().create_object("Mover");
    o.transform().set_position({0, 0, -4});
    auto& f = o.add_component<PathFollower>();
    f.waypoints = {path.child(1)->ref(), path.child(0)->ref()};
    f.speed = 4;  // start_waypoint -1: heads for the first in the list, (10, 0)
    frames(1);
    expect_near(at(f), glm::vec3(0, 0, -4) + glm::normalize(glm::vec3(10, 0, 4)));
    EXPECT_EQ(f.target, 0);
}

TEST_F(PathFollowing, PauseZeroHoldsUntilResumeAndResumeGoesOnFromThere) {
    PathFollower& f = mover_on(path_of({{0, 0}, {100, 0}}), PathMode::Loop, 4);
    frames(3);
    f.pause(0);
    frames(400);
    expect_near(at(f), {3, 0, 0});
    EXPECT_FALSE(f.moving);
    f.resume();
    frames(2);
    expect_near(at(f), {5, 0, 0});
    f.resume();  // already moving: nothing changes
    frames(1);
    expect_near(at(f), {6, 0, 0});
}

TEST_F(PathFollowing, APauseWithADelayResumesByItselfInScaledTime) {
    PathFollower& f = mover_on(path_of({{0, 0}, {100, 0}}), PathMode::Loop, 4);
    frames(1);
    f.pause(1);
    frames(3);
    expect_near(at(f), {1, 0, 0});
    frames(1);  // the second is over in this frame, which moves on at once
    EXPECT_TRUE(f.moving);
    expect_near(at(f), {2, 0, 0});

    f.pause(1);
    rt->clock().set_time_scale(0.0001f);
    frames(100);
    EXPECT_FALSE(f.moving) << "a paused game does not run the delay down";
    rt->clock().set_time_scale(1);
    frames(4);
    EXPECT_TRUE(f.moving);
}

TEST_F(PathFollowing, AnEndedOncePathStaysEndedWhenResumed) {
    PathFollower& f = mover_on(path_of({{0, 0}, {4, 0}}), PathMode::Once, 4);
    frames(5);
    EXPECT_FALSE(f.moving);
    f.resume();
    frames(2);
    EXPECT_FALSE(f.moving);
    expect_near(at(f), {4, 0, 0});
}

TEST_F(PathFollowing, CoincidingWaypointsDoNotHangTheFrame) {
    PathFollower& f = mover_on(path_of({{5, 5}, {5, 5}, {5, 5}}), PathMode::Loop, 1000);
    frames(3);
    expect_near(at(f), {5, 0, 5});
}

TEST_F(PathFollowing, APathWithoutWaypointsLogsOnceAndLeavesTheObjectAlone) {
    Object& empty = rt->world().create_object("Empty");
    PathFollower& f = mover_on(empty, PathMode::Loop, 4);
    f.transform().set_position({7, 0, 7});
    frames(5);
    expect_near(at(f), {7, 0, 7});
    const auto& lines = rt->log().lines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "PathFollower: /Mover has no waypoints"), 1);
}

}  // namespace
}  // namespace engine
