// The safe area the banners leave and the canvas scale in it, over the window shapes a desktop
// player can make: 4:3 to 21:9, portrait, with the top banner and the corner rectangle.

#include <gtest/gtest.h>

#include <vector>

#include "engine/ui_layout.hpp"

namespace engine {
namespace {

const glm::vec2 kReference{1920, 1080};

// The ad layer's two banners in screen pixels with y up: the smart banner across the top
// (`h` high) and the 300 x 250 rectangle in the bottom-right corner.
ScreenRect top_banner(float w, float h, float banner_h) {
    return {0, h - banner_h, w, banner_h};
}
ScreenRect corner_rectangle(float w) {
    return {w - 300, 0, 300, 250};
}

TEST(SafeArea, KeepsTheLargestLayoutClearOfEveryBanner) {
    struct Case {
        const char* what;
        glm::vec2 screen;
        std::vector<ScreenRect> banners;
        ScreenRect area;
    };
    const Case cases[] = {
        {"no banner: the whole window", {1280, 720}, {}, {0, 0, 1280, 720}},
        {"the top banner: the band below it",
         {1280, 720},
         {top_banner(1280, 720, 50)},
         {0, 0, 1280, 670}},
        // Left of the rectangle the layout keeps 980 / 1920 of its size, above it only 470 / 1080.
        {"the corner rectangle at 16:9: the side left of it",
         {1280, 720},
         {corner_rectangle(1280)},
         {0, 0, 980, 720}},
        // A wide window has width to spare: beside the rectangle the layout keeps its full size.
        {"the corner rectangle at 21:9: the side left of it",
         {2560, 1080},
         {corner_rectangle(2560)},
         {0, 0, 2260, 1080}},
        // A narrow one has not: the band above the rectangle keeps more of it.
        {"the corner rectangle at 4:3 under the top banner: the band above it",
         {800, 600},
         {top_banner(800, 600, 50), corner_rectangle(800)},
         {0, 250, 800, 300}},
        {"a portrait window with the top banner",
         {600, 900},
         {top_banner(600, 900, 50)},
         {0, 0, 600, 850}},
        {"a banner outside the window changes nothing",
         {800, 600},
         {{0, 700, 800, 50}},
         {0, 0, 800, 600}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScreenRect a = safe_area({0, 0, c.screen.x, c.screen.y}, c.banners, kReference);
        EXPECT_FLOAT_EQ(a.x, c.area.x);
        EXPECT_FLOAT_EQ(a.y, c.area.y);
        EXPECT_FLOAT_EQ(a.w, c.area.w);
        EXPECT_FLOAT_EQ(a.h, c.area.h);
        for (const ScreenRect& b : c.banners) EXPECT_FALSE(overlap(a, b));
    }
}

TEST(CanvasScale, FitsTheReferenceByTheShorterSide) {
    struct Case {
        glm::vec2 area;
        float scale;
    };
    const Case cases[] = {
        {{1920, 1080}, 1},
        {{3840, 2160}, 2},
        {{1280, 720}, 2.0f / 3},
        {{800, 600}, 800.0f / 1920},
        {{2560, 1080}, 1},
        {{600, 900}, 600.0f / 1920},
        {{1200, 500}, 500.0f / 1080},
        {{0, 600}, 0},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(canvas_scale(c.area, kReference), c.scale) << c.area.x << " x " << c.area.y;
}

TEST(ScreenRects, OverlapNeedsSharedAreaAndWithinAllowsRounding) {
    const ScreenRect a{0, 0, 100, 100};
    EXPECT_TRUE(overlap(a, {50, 50, 100, 100}));
    EXPECT_FALSE(overlap(a, {100, 0, 50, 50}));  // touching edges
    EXPECT_FALSE(overlap(a, {10, 10, 0, 50}));   // no area
    EXPECT_TRUE(within({0.2f, 0, 100.3f, 100}, a));
    EXPECT_FALSE(within({0, 0, 101, 100}, a));
}

}  // namespace
}  // namespace engine
