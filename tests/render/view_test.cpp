// The overhead view: 40 m up over open streets, and up above a tower that stands under its eye,
// so that it never stands inside one and shows only a roof; a tower elsewhere leaves it be.

#include "render/view.hpp"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include <glm/geometric.hpp>

namespace render {
namespace {

struct Case {
    const char* what;
    std::vector<SolidBox> solids;
    float least, most;  // metres: the eye's height above the car
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.what;
}

class Overhead : public ::testing::TestWithParam<Case> {};

TEST_P(Overhead, TheEyeStandsAboveTheRoofsUnderIt) {
    const Case& c = GetParam();
    const glm::vec3 car{20, 0, -41};
    const View v = overhead_view(car, 16.0f / 9, 250, c.solids);
    const float height = v.eye.y - car.y;
    EXPECT_GE(height, c.least) << c.what;
    EXPECT_LE(height, c.most) << c.what;
    // Looking down at the car from the south, 60 degrees down, and the car in the picture.
    EXPECT_LT(v.eye.z, car.z) << c.what;
    EXPECT_NEAR(glm::degrees(std::asin(-v.forward.y)), 60, 0.5f) << c.what;
    glm::vec2 pixel;
    ASSERT_TRUE(v.project(car, {1280, 720}, pixel)) << c.what;
    EXPECT_NEAR(pixel.x, 640, 1) << c.what;
    EXPECT_NEAR(pixel.y, 360, 1) << c.what;
    // The eye is outside every box, 6 m clear of the roofs below it.
    for (const SolidBox& b : c.solids)
        EXPECT_TRUE(v.eye.x < b.lo.x || v.eye.x > b.hi.x || v.eye.z < b.lo.z ||
                    v.eye.z > b.hi.z || v.eye.y >= b.hi.y + 6 - 1e-3f)
            << c.what;
}

// A 26 m block south of the car's street (the eye's side), 41.4 m tall, and the same north of
// it, across the street.
const SolidBox kTowerSouth{{7, 0, -73}, {33, 41.4f, -47}};
const SolidBox kTowerNorth{{7, 0, -33}, {33, 41.4f, -7}};

INSTANTIATE_TEST_SUITE_P(
    View, Overhead,
    ::testing::Values(Case{"open streets", {}, 40, 40},
                      Case{"a tower under the eye", {kTowerSouth}, 47.4f, 47.5f},
                      Case{"a low block under the eye", {{{7, 0, -73}, {33, 12, -47}}}, 40, 40},
                      Case{"a tower across the street, ahead of the eye", {kTowerNorth}, 40, 40}));

}  // namespace
}  // namespace render
