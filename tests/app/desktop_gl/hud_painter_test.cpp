// The way-finding arrow and the minimap's vehicle marker as drawn, read back from the pixels:
// at every angle they point where they mean and cannot be read the wrong way round, and a dark
// rim parts them from any ground.

#include "app/desktop/hud_painter.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/desktop/arrow_measure.hpp"
#include "gl_canvas.hpp"

namespace {

constexpr int kW = 400, kH = 300;

class HudArrow : public ::testing::Test {
  protected:
    HudArrow() : painter(gl.canvas(), gl.text()) {}

    // The frame drawn so far, rows top first.
    std::vector<uint8_t> picture() {
        gl.canvas().flush();
        gl.target().resolve();
        return gl.target().read();
    }
    // Fills the whole frame with one colour, as a ground behind the HUD.
    void ground(engine::Color c) {
        gl.canvas().fill({0, 0, static_cast<float>(kW), static_cast<float>(kH)}, c);
    }
    static float off(float a, float b) {
        float d = std::fmod(std::abs(a - b), 360.0f);
        return std::min(d, 360 - d);
    }

    gl_test::GlCanvas gl{kW, kH};
    app::HudPainter painter;
};

void turn_guide(engine::HudGuide& g, float turn) {
    g.shown = true;
    g.turn = turn;
    g.way_bearing = turn + 90;  // what a north-up view would draw instead
    g.distance = 120;
}

TEST_F(HudArrow, TheGuidesArrowPointsAtItsTurnAndReadsOneWayAtEveryAngle) {
    ASSERT_TRUE(gl.ok());
    // The badge at two window scales: 1280 x 720 and 800 x 600 give the HUD about these.
    for (float scale : {0.67f, 0.42f}) {
        const SDL_FRect box{20, 20, 300 * scale, 120 * scale};
        for (int turn = -180; turn < 180; turn += 15) {
            SCOPED_TRACE("scale " + std::to_string(scale) + ", turn " + std::to_string(turn));
            gl.begin();
            engine::HudGuide g;
            turn_guide(g, static_cast<float>(turn));
            painter.draw_guide(g, box, scale, true);
            ASSERT_TRUE(painter.arrow_badge());
            auto badge = *painter.arrow_badge();
            app::ArrowMeasure m = app::measure_arrow(picture(), kW, kH, badge.centre, badge.radius,
                                                     app::HudPainter::kArrowFill);
            ASSERT_TRUE(m.found);
            EXPECT_LE(off(m.axis, static_cast<float>(turn)), 4);
            EXPECT_GE(m.length_ratio, 1.6f);
            EXPECT_TRUE(m.reads_one_way()) << m.length_ratio << " " << m.ends_ratio;
        }
    }
}

TEST_F(HudArrow, AWideTriangleDoesNotReadOneWay) {
    // The arrow as it was: back corners 0.92 of the tip's distance from the centre, a notch
    // between them. Turned, a back corner passes for its tip, and the measure says so.
    ASSERT_TRUE(gl.ok());
    const glm::vec2 c{200, 150};
    const float size = 40;
    for (float deg : {0.0f, 60.0f, 135.0f, 250.0f}) {
        SCOPED_TRACE(deg);
        gl.begin();
        const float a = deg * 3.14159265f / 180;
        const glm::vec2 f{std::sin(a), -std::cos(a)}, r{-f.y, f.x};
        gl.canvas().fill_convex({c + f * size, c - f * (size * 0.6f) + r * (size * 0.7f),
                                 c - f * (size * 0.25f), c - f * (size * 0.6f) - r * (size * 0.7f)},
                                app::HudPainter::kArrowFill);
        app::ArrowMeasure m =
            app::measure_arrow(picture(), kW, kH, c, size * 1.2f, app::HudPainter::kArrowFill);
        ASSERT_TRUE(m.found);
        EXPECT_FALSE(m.reads_one_way()) << m.length_ratio << " " << m.ends_ratio;
    }
}

TEST_F(HudArrow, ADarkRimPartsTheArrowFromAnyGround) {
    ASSERT_TRUE(gl.ok());
    const float scale = 0.67f;
    const SDL_FRect box{20, 20, 300 * scale, 120 * scale};
    // White, and the arrow's own colour: without a rim the arrow would melt into either.
    for (engine::Color g : {engine::Color{1, 1, 1, 1}, app::HudPainter::kArrowFill}) {
        gl.begin();
        ground(g);
        engine::HudGuide guide;
        turn_guide(guide, 40);
        painter.draw_guide(guide, box, scale, true);
        const std::vector<uint8_t> px = picture();
        auto fill_at = [&](int x, int y) {
            const uint8_t* p = &px[(static_cast<size_t>(y) * kW + static_cast<size_t>(x)) * 4];
            return std::abs(p[0] - 255) <= 24 && std::abs(p[1] - 158) <= 24 &&
                   std::abs(p[2] - 26) <= 24;
        };
        auto bright = [&](int x, int y) {
            const uint8_t* p = &px[(static_cast<size_t>(y) * kW + static_cast<size_t>(x)) * 4];
            return p[0] + p[1] + p[2] > 3 * 90;
        };
        // Every pixel that touches the fill and is not fill itself is dark: the rim all round.
        const auto badge = *painter.arrow_badge();
        int edge = 0, bright_edge = 0;
        for (int y = static_cast<int>(badge.centre.y - badge.radius);
             y < static_cast<int>(badge.centre.y + badge.radius); ++y)
            for (int x = static_cast<int>(badge.centre.x - badge.radius);
                 x < static_cast<int>(badge.centre.x + badge.radius); ++x) {
                if (fill_at(x, y)) continue;
                if (!fill_at(x + 1, y) && !fill_at(x - 1, y) && !fill_at(x, y + 1) &&
                    !fill_at(x, y - 1))
                    continue;
                ++edge;
                if (bright(x, y)) ++bright_edge;
            }
        EXPECT_GT(edge, 40);
        EXPECT_EQ(bright_edge, 0);
    }
}

TEST_F(HudArrow, TheMinimapsVehicleMarkerPointsAtTheHeadingAndReadsOneWay) {
    ASSERT_TRUE(gl.ok());
    for (float scale : {0.67f, 0.42f}) {
        const SDL_FRect box{40, 40, 320 * scale, 320 * scale};
        const glm::vec2 centre{box.x + box.w / 2, box.y + box.h / 2};
        for (int heading = 0; heading < 360; heading += 15) {
            SCOPED_TRACE("scale " + std::to_string(scale) + ", heading " + std::to_string(heading));
            engine::HudMap map;
            map.shown = true;
            map.heading = static_cast<float>(heading);
            map.route = {{0, 0}, {0, 30}, {-30, 30}};  // drawn under the marker, in another colour
            gl.begin();
            painter.draw_minimap(map, box, scale);
            app::ArrowMeasure m = app::measure_arrow(picture(), kW, kH, centre,
                                                     std::max(19.0f, 28 * scale), {1, 1, 1, 1});
            ASSERT_TRUE(m.found);
            EXPECT_LE(off(m.axis, static_cast<float>(heading)), 5);
            EXPECT_TRUE(m.reads_one_way()) << m.length_ratio << " " << m.ends_ratio;
        }
    }
}

TEST_F(HudArrow, TheMinimapDrawsTheWayAsALineWhereItRuns) {
    ASSERT_TRUE(gl.ok());
    // North up, 70 units to the edge of a 200-pixel map: 1 unit is 100/70 pixels. The way runs
    // 35 north, then 35 west.
    const SDL_FRect box{100, 50, 200, 200};
    engine::HudMap map;
    map.shown = true;
    map.range = 70;
    map.route = {{0, 0}, {0, 35}, {-35, 35}};
    gl.begin();
    painter.draw_minimap(map, box, 0.67f);
    const std::vector<uint8_t> px = picture();
    auto wanted_at = [&](glm::vec2 world) {
        const glm::vec2 p = glm::vec2(200, 150) + glm::vec2(world.x, -world.y) * (100.0f / 70);
        const uint8_t* c = &px[(static_cast<size_t>(p.y) * kW + static_cast<size_t>(p.x)) * 4];
        return std::abs(c[0] - 255) <= 24 && std::abs(c[1] - 158) <= 24 &&
               std::abs(c[2] - 26) <= 24;
    };
    struct Case {
        const char* what;
        glm::vec2 world;
        bool line;
    };
    const Case cases[] = {
        {"on the first leg, beyond the marker", {0, 25}, true},
        {"at the corner", {0, 35}, true},
        {"on the second leg", {-20, 35}, true},
        {"where a straight line would run", {-17, 17}, false},
        {"the other way at the corner", {20, 35}, false},
        {"behind the car", {0, -25}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(wanted_at(c.world), c.line) << c.what;
}

}  // namespace
