// Waiting routines: when a wait ends in counted frames at every time scale the game uses, the
// order of resumption within a frame, and when routines stop.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <stdexcept>
#include <tuple>

#include "engine/reflection.hpp"
#include "engine/runtime_test_support.hpp"

namespace engine {
namespace {

using runtime_test::hook;
using runtime_test::hooks;
using runtime_test::words;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// A component to own routines; writes "Host.onEnable" and "Host.onDisable".
class TestRoutineHost : public Component {
  public:
    std::function<void()> on_update;  // set by a test, runs inside update
    void onEnable() override { hook("Host.onEnable"); }
    void onDisable() override { hook("Host.onDisable"); }
    void update() override {
        if (on_update) on_update();
    }
};

const Register<TestRoutineHost> host_registration("TestRoutineHost", [](auto&) {});

std::string at_frame(const std::string& name) {
    return name + "@" + std::to_string(game_clock().frame());
}

// Writes "<name>@<frame>" when its wait is over.
Routine wait_then_note(double seconds, std::string name) {
    co_await wait_seconds(seconds);
    hook(at_frame(name));
}

// The hook log without frame ends and the host's own hooks: just what routines wrote.
std::vector<std::string> log_of_waits() {
    std::vector<std::string> out;
    for (const std::string& line : hooks())
        if (line != "|" && !line.starts_with("Host.")) out.push_back(line);
    return out;
}

Routine tick_forever(std::string name) {
    for (;;) {
        co_await next_frame();
        hook(at_frame(name));
    }
}

class Routines : public runtime_test::RuntimeTest {
  protected:
    Routines() : object_(&world().create_object("Host")) {
        host_ = &object_->add_component<TestRoutineHost>();
        hooks().clear();
    }
    Object& object() { return *object_; }
    TestRoutineHost& host() { return *host_; }

  private:
    Object* object_;
    TestRoutineHost* host_;
};

// --- when a wait ends -----------------------------------------------------------------------

struct WaitCase {
    double frames_long;  // the wait, in frames' worth of scaled time
    int resumes_after;   // frames after the one it began in
};

void PrintTo(const WaitCase& c, std::ostream* os) {
    *os << c.frames_long << " frames";
}

// At 4 frames per second, for time scales 1, 0.0001 and 1e-7, a wait begun at time t (between
// frames, or inside an update) ends in the first frame M with time(M) - t >= its length.
class WaitTiming : public Routines,
                   public ::testing::WithParamInterface<std::tuple<float, WaitCase, bool>> {};

TEST_P(WaitTiming, EndsInFirstFrameAtOrPastItsLength) {
    auto [scale, wait, from_update] = GetParam();
    run().clock().set_time_scale(scale);
    frames(3);  // so that the wait does not begin at time 0
    const double frame_step = 0.25 * static_cast<double>(scale);
    const double seconds = wait.frames_long * frame_step;
    auto begin = [&] { host().start_routine(wait_then_note(seconds, "done")); };
    int begun_in = 3;
    if (from_update) {
        host().on_update = [&] {
            begin();
            host().on_update = nullptr;
        };
        begun_in = 4;
    } else {
        begin();
    }
    frames(12);
    EXPECT_THAT(log_of_waits(),
                ElementsAre("done@" + std::to_string(begun_in + wait.resumes_after)));
}

const WaitCase wait_cases[] = {
    {0, 1},     // no wait at all still yields to the next frame
    {0.5, 1},   // shorter than a frame
    {1, 1},     // exactly one frame
    {1.02, 2},  // a hair more than a frame
    {4, 4},     // at scale 1, one second at 4 fps: exactly 4 frames
    {4.5, 5},
};

INSTANTIATE_TEST_SUITE_P(
    Scales, WaitTiming,
    ::testing::Combine(::testing::Values(1.0f, 0.0001f, 1e-7f), ::testing::ValuesIn(wait_cases),
                       ::testing::Bool()),
    [](const auto& info) {
        const float scale = std::get<0>(info.param);
        std::string s = scale == 1.0f ? "Scale1" : scale > 1e-6f ? "Paused" : "AfterResult";
        s += "_" + std::to_string(std::lround(std::get<1>(info.param).frames_long * 100));
        return s + "Hundredths" + (std::get<2>(info.param) ? "_FromUpdate" : "_BetweenFrames");
    });

// Frame durations that do not add up exactly in binary still end a whole-number wait on the
// frame where it is due.
TEST_F(Routines, WholeSecondsEndOnTheirFrameAtCommonFrameRates) {
    struct Case {
        int fps;
        double seconds;
        int frames;
    };
    for (Case c :
         {Case{4, 1, 4}, Case{30, 1, 30}, Case{60, 1, 60}, Case{60, 2.5, 150}, Case{30, 0.1, 3}}) {
        hooks().clear();
        frames(7, 1.0 / c.fps);  // some time has passed already
        uint64_t begun = game_clock().frame();
        host().start_routine(wait_then_note(c.seconds, "done"));
        frames(c.frames + 2, 1.0 / c.fps);
        EXPECT_THAT(log_of_waits(), ElementsAre("done@" + std::to_string(begun + c.frames)))
            << c.fps << " fps, " << c.seconds << " s";
    }
}

// --- the kinds of wait ------------------------------------------------------------------------

TEST_F(Routines, NextFrameResumesInEachFollowingFrame) {
    host().start_routine(tick_forever("tick"));
    frames(3);
    EXPECT_THAT(log_of_waits(), ElementsAre("tick@1", "tick@2", "tick@3"));
}

TEST_F(Routines, WaitUntilTestsItsConditionOncePerFrameFromTheNextFrame) {
    int tests = 0;
    bool open = false;
    auto gate = [&]() -> Routine {
        co_await wait_until([&] {
            ++tests;
            return open;
        });
        hook(at_frame("open"));
    };
    host().start_routine(gate());
    EXPECT_EQ(tests, 0);
    frames(3);
    EXPECT_EQ(tests, 3);
    open = true;
    frames(3);
    EXPECT_EQ(tests, 4);
    EXPECT_THAT(log_of_waits(), ElementsAre("open@4"));
}

// --- order within a frame ---------------------------------------------------------------------

TEST_F(Routines, RoutinesDueInOneFrameResumeInTheOrderTheyBeganWaiting) {
    auto twice = [](std::string name) -> Routine {
        co_await wait_seconds(0.5);
        co_await wait_seconds(0.5);  // begins waiting in frame 2, after the others began
        hook(at_frame(name));
    };
    host().start_routine(wait_then_note(1.0, "first"));  // begins at time 0
    host().start_routine(twice("third"));
    frame();
    host().start_routine(wait_then_note(0.75, "second"));  // begins at time 0.25
    frames(5);
    EXPECT_THAT(log_of_waits(), ElementsAre("first@4", "second@4", "third@4"));
}

TEST_F(Routines, RoutinesOfEveryKindOfWaitDueInOneFrameResumeInTheOrderTheyBeganWaiting) {
    auto seconds = []() -> Routine {
        for (;;) {
            co_await wait_seconds(0);
            hook(at_frame("seconds"));
        }
    };
    auto until = []() -> Routine {
        for (;;) {
            co_await wait_until([] { return true; });
            hook(at_frame("until"));
        }
    };
    host().start_routine(seconds());
    host().start_routine(until());
    host().start_routine(tick_forever("frame"));
    frames(2);
    EXPECT_THAT(log_of_waits(), ElementsAreArray(words("seconds@1 until@1 frame@1 "
                                                       "seconds@2 until@2 frame@2")));
}

TEST_F(Routines, WaitingOrStartingDuringTheResumePhaseWaitsForTheNextFrame) {
    auto again_and_again = []() -> Routine {
        for (int i = 0; i < 3; ++i) {
            co_await wait_seconds(0);
            hook(at_frame("again"));
        }
    };
    auto starter = [](TestRoutineHost& h) -> Routine {
        co_await next_frame();
        h.start_routine(wait_then_note(0, "started"));
    };
    host().start_routine(again_and_again());
    host().start_routine(starter(host()));
    frames(4);
    EXPECT_THAT(log_of_waits(), ElementsAre("again@1", "again@2", "started@2", "again@3"));
}

TEST_F(Routines, StopsDuringTheResumePhaseLeaveTheOthersInTheirOrder) {
    Object& other = world().create_object("Other");
    auto& other_host = other.add_component<TestRoutineHost>();
    auto killer = [](Object& victim) -> Routine {
        co_await next_frame();
        co_await next_frame();
        victim.set_active(false);  // stops one routine due before this one, one still waiting
        hook(at_frame("kill"));
        for (;;) {
            co_await next_frame();
            hook(at_frame("k"));
        }
    };
    host().start_routine(tick_forever("a"));
    host().start_routine(wait_then_note(0.75, "late"));
    other_host.start_routine(tick_forever("b"));
    other_host.start_routine(wait_then_note(10, "never"));
    host().start_routine(killer(other));
    frames(4);
    EXPECT_THAT(log_of_waits(), ElementsAreArray(words("a@1 b@1 a@2 b@2 kill@2 late@3 a@3 k@3 "
                                                       "a@4 k@4")));
}

TEST_F(Routines, AConditionThatStopsRoutinesLeavesTheOthersInTheirOrder) {
    Object& other = world().create_object("Other");
    auto& other_host = other.add_component<TestRoutineHost>();
    // Passes every frame but frame 2, where its condition deactivates its own object instead:
    // that stops it, one routine of that object that resumed before it in this frame and one
    // still to come.
    auto gate = [](Object& own) -> Routine {
        for (;;) {
            co_await wait_until([&own] {
                if (game_clock().frame() != 2) return true;
                own.set_active(false);
                return false;
            });
            hook(at_frame("gate"));
        }
    };
    host().start_routine(tick_forever("a"));
    other_host.start_routine(tick_forever("b"));
    other_host.start_routine(gate(other));
    other_host.start_routine(tick_forever("c"));
    host().start_routine(tick_forever("d"));
    frames(3);
    EXPECT_THAT(log_of_waits(),
                ElementsAreArray(words("a@1 b@1 gate@1 c@1 d@1 a@2 b@2 d@2 a@3 d@3")));
}

// --- when routines stop -----------------------------------------------------------------------

struct StopCase {
    const char* name;
    std::function<void(Object& host, Object& parent)> stop;
    std::function<void(Object& host, Object& parent)> resume;  // may be empty
    int ticks_after;  // over the two frames after stop and the two after resume
};

void PrintTo(const StopCase& c, std::ostream* os) {
    *os << c.name;
}

class RoutineStops : public runtime_test::RuntimeTest,
                     public ::testing::WithParamInterface<StopCase> {};

TEST_P(RoutineStops, OnlyDeactivationAndDestructionStopRoutines) {
    Object& parent = world().create_object("Parent");
    Object& child = world().create_object("Host", &parent);
    auto& host = child.add_component<TestRoutineHost>();
    host.start_routine(tick_forever("tick"));
    frame();
    hooks().clear();
    GetParam().stop(child, parent);
    frames(2);
    if (GetParam().resume) GetParam().resume(child, parent);
    frames(2);
    int ticks = static_cast<int>(std::count_if(
        hooks().begin(), hooks().end(), [](auto& line) { return line.starts_with("tick@"); }));
    EXPECT_EQ(ticks, GetParam().ticks_after);
}

const StopCase stop_cases[] = {
    {"ObjectDeactivated", [](Object& o, Object&) { o.set_active(false); },
     [](Object& o, Object&) { o.set_active(true); }, 0},
    {"ParentDeactivated", [](Object&, Object& p) { p.set_active(false); },
     [](Object&, Object& p) { p.set_active(true); }, 0},
    {"ObjectDestroyed", [](Object& o, Object&) { o.world().destroy(&o); }, nullptr, 0},
    {"ComponentDisabledOnly",
     [](Object& o, Object&) { o.get_component<TestRoutineHost>()->set_enabled(false); },
     [](Object& o, Object&) { o.get_component<TestRoutineHost>()->set_enabled(true); }, 4},
};

INSTANTIATE_TEST_SUITE_P(Causes, RoutineStops, ::testing::ValuesIn(stop_cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Routines, RoutineThatDeactivatesItsOwnObjectFinishesItsStepAndNeverResumes) {
    auto hide_self = [](Object& o) -> Routine {
        co_await next_frame();
        hook("before");
        o.set_active(false);
        hook("after");  // the rest of this step still runs
        co_await next_frame();
        hook("never");
    };
    host().start_routine(hide_self(object()));
    frame();
    object().set_active(true);
    frames(3);
    EXPECT_THAT(hooks(),
                ElementsAreArray(words("before Host.onDisable after | Host.onEnable | | |")));
}

TEST_F(Routines, StartingOnAnInactiveObjectLogsAndDoesNothing) {
    Object& parent = world().create_object("Garage");
    Object& car = world().create_object("Car", &parent);
    auto& host = car.add_component<TestRoutineHost>();
    parent.set_active(false);
    bool ran = false;
    auto body = [&]() -> Routine {
        ran = true;
        co_return;
    };
    host.start_routine(body());
    frame();
    EXPECT_FALSE(ran);
    EXPECT_THAT(log_lines_with("Coroutine"),
                ElementsAre("Coroutine couldn't be started because the game object 'Car' is "
                            "inactive!"));
    EXPECT_EQ(run().scheduler().waiting_count(), 0u);
}

TEST_F(Routines, ARoutineMayStartAnotherAndEnd) {
    auto inner = []() -> Routine {
        hook("inner begins");
        co_await next_frame();
        hook(at_frame("inner"));
    };
    auto outer = [&]() -> Routine {
        hook("outer begins");
        host().start_routine(inner());
        hook("outer ends");
        co_return;
    };
    host().start_routine(outer());
    frames(2);
    EXPECT_THAT(hooks(),
                ElementsAre("outer begins", "inner begins", "outer ends", "inner@1", "|", "|"));
}

TEST_F(Routines, AnErrorStopsOnlyTheRoutineThatRaisedIt) {
    auto faulty = []() -> Routine {
        co_await next_frame();
        throw std::runtime_error("flat tyre");
    };
    host().start_routine(faulty());
    host().start_routine(tick_forever("tick"));
    frames(2);
    EXPECT_THAT(log_lines_with("routine"), ElementsAre("routine stopped by an error: flat tyre"));
    EXPECT_THAT(log_of_waits(), ElementsAre("tick@1", "tick@2"));
}

}  // namespace
}  // namespace engine
