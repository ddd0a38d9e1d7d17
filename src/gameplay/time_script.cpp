// The level countdown.
// Needs: TimerText; the gameplay controller through Gameplay_Script_Handler::gsh for the fail.
// Gives: the tick (one second of scaled time: decrease, redraw, red below 30 s) and the zero
// check (every half second: exactly 0 fails the level).
// How: two routines that each start a fresh copy of themselves after every wait, so both run
// for as long as the timer object is active and both end when it is deactivated; enabling it
// again starts a new pair.

#include "gameplay/time_script.hpp"

#include <cmath>
#include <cstdio>

#include "engine/number_format.hpp"
#include "engine/reflection.hpp"
#include "gameplay/gameplay_script_handler.hpp"

namespace curbside {

namespace {

constexpr double kTickSeconds = 1;
constexpr double kZeroCheckSeconds = 0.5;
constexpr double kTimerStartDelaySeconds = 3;
constexpr float kRedBelowSeconds = 30;
constexpr engine::Color kRed{1, 0, 0, 1};

// A whole number with at least two digits and a minus sign in front of a negative value.
std::string two_digits(float value) {
    const long long whole = std::llround(value);  // halves away from zero
    char text[32];
    std::snprintf(text, sizeof text, "%s%02lld", whole < 0 ? "-" : "", whole < 0 ? -whole : whole);
    return text;
}

}  // namespace

std::string TimeScript::minutes_and_seconds(float minutes, float seconds) {
    return two_digits(minutes) + ":" + two_digits(seconds);
}

void TimeScript::onEnable() {
    start_routine(TimeCounter());
    start_routine(delayedLevelFail());
}

std::string TimeScript::label_text(float remaining, bool mm_ss) {
    if (!mm_ss) return engine::format_number(remaining);
    // The seconds keep the sign of the remaining time.
    return minutes_and_seconds(std::floor(remaining / 60), std::fmod(remaining, 60.0f));
}

// The label shows the time in its own format from the first frame the timer is up.
void TimeScript::start() {
    if (engine::Text* label = TimerText.get()) label->text = label_text(TimerVal, mm_ss);
}

// A time set from outside (the objective's confirmation gives 300 s back) shows at once, not
// at the next tick.
void TimeScript::update() {
    if (Stop) return;
    if (engine::Text* label = TimerText.get()) label->text = label_text(TimerVal, mm_ss);
}

engine::Routine TimeScript::TimeCounter() {
    co_await engine::wait_seconds(kTickSeconds);
    if (!Stop) TimerVal -= 1;
    engine::Text* label = TimerText.get();
    if (mm_ss) {
        minutes = std::floor(TimerVal / 60);
        seconds = std::fmod(TimerVal, 60.0f);  // the sign of TimerVal
    }
    if (!Stop && label) label->text = label_text(TimerVal, mm_ss);
    // Nothing turns it back: a label that went red stays red after the time is set to 300.
    if (TimerVal < kRedBelowSeconds && label) label->color = kRed;
    start_routine(TimeCounter());
}

engine::Routine TimeScript::delayedLevelFail() {
    co_await engine::wait_seconds(kZeroCheckSeconds);
    // The time starts whole and drops by exactly 1, so it holds 0 for a whole tick.
    if (TimerVal == 0)
        if (Gameplay_Script_Handler* controller = Gameplay_Script_Handler::gsh.get())
            controller->level_fail_dailoug();
    start_routine(delayedLevelFail());
}

engine::Routine TimeScript::TimerStart() {
    co_await engine::wait_seconds(kTimerStartDelaySeconds);
    start_routine(TimeCounter());
}

static const engine::Register<TimeScript> registration("TimeScript", [](auto& t) {
    t.field("TimerText", &TimeScript::TimerText);
    t.field("TimerVal", &TimeScript::TimerVal);
    t.field("mm_ss", &TimeScript::mm_ss);
    t.field("Stop", &TimeScript::Stop);
    t.field("minutes", &TimeScript::minutes);
    t.field("seconds", &TimeScript::seconds);
});

}  // namespace curbside
