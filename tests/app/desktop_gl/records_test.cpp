// The medals as a player sees them: tests/scenarios/records/medal_tiles.scn pictures the level
// tiles with a best time on levels 1 to 6 (gold, silver, silver, bronze, bronze, none) and
// prints where each medal is laid out; each medal's place in the picture must show its metal,
// and the sixth, over every target, none.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "child_process.hpp"
#include "engine/png_reading.hpp"

namespace {

namespace fs = std::filesystem;
using png_test::Pixel;

struct Metal {
    const char* name;
    Pixel colour;
};
// The medals' colours as the screen shows them (1, 0.78, 0.1; 0.72, 0.76, 0.82; 0.8, 0.5, 0.25).
const Metal kGold{"gold", {255, 199, 26, 255}};
const Metal kSilver{"silver", {184, 194, 209, 255}};
const Metal kBronze{"bronze", {204, 128, 64, 255}};

bool near(Pixel p, Pixel q) {
    return std::abs(p.r - q.r) < 12 && std::abs(p.g - q.g) < 12 && std::abs(p.b - q.b) < 12;
}

TEST(MedalPictures, EachTileShowsItsMetalAndTheTotalShowsAllThree) {
    const fs::path dir =
        fs::path(CURBSIDE_BINARY).parent_path() / ("records_" + std::to_string(getpid()));
    fs::create_directories(dir);
    setenv("CURBSIDE_SHOT_DIR", dir.c_str(), 1);
    const fs::path out = dir / "medal_tiles.out";
    const fs::path script =
        fs::path(CURBSIDE_SOURCE_DIR) / "tests/scenarios/records/medal_tiles.scn";
    ASSERT_EQ(
        child_process::run({CURBSIDE_BINARY, "scenario", script.string()}, STDOUT_FILENO, out), 0)
        << "see " << out;
    const png_test::Picture pic = png_test::read(dir / "records_tiles.png");
    ASSERT_EQ(pic.width, 1920);
    ASSERT_EQ(pic.height, 1080);

    std::vector<std::array<int, 4>> rects;
    std::ifstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream row(line);
        std::string eq;
        std::array<int, 4> r{};
        if (row >> eq >> r[0] >> r[1] >> r[2] >> r[3] && eq == "=") rects.push_back(r);
    }
    ASSERT_EQ(rects.size(), 9u) << "see " << out;
    const Metal* expected[] = {&kGold,  &kSilver, &kSilver, &kBronze, &kBronze,
                               nullptr, &kGold,   &kSilver, &kBronze};
    for (size_t i = 0; i < rects.size(); ++i) {
        const auto [x, y, w, h] = rects[i];
        int counts[3] = {0, 0, 0};
        for (int py = 1080 - (y + h); py < 1080 - y; ++py)
            for (int px = x; px < x + w; ++px) {
                const Pixel p = pic.at(px, py);
                counts[0] += near(p, kGold.colour);
                counts[1] += near(p, kSilver.colour);
                counts[2] += near(p, kBronze.colour);
            }
        const int area = w * h;
        for (int m = 0; m < 3; ++m) {
            const Metal& metal = m == 0 ? kGold : m == 1 ? kSilver : kBronze;
            if (expected[i] == &metal)
                EXPECT_GT(counts[m], area / 10)
                    << "medal " << i << " shows too little " << metal.name;
            else
                EXPECT_LT(counts[m], area / 50) << "medal " << i << " shows " << metal.name;
        }
    }
    fs::remove_all(dir);
}

}  // namespace
