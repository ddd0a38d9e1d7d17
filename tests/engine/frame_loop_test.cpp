// The frame loop: the order of its phases, the game time every hook sees, and how many fixed
// steps each frame runs.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include "engine/reflection.hpp"
#include "engine/runtime_test_support.hpp"

namespace engine {
namespace {

using runtime_test::hook;
using runtime_test::hooks;
using ::testing::DoubleEq;
using ::testing::Each;
using ::testing::ElementsAreArray;
using ::testing::Le;

// Counts fixed steps whatever the components do, and the seconds it was asked to step.
class CountingPhysics : public PhysicsStepper {
  public:
    explicit CountingPhysics(int& steps, double& last_seconds)
        : steps_(steps), last_seconds_(last_seconds) {}
    void step(double seconds) override {
        ++steps_;
        last_seconds_ = seconds;
        hook("physics");
    }

  private:
    int& steps_;
    double& last_seconds_;
};

// The game time of each phase TestPhases took part in; it outlives the component.
std::vector<double>& seen() {
    static std::vector<double> times;
    return times;
}

// Notes each phase it takes part in with the game time it saw; its routine destroys its
// object in the second frame.
class TestPhases : public Component {
  public:
    void awake() override { start_routine(two_frames()); }
    void fixedUpdate() override { note("fixedUpdate"); }
    void start() override { note("start"); }
    void update() override { note("update"); }
    void onDisable() override { note("onDisable"); }
    void onDestroy() override { note("onDestroy"); }

  private:
    void note(const char* phase) {
        hook(phase);
        seen().push_back(game_clock().time());
    }
    Routine two_frames() {
        co_await next_frame();
        note("routine");
        co_await next_frame();
        note("routine");
        world().destroy(&object());
    }
};

// Keeps the delta time that its last fixedUpdate and update saw.
class TestDeltas : public Component {
  public:
    double fixed_delta = 0, frame_delta = 0;
    void fixedUpdate() override { fixed_delta = game_clock().delta_time(); }
    void update() override { frame_delta = game_clock().delta_time(); }
};

const Register<TestPhases> phases_registration("TestPhases", [](auto&) {});
const Register<TestDeltas> deltas_registration("TestDeltas", [](auto&) {});

class FrameLoop : public runtime_test::RuntimeTest {
  protected:
    FrameLoop() { run().set_physics(std::make_unique<CountingPhysics>(steps, step_seconds)); }
    int steps = 0;
    double step_seconds = 0;
};

TEST_F(FrameLoop, PhasesRunInOrderAndAllSeeTheFramesTime) {
    seen().clear();
    world().create_object("Phases").add_component<TestPhases>();
    run().set_render([] { hook("render"); });
    run().add_end_of_frame_hook([] { hook("end"); });
    frames(2, 0.05);  // two fixed steps owed in the first frame, three in the second
    EXPECT_THAT(hooks(), ElementsAreArray(runtime_test::words(
                             "physics physics start update routine render end |"
                             " fixedUpdate physics fixedUpdate physics fixedUpdate physics"
                             " update routine render onDisable onDestroy end |")));
    ASSERT_EQ(seen().size(), 10u);
    EXPECT_THAT(std::vector<double>(seen().begin(), seen().begin() + 3), Each(DoubleEq(0.05)));
    EXPECT_THAT(std::vector<double>(seen().begin() + 3, seen().end()), Each(DoubleEq(0.1)));
}

TEST_F(FrameLoop, FixedUpdateSeesTheStepLengthAndUpdateTheFramesScaledDuration) {
    auto& deltas = world().create_object("Deltas").add_component<TestDeltas>();
    frame(0.1);  // starts it
    run().clock().set_time_scale(0.5f);
    frame(0.1);
    EXPECT_DOUBLE_EQ(deltas.fixed_delta, 0.02);
    EXPECT_DOUBLE_EQ(deltas.frame_delta, 0.05);
    EXPECT_DOUBLE_EQ(game_clock().time(), 0.15);
    EXPECT_DOUBLE_EQ(game_clock().unscaled_delta_time(), 0.1);
    EXPECT_DOUBLE_EQ(game_clock().real_time(), 0.2);
}

struct StepCase {
    int fps;
    float scale;
    double seconds;
    int max_per_frame;
};

void PrintTo(const StepCase& c, std::ostream* os) {
    *os << c.fps << " fps at scale " << c.scale;
}

class FixedSteps : public FrameLoop, public ::testing::WithParamInterface<StepCase> {};

// After every frame, the fixed steps run so far are floor(game time / 0.02).
TEST_P(FixedSteps, TotalFollowsGameTimeAtEveryFrame) {
    const StepCase c = GetParam();
    run().clock().set_time_scale(c.scale);
    const int n = static_cast<int>(std::lround(c.seconds * c.fps));
    std::vector<int> per_frame;
    for (int i = 1; i <= n; ++i) {
        int before = steps;
        frame(1.0 / c.fps);
        per_frame.push_back(steps - before);
        // A frame moves the game on by at most a third of a second.
        const double per_frame_time =
            std::min(1.0 / c.fps * static_cast<double>(c.scale), GameClock::kMaxOwed);
        const double game_time = i * per_frame_time;
        ASSERT_NEAR(game_clock().time(), game_time, 1e-9) << "frame " << i;
        ASSERT_EQ(steps, static_cast<int>(std::floor(game_time / 0.02 + 1e-9))) << "frame " << i;
    }
    EXPECT_THAT(per_frame, Each(Le(c.max_per_frame)));
    EXPECT_DOUBLE_EQ(step_seconds, steps ? 0.02 : 0.0);
}

INSTANTIATE_TEST_SUITE_P(Rates, FixedSteps,
                         ::testing::Values(StepCase{2, 1, 10, 17}, StepCase{30, 1, 3, 2},
                                           StepCase{60, 1, 3, 1}, StepCase{60, 0.5f, 3, 1},
                                           StepCase{60, 0.0001f, 3, 0}),
                         [](const auto& info) {
                             const StepCase& c = info.param;
                             return std::to_string(c.fps) + "Fps" +
                                    (c.scale == 1      ? ""
                                     : c.scale == 0.5f ? "_HalfSpeed"
                                                       : "_Paused");
                         });

// A long frame moves the game on by at most 0.333 s, and physics runs exactly the steps of the
// time the game moved: none of its time is owed to later frames, none is skipped by physics.
TEST_F(FrameLoop, LongFrameMovesGameAndPhysicsByAtMostAThirdOfASecond) {
    struct Case {
        double seconds;
        double game_seconds;
    };
    for (Case c : {Case{0.2, 0.2}, Case{0.333, 0.333}, Case{1.0, 0.333}, Case{10.0, 0.333}}) {
        frames(3, 0.02);
        const double before = game_clock().time();
        frame(c.seconds);
        EXPECT_NEAR(game_clock().time() - before, c.game_seconds, 1e-9) << c.seconds << " s";
        EXPECT_EQ(steps, static_cast<int>(std::floor(game_clock().time() / 0.02 + 1e-9)))
            << c.seconds << " s";
    }
}

// A hitch slows the game for one frame; physics keeps pace with the time every wait sees.
TEST_F(FrameLoop, AHitchMovesGameTimeAndPhysicsTimeAlike) {
    frames(60, 1.0 / 60);
    frame(1.0);
    frames(60, 1.0 / 60);
    EXPECT_NEAR(game_clock().time(), 2.0 + GameClock::kMaxOwed, 1e-9);
    EXPECT_NEAR(game_clock().time() - game_clock().fixed_time(), 0.0, 0.02);
    EXPECT_EQ(steps, static_cast<int>(std::floor(game_clock().time() / 0.02 + 1e-9)));
}

TEST_F(FrameLoop, ChangedFixedStepLengthTakesEffectFromTheNextStep) {
    frames(30, 1.0 / 30);
    EXPECT_EQ(steps, 50);
    run().clock().set_fixed_delta_time(0.01);
    frames(30, 1.0 / 30);
    EXPECT_EQ(steps, 150);
    EXPECT_DOUBLE_EQ(step_seconds, 0.01);
}

}  // namespace
}  // namespace engine
