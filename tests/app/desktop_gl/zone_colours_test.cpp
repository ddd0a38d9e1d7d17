// The zone palette that does not rely on red and green, on the pictures of
// tests/scenarios/zone_colours/red_green_safe.scn: the lit pick-up zone down the avenue is drawn
// green in the scene's colours and blue in the safe ones, and nothing else of the street
// changes colour.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <functional>

#include "child_process.hpp"
#include "engine/png_reading.hpp"

namespace {

namespace fs = std::filesystem;
using png_test::Picture;
using png_test::Pixel;

int count(const Picture& p, int x0, int y0, int x1, int y1, const std::function<bool(Pixel)>& f) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) n += f(p.at(x, y));
    return n;
}

// The zone's greens (#3DDC84-like) and the safe blue (#3A86FF); the sky's pale blue is neither.
bool zone_green(Pixel p) {
    return p.g > 150 && p.g > p.r + 60 && p.g > p.b + 30;
}
bool zone_blue(Pixel p) {
    return p.b > 180 && p.r < 110 && p.b > p.g + 50;
}

TEST(ZoneColours, ThePickUpZoneIsBlueInTheSafePalette) {
    const fs::path dir =
        fs::path(CURBSIDE_BINARY).parent_path() / ("zone_colours_" + std::to_string(getpid()));
    fs::create_directories(dir);
    setenv("CURBSIDE_SHOT_DIR", dir.c_str(), 1);
    const fs::path script = fs::path(CURBSIDE_SOURCE_DIR) / "tests" / "scenarios" / "zone_colours" /
                            "red_green_safe.scn";
    ASSERT_EQ(child_process::run({CURBSIDE_BINARY, "scenario", script.string()}, STDOUT_FILENO,
                                 dir / "output.txt"),
              0);
    unsetenv("CURBSIDE_SHOT_DIR");
    const Picture standard = png_test::read(dir / "zone_colours_standard.png");
    const Picture safe = png_test::read(dir / "zone_colours_safe.png");
    ASSERT_EQ(standard.width, 1280);
    ASSERT_EQ(safe.width, 1280);
    // The zone, its badge and its column: the middle of the view above the car.
    const int x0 = 540, y0 = 130, x1 = 740, y1 = 280;
    EXPECT_GT(count(standard, x0, y0, x1, y1, zone_green), 400);
    EXPECT_LT(count(standard, x0, y0, x1, y1, zone_blue), 50);
    EXPECT_GT(count(safe, x0, y0, x1, y1, zone_blue), 400);
    EXPECT_LT(count(safe, x0, y0, x1, y1, zone_green), 50);
    // The street below is the same picture (the car's green roof too: it is no zone).
    int differ = 0;
    for (int y = 360; y < 720; ++y)
        for (int x = 0; x < 1280; ++x) {
            const Pixel a = standard.at(x, y), b = safe.at(x, y);
            differ += std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 30;
        }
    EXPECT_LT(differ, 200);
    fs::remove_all(dir);
}

}  // namespace
