// The chase camera pulled in front of buildings: where the eye ends up for a car behind a
// block, beside one, inside a light column, and with the block far behind the eye.

#include "render/camera_pull_in.hpp"

#include <gtest/gtest.h>

#include <vector>

#include <glm/geometric.hpp>

namespace render {
namespace {

// A 26 m city block standing from x = -13 to 13, z = 10 to 36, 20 m tall; the car at the
// origin on the street south of it.
const SolidBox kBlock{{-13, 0, 10}, {13, 20, 36}};

struct Case {
    const char* what;
    glm::vec3 eye;
    std::vector<SolidBox> solids;
    glm::vec3 expected;
};

class PullIn : public ::testing::TestWithParam<Case> {};

TEST_P(PullIn, TheEyeEndsWhereNothingStandsBetweenItAndTheCar) {
    const Case& c = GetParam();
    const glm::vec3 focus{0, 1, 0};
    glm::vec3 eye = pull_in(focus, c.eye, c.solids);
    EXPECT_NEAR(eye.x, c.expected.x, 1e-3f) << c.what;
    EXPECT_NEAR(eye.y, c.expected.y, 1e-3f) << c.what;
    EXPECT_NEAR(eye.z, c.expected.z, 1e-3f) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Chase, PullIn,
    ::testing::Values(
        Case{"open street: the eye stays", {0, 6, -12}, {kBlock}, {0, 6, -12}},
        // The eye 20 m north, inside the block: it stops 0.4 m short of the block's south face.
        Case{"eye inside a block", {0, 1, 20}, {kBlock}, {0, 1, 9.6f}},
        // Seen from high behind the block: the line to the car enters its south face 7 m up,
        // a quarter of the way.
        Case{"block between car and eye", {0, 25, 40}, {kBlock}, {0, 6.7942f, 9.6570f}},
        Case{"a box holding the car is never in the way",
             {0, 6, -12},
             {SolidBox{{-1, 0, -1}, {1, 30, 1}}},
             {0, 6, -12}},
        // A wall right at the car: the eye keeps a tenth of the way.
        Case{"a wall at the bumper", {0, 1, 10}, {SolidBox{{-5, 0, 0.5f}, {5, 10, 2}}}, {0, 1, 1}},
        Case{"nearest of two blocks wins",
             {0, 1, 60},
             {SolidBox{{-13, 0, 40}, {13, 20, 50}}, kBlock},
             {0, 1, 9.6f}}));

}  // namespace
}  // namespace render
