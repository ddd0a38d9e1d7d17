// The pulse tween: its phase over time, its scale at the two ends, time scale, and a restart.

#include "platform/scale_tween.hpp"

#include <gtest/gtest.h>

#include <memory>

#include "engine/object.hpp"
#include "engine/runtime.hpp"
#include "engine/store.hpp"
#include "engine/transform.hpp"

namespace engine {
namespace {

TEST(ScaleTween, PhaseGoesThereAndBackForGood) {
    struct Case {
        float elapsed, phase;
    };
    // One leg lasts 1 s, so a round trip takes 2 s: 10.5 s is five round trips plus half a leg,
    // phase 0.5. A negative time counts as the start.
    const Case cases[] = {{0, 0}, {0.5f, 0.5f}, {1, 1},        {1.5f, 0.5f},
                          {2, 0}, {3, 1},       {10.5f, 0.5f}, {-1, 0}};
    for (const Case& c : cases)
        EXPECT_NEAR(yoyo_phase(c.elapsed, 1), c.phase, 1e-5f) << "at " << c.elapsed << " s";
    // Smoothstep, 3t² - 2t³, at t = 0.25 gives 0.1875 - 0.03125 = 0.15625. The table above cannot
    // tell easing from a straight line, since both agree at 0, 0.5 and 1.
    EXPECT_NEAR(yoyo_phase(0.25f, 1), 0.15625f, 1e-5f);  // eased: slow off the end
    EXPECT_EQ(yoyo_phase(5, 0), 1);                      // no period: it rests at the target
}

class TweenRun : public ::testing::Test {
  protected:
    TweenRun() {
        rt = std::make_unique<Runtime>(RunConfig{});  // no scene: the object is made here
        button = &rt->world().create_object("Button");
    }
    std::unique_ptr<Runtime> rt;
    Object* button = nullptr;
};

TEST_F(TweenRun, PulsesInScaledTimeUnlessToldOtherwise) {
    ScaleTween& tween = ScaleTween::pulse(*button, glm::vec3(1.1f), 1);
    for (int i = 0; i < 4; ++i) rt->run_frame(0.25);
    EXPECT_NEAR(button->transform().local_scale().x, 1.1f, 1e-5f);

    rt->clock().set_time_scale(0.0001f);  // paused: the pulse stands still
    rt->run_frame(0.5);
    EXPECT_NEAR(button->transform().local_scale().x, 1.1f, 1e-4f);
    tween.unscaled = true;
    // The elapsed time carries on from about 1 s to 1.5 s, halfway back, so the scale is 1 + 0.1 *
    // 0.5 = 1.05.
    rt->run_frame(0.5);
    EXPECT_NEAR(button->transform().local_scale().x, 1.05f, 1e-4f);
}

TEST_F(TweenRun, WithReducedMotionThePulseRestsAtItsStart) {
    ScaleTween& tween = ScaleTween::pulse(*button, glm::vec3(1.1f), 1);
    rt->run_frame(0.5);
    ASSERT_GT(button->transform().local_scale().x, 1.01f);
    rt->store().set_int(kReducedMotionKey, 1);
    for (int i = 0; i < 3; ++i) {
        rt->run_frame(0.25);
        EXPECT_EQ(button->transform().local_scale(), glm::vec3(1)) << "frame " << i;
    }
    EXPECT_TRUE(tween.playing) << "it pulses again when the player allows motion";
    rt->store().set_int(kReducedMotionKey, 0);
    rt->run_frame(0.25);
    // Holds whether the pulse resumes or starts over: even 0.25 s from the start gives 1 + 0.1 *
    // 0.15625 = 1.0156.
    EXPECT_GT(button->transform().local_scale().x, 1.01f);
}

TEST_F(TweenRun, ARestartKeepsItsStartSoThePulseDoesNotDrift) {
    button->transform().set_local_scale(glm::vec3(2));
    ScaleTween::pulse(*button, glm::vec3(2.2f), 1);
    rt->run_frame(0.5);
    ScaleTween& again = ScaleTween::pulse(*button, glm::vec3(2.2f), 1);
    // The scale stood at 2.1 when the second pulse began; taking that as the new start would make
    // the button grow with every restart.
    EXPECT_EQ(again.from, glm::vec3(2));
    EXPECT_EQ(button->transform().local_scale(), glm::vec3(2));
    EXPECT_EQ(button->get_component<ScaleTween>(), &again);

    again.stop(true);
    rt->run_frame(0.5);
    // A pulse still running would have reached 2.1 in this frame.
    EXPECT_EQ(button->transform().local_scale(), glm::vec3(2));
}

}  // namespace
}  // namespace engine
