// The grid's pairs are exactly the overlapping pairs, each once, and a box asked about meets
// exactly the boxes it overlaps, each once: boxes inside the region, boxes that wandered out of
// it, and boxes too large to file.

#include <gtest/gtest.h>

#include <map>
#include <utility>
#include <vector>

#include "engine/box_grid.hpp"
#include "engine/random.hpp"

namespace engine {
namespace {

using Rect = BoxGrid::Rect;

struct GridCase {
    const char* name;
    float spread;    // boxes lie within +-spread of the region's centre
    float largest;   // the largest side of a box
    float min_cell;  // the grid's smallest cell
};

void PrintTo(const GridCase& c, std::ostream* os) {
    *os << c.name;
}

class BoxGridPairs : public ::testing::TestWithParam<GridCase> {};

TEST_P(BoxGridPairs, AreTheOverlappingPairsEachOnce) {
    const GridCase& c = GetParam();
    Random random(11);
    BoxGrid grid;
    grid.reset({-50, 50, -30, 30}, c.min_cell);
    for (int round = 0; round < 5; ++round) {  // the same grid, cleared and filled again
        std::vector<Rect> rects;
        grid.clear();
        for (uint32_t i = 0; i < 150; ++i) {
            const float x = random.range(-c.spread, c.spread),
                        y = random.range(-c.spread, c.spread);
            const float w = random.range(0.1f, c.largest), h = random.range(0.1f, c.largest / 4);
            rects.push_back(i % 2 ? Rect{x, x + w, y, y + h} : Rect{x, x + h, y, y + w});
            grid.add(i * 3, rects.back());  // indices need not be dense
        }
        for (int ask = 0; ask < 2; ++ask) {  // the filed grid answers again, unchanged
            std::map<std::pair<uint32_t, uint32_t>, int> seen;
            grid.for_each_pair([&](uint32_t a, uint32_t b) {
                ++seen[{std::min(a, b) / 3, std::max(a, b) / 3}];
            });
            for (uint32_t a = 0; a < rects.size(); ++a)
                for (uint32_t b = a + 1; b < rects.size(); ++b) {
                    auto it = seen.find({a, b});
                    const int times = it == seen.end() ? 0 : it->second;
                    EXPECT_EQ(times, rects[a].overlaps(rects[b]) ? 1 : 0)
                        << "round " << round << ": boxes " << a << " and " << b;
                }
        }
        // Boxes that were not added, asked about: every added box they overlap, once.
        for (int q = 0; q < 40; ++q) {
            const float x = random.range(-c.spread, c.spread),
                        y = random.range(-c.spread, c.spread);
            const Rect asked{x, x + random.range(0.1f, c.largest), y,
                             y + random.range(0.1f, c.largest)};
            std::map<uint32_t, int> seen;
            grid.for_each_overlapping(asked, [&](uint32_t b) { ++seen[b / 3]; });
            for (uint32_t b = 0; b < rects.size(); ++b) {
                auto it = seen.find(b);
                EXPECT_EQ(it == seen.end() ? 0 : it->second, asked.overlaps(rects[b]) ? 1 : 0)
                    << "round " << round << ": question " << q << ", box " << b;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Boxes, BoxGridPairs,
                         ::testing::Values(GridCase{"SmallInsideTheRegion", 25, 8, 4},
                                           GridCase{"WanderedFarOutside", 400, 60, 4},
                                           GridCase{"LongWallsSetAside", 40, 150, 2},
                                           GridCase{"OneCell", 25, 8, 1000}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine
