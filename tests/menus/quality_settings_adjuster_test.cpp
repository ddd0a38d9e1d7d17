// The frame-rate adjuster's measuring, on a bare run: creation, the physics step, and frames
// of zero game time.

#include "menus/quality_settings_adjuster_script.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/device_headless.hpp"
#include "engine/object.hpp"
#include "engine/runtime.hpp"
#include "engine/world.hpp"

namespace curbside {
namespace {

class AdjusterTest : public ::testing::Test {
  protected:
    // A windowed device whose render size already differs from its display.
    std::shared_ptr<engine::HeadlessDevice> device = [] {
        auto d = std::make_shared<engine::HeadlessDevice>(
            nullptr, engine::HeadlessDeviceConfig{.display = {1920, 1080}, .fullscreen = false});
        d->set_resolution(800, 600, false);
        return d;
    }();
    std::unique_ptr<engine::Runtime> rt = [this] {
        engine::RunConfig config;
        config.device = device;
        return std::make_unique<engine::Runtime>(config);
    }();
    QualitySettingsAdjusterScript& adjuster =
        rt->world().create_object("QualityAdjuster").add_component<QualitySettingsAdjusterScript>();

    void frames(int n, double seconds = 0.25) {
        for (int i = 0; i < n; ++i) rt->run_frame(seconds);
    }
};

TEST_F(AdjusterTest, CreationGoesFullScreenAndTakesTheDisplayAsItsBase) {
    EXPECT_TRUE(device->fullscreen());
    EXPECT_EQ(adjuster.screenWidth, 1920);
    EXPECT_EQ(adjuster.screenHeight, 1080);
    EXPECT_EQ(adjuster.timerForFPS_Low, 5);
    EXPECT_EQ(rt->clock().fixed_delta_time(), 0.02);  // the physics step changes at start
    frames(1);
    EXPECT_DOUBLE_EQ(rt->clock().fixed_delta_time(), 0.0334);
}

// A frame of zero game time adds 0 / 0: the interval holding it measures no number, which is
// never below the threshold, so its closing frame and the next interval's frames count nothing.
TEST_F(AdjusterTest, FramesOfZeroGameTimeCountNothing) {
    frames(2);  // the first closes an interval at 4 per second; both count
    EXPECT_FLOAT_EQ(adjuster.timer, 0.5f);
    rt->clock().set_time_scale(0);
    frames(3);
    EXPECT_FLOAT_EQ(adjuster.timer, 0.5f);
    EXPECT_FLOAT_EQ(adjuster.timeleft, 0.75f);  // zero-time frames do not run the interval down
    rt->clock().set_time_scale(1);
    frames(3);  // the interval closes on the third, not a number
    EXPECT_TRUE(std::isnan(adjuster.currentFrameRate));
    EXPECT_FLOAT_EQ(adjuster.timer, 1.0f);
    frames(3);
    EXPECT_FLOAT_EQ(adjuster.timer, 1.0f);
    frames(1);  // a whole slow interval again
    EXPECT_FLOAT_EQ(adjuster.currentFrameRate, 4);
    EXPECT_FLOAT_EQ(adjuster.timer, 1.25f);
    EXPECT_EQ(device->render_resolution(), (engine::Resolution{800, 600}));
}

// A counter written from outside the range of steps never indexes past the step table.
TEST_F(AdjusterTest, ACounterOutsideTheStepsTakesNoStep) {
    for (int32_t counter : {-1, 4, 9}) {
        adjuster.counter = counter;
        adjuster.timer = 4.9f;
        frames(1);
        EXPECT_EQ(adjuster.counter, counter);
        EXPECT_EQ(adjuster.timer, 0);
    }
    EXPECT_EQ(device->render_resolution(), (engine::Resolution{800, 600}));
}

}  // namespace
}  // namespace curbside
