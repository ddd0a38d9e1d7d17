#pragma once
// The daily reward ladder's clock: a long-lived object that measures, when it is created, how
// long ago the last reward was claimed, and re-arms the offer once a whole day has passed.
// The first one becomes `instance` and survives scene loads; a copy brought in by a later load
// still measures (and so may re-arm the offer) before it destroys itself, while the span that
// DailyBonus reads stays the one `instance` measured when the game started.
//
// Spans are in 100-nanosecond ticks of local wall-clock time (claim_time.hpp): across a
// daylight-saving change they are an hour longer or shorter than the real time elapsed.

#include <cstdint>

#include "engine/component.hpp"
#include "menus/claim_time.hpp"

namespace curbside {

class TimeManagement : public engine::Component {
  public:
    static engine::ComponentRef<TimeManagement> instance;

    // Local now minus the claim time read back as local time; zero when none is stored.
    ClaimTicks bonusTimeDifference{0};

    void awake() override;
    void GetTheTimeDifference();

    // The span as the scenarios and logs read it.
    int32_t bonusDays() const { return static_cast<int32_t>(whole_days(bonusTimeDifference)); }
    float bonusHours() const;

  private:
    ClaimLocalTime currentDate{};  // when the measurement was taken
};

}  // namespace curbside
