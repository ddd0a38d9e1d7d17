// The level countdown on the shipped scene's timer: its display, the red label, Stop, the
// fail at exactly zero, and its routines across deactivation.

#include "gameplay/time_script.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "level_fixture.hpp"

namespace curbside {
namespace {

TEST(TimeScriptDisplay, MinutesAndSecondsHaveTwoDigitsAndTheirOwnSigns) {
    struct Case {
        float minutes, seconds;
        const char* text;
    };
    // Each part is padded to two digits after its own sign, and a longer number keeps all its
    // digits. Seconds are rounded without a carry into the minutes, so 1 and 59.5 give "01:60",
    // and negative zero shows no sign.
    const std::vector<Case> cases = {
        {4, 59, "04:59"},     {0, 0, "00:00"},    {-1, -1, "-01:-01"}, {10, 0, "10:00"},
        {-1, -30, "-01:-30"}, {123, 5, "123:05"}, {0, -0.0f, "00:00"}, {1, 59.5f, "01:60"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TimeScript::minutes_and_seconds(c.minutes, c.seconds), c.text) << c.text;
}

class Countdown : public level_test::LevelFixture {
  protected:
    // Looked up afresh on each call, because every launch builds a new runtime and a reference
    // kept from an earlier one would dangle.
    TimeScript& timer() { return *at("/Canvas/Hud/Timer")->get_component<TimeScript>(); }
    std::string label() { return timer().TimerText->text; }
};

TEST_F(Countdown, TicksOncePerSecondFromThreeHundred) {
    launch();
    seconds(2);
    // Confirmed by hand instead of through play(), which would run a whole second further and pass
    // the label shown before the first tick. One frame is 0.25 s, so the three frames after it
    // complete the first second.
    controller().Ok_dailoug_pressed();
    frames(1);
    EXPECT_EQ(label(), "05:00") << "before the first tick, as minutes and seconds";
    frames(3);
    EXPECT_EQ(label(), "04:59");
    EXPECT_EQ(timer().minutes, 4);
    EXPECT_EQ(timer().seconds, 59);
    seconds(60);
    EXPECT_EQ(label(), "03:59");
    // 300 less the first tick and sixty more is 239, which is 3 * 60 + 59.
    EXPECT_EQ(timer().TimerVal, 239);
}

TEST_F(Countdown, ReactivatingTheTimerStartsOneFreshPairOfRoutines) {
    launch();
    play();
    const float before = timer().TimerVal;
    at("/Canvas/Hud/Timer")->set_active(false);
    seconds(3);
    EXPECT_EQ(timer().TimerVal, before) << "no tick while the timer is off";
    at("/Canvas/Hud/Timer")->set_active(true);
    seconds(2);
    // Routines that outlived the deactivation beside the new pair would take 4 off here instead of
    // 2.
    EXPECT_EQ(timer().TimerVal, before - 2) << "one tick per second, not two";
}

TEST_F(Countdown, RedBelowThirtyStaysRed) {
    launch();
    play();
    const engine::Color white = timer().TimerText->color;
    timer().TimerVal = 31;
    seconds(1);
    EXPECT_EQ(timer().TimerText->color, white) << "30 is not below 30";
    seconds(1);
    EXPECT_EQ(timer().TimerText->color, (engine::Color{1, 0, 0, 1}));
    // Confirming again puts the time back to 300, so the next tick shows 04:59, far above 30, yet
    // the colour is not restored.
    controller().Ok_dailoug_pressed();
    seconds(1);
    EXPECT_EQ(label(), "04:59");
    EXPECT_EQ(timer().TimerText->color, (engine::Color{1, 0, 0, 1}));
}

TEST_F(Countdown, OnlyExactlyZeroFailsTheLevel) {
    struct Case {
        float start;
        bool stop;
        bool fails;
    };
    const std::vector<Case> cases = {
        {2, false, true},      // reaches 0 after two ticks
        {1.5f, false, false},  // 0.5, then -0.5: never exactly 0
        {2, true, false},      // held at 2
        {0, true, true},       // held at exactly 0: the check still sees it
    };
    for (const Case& c : cases) {
        const std::string what = std::to_string(c.start) + (c.stop ? " stopped" : "");
        launch();
        play();
        timer().Stop = c.stop;
        timer().TimerVal = c.start;
        // Starting from 2, zero comes with the second tick; the third second leaves time for the
        // failure to show.
        seconds(3);
        EXPECT_EQ(active("/Canvas/LevelFail"), c.fails) << what;
        EXPECT_EQ(controller().level_complete_or_fail_event, c.fails) << what;
    }
}

TEST_F(Countdown, ATimeSetFromOutsideShowsAtTheNextFrame) {
    // The objective's confirmation gives 300 s back between two ticks.
    launch();
    play();
    timer().TimerVal = 42;
    // A quarter second holds no tick, so the new label can only come from the per-frame display.
    frames(1);
    EXPECT_EQ(label(), "00:42");
    timer().mm_ss = false;
    frames(1);
    EXPECT_EQ(label(), "42");
}

TEST_F(Countdown, StopLeavesTheLabelAlone) {
    launch();
    play();
    timer().Stop = true;
    timer().TimerText->text = "held";
    seconds(3);
    EXPECT_EQ(label(), "held");
    // 299 is 300 less the one tick during play(); the stopped seconds take nothing.
    EXPECT_EQ(timer().TimerVal, 299);
}

TEST_F(Countdown, GoesOnBelowZeroAfterACompletion) {
    launch();
    play();
    controller().level_complete_dailoug();
    timer().TimerVal = 1;
    // The count passes exactly 0 on its way from 1 to -1, but the completed level does not fail.
    // At -1 the minutes round down to -1 and the seconds keep their sign.
    seconds(2);
    EXPECT_EQ(label(), "-01:-01");
    EXPECT_FALSE(active("/Canvas/LevelFail"));
    timer().mm_ss = false;
    seconds(1);
    EXPECT_EQ(label(), "-2");
}

}  // namespace
}  // namespace curbside
