#pragma once
// The level countdown on the gameplay controller's `timer` object. Activating the object the
// first time starts the countdown (the controller then sets 300 s); every later confirmation
// of the objective dialog sets the remaining time back to 300.
//
// Once per second of game time the remaining time drops by 1 and the label shows it, as
// minutes and seconds ("04:59") or as plain seconds ("299"); below 30 s the label turns red
// and stays red. A check every half second fails the level when the time is exactly 0. Both
// routines repeat for as long as the object is active, also after a level result, so the
// time goes on below zero ("-01:-01"). Waits count scaled game time.

#include <string>

#include "engine/component.hpp"
#include "engine/widgets.hpp"

namespace curbside {

class TimeScript : public engine::Component {
  public:
    // Set in the scene.
    engine::ComponentRef<engine::Text> TimerText;  // the countdown display
    float TimerVal = 300;  // remaining seconds of game time; 300 from the controller
    bool mm_ss = false;    // true: "{minutes:00}:{seconds:00}"; false: plain seconds
    bool Stop = false;     // true: the time neither decreases nor is redrawn

    // The split of TimerVal the last tick computed.
    float minutes = 0;
    float seconds = 0;

    void onEnable() override;  // starts the tick and the zero check
    void start() override;     // the label first shows TimerVal as plain seconds

    engine::Routine TimeCounter();
    engine::Routine delayedLevelFail();
    engine::Routine TimerStart();  // the tick after 3 s; no game code starts it

    // "04:59", "00:00", "-01:-01": each value rounded to a whole number, two digits at least.
    static std::string minutes_and_seconds(float minutes, float seconds);
};

}  // namespace curbside
