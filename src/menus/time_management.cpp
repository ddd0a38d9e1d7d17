/*
 * Measures how long ago the daily reward was claimed and sets the stored flag that offers the next
 * one. awake() settles which object is the shared one, then calls GetTheTimeDifference(), which
 * compares the clock with the stored claim time and leaves the span in bonusTimeDifference.
 * bonusDays() and bonusHours() only convert that span, so their answers stand still until the next
 * measurement.
 */
#include "menus/time_management.hpp"

#include <string>

#include "engine/device.hpp"
#include "engine/log.hpp"
#include "engine/number_format.hpp"
#include "engine/object.hpp"
#include "engine/reflection.hpp"
#include "engine/runtime.hpp"
#include "engine/store.hpp"
#include "menus/constants.hpp"

namespace curbside {

engine::ComponentRef<TimeManagement> TimeManagement::instance;

void TimeManagement::awake() {
    if (!instance) {
        engine::store().set_int("COMING_FROM_GAMEPLAY", 0);  // a marker nothing reads
        instance = ref<TimeManagement>();
        engine::world().keep_across_loads(*object().root());
    } else if (&instance->object() != &object()) {
        engine::world().destroy(&object());  // at the end of the frame; it measures first
    }
    GetTheTimeDifference();
}

void TimeManagement::GetTheTimeDifference() {
    const engine::LocalClock& clock = engine::device().clock();
    currentDate = claim_local_now(clock);

    // With no stored claim, or a damaged one, this start value makes the span exactly zero.
    ClaimLocalTime claimed = currentDate;
    engine::Store& store = engine::store();
    if (store.has_key(Constants::DAILY_BONUS_LAST_TIME)) {
        const std::string text = Constants::GetDailyBonusLastTime();
        if (const auto stored = parse_claim_text(text)) {
            claimed = decode_local_claim_time(*stored, clock);
        } else {
            // A damaged claim time: the ladder starts again, so the first reward is offered
            // rather than nothing for good.
            engine::log("TimeManagement: the stored claim time \"" + text +
                        "\" is not a number; the ladder starts again");
            store.delete_key(Constants::DAILY_BONUS_LAST_TIME);
            Constants::SetDailyBonusNumber(0);
            // Set here because the span is zero on this path, so the whole-day test below cannot
            // do it. The value 1 offers the reward, whatever the name suggests.
            Constants::SetDailyBonusDontShowAgain(1);
        }
    }
    bonusTimeDifference = currentDate - claimed;

    // A claim 36 hours back sets the flag; one 23 hours back, or one ahead of the clock (a
    // negative span), leaves it as it was.
    if (whole_days(bonusTimeDifference) >= 1) Constants::SetDailyBonusDontShowAgain(1);
}

float TimeManagement::bonusHours() const {
    // Converted in double and narrowed last, since a day's tick count is too long for a float to
    // hold exactly.
    return static_cast<float>(
        std::chrono::duration<double, std::ratio<3600>>(bonusTimeDifference).count());
}

static const engine::Register<TimeManagement> registration("TimeManagement", [](auto& t) {
    t.static_member("instance", &TimeManagement::instance);
    t.text_field("bonusTimeDifference", &TimeManagement::bonusTimeDifference,
                 [](const ClaimTicks& span) {  // in seconds
                     return engine::format_number(std::chrono::duration<double>(span).count());
                 });
    t.op("GetTheTimeDifference", &TimeManagement::GetTheTimeDifference);
    t.op("bonusDays", &TimeManagement::bonusDays);
    t.op("bonusHours", &TimeManagement::bonusHours);
});

}  // namespace curbside
