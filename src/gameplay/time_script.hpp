#pragma once
// The level countdown on the gameplay controller's `timer` object. Activating the object the
// first time starts the countdown (the controller then sets 300 s); every later confirmation
// of the objective dialog sets the remaining time back to 300.
//
// Once per second of game time the remaining time drops by 1. The label shows the remaining
// time from the timer's first frame and at every frame after, as minutes and seconds ("05:00",
// "04:59") or as plain seconds ("299"), so a time set from outside shows at once; below 30 s
// the label turns red and stays red. A check every half second fails the level when the time is
// exactly 0. Both routines repeat for as long as the object is active, also after a level result,
// so the time goes on below zero ("-01:-01"). Waits count scaled game time.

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
    void start() override;     // the label shows TimerVal from the first frame
    void update() override;    // and at every frame, unless Stop

    engine::Routine TimeCounter();
    engine::Routine delayedLevelFail();
    engine::Routine TimerStart();  // the tick after 3 s; no game code starts it

    // "04:59", "00:00", "-01:-01": each value rounded to a whole number, two digits at least.
    static std::string minutes_and_seconds(float minutes, float seconds);
    // What the label shows for that many remaining seconds: "05:00" with mm_ss, else "300".
    static std::string label_text(float remaining, bool mm_ss);
};

}  // namespace curbside
