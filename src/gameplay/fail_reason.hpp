#pragma once
// The line under "Level Failed" that says why: the time ran out, the car fell into the water,
// or it left the road. The fail and fall zones report their cause just before they fail the
// level; the countdown is read off the timer, at zero when it ended the run.
// Needs: a Text on the same object (the line), the level's TimeScript.
// Gives: the line written when the dialog shows (the object is enabled with it).

#include "engine/component.hpp"
#include "engine/widgets.hpp"
#include "gameplay/time_script.hpp"

namespace curbside {

class FailReason : public engine::Component {
  public:
    enum class Cause { None, LeftTheRoad, Fell };
    static constexpr const char* kTimeRanOut = "The time ran out.";
    static constexpr const char* kFell = "The car fell into the water.";
    static constexpr const char* kLeftTheRoad = "The car left the road.";
    // A report older than this (real seconds) is from an earlier run of the level.
    static constexpr double kFreshSeconds = 2;

    engine::ComponentRef<TimeScript> timer;

    static void report(Cause cause);
    void onEnable() override;

  private:
    static inline Cause cause_ = Cause::None;
    static inline double reported_at_ = -1e9;  // real seconds since launch
};

}  // namespace curbside
