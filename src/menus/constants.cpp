/*
 * Keeps the daily reward ladder's progress in the engine's key-value store, so that it outlasts
 * the objects that use it. Each getter and setter goes straight to the store with no cached copy,
 * so a read sees the latest write. DailyBonus reads the offer flag first, then tests for the claim
 * time, and reads the reward index when exactly one whole day has passed.
 */
#include "menus/constants.hpp"

#include "engine/reflection.hpp"
#include "engine/runtime.hpp"
#include "engine/store.hpp"

namespace curbside {

const std::string Constants::DAILY_BONUS_DONT_SHOW_AGAIN = "DAILY_BONUS_DONT_SHOW_AGAIN";
const std::string Constants::DAILY_BONUS_NUMBER = "DAILY_BONUS_NUMBER_";
const std::string Constants::DAILY_BONUS_LAST_TIME = "DAILY_BONUS_LAST_TIME_";

void Constants::SetDailyBonusDontShowAgain(int32_t value) {
    engine::store().set_int(DAILY_BONUS_DONT_SHOW_AGAIN, value);
}

// The fallback of 1 lets StartTheProcess go on to an offer when nothing has been stored yet.
int32_t Constants::GetDailyBonusDontShowAgain() {
    return engine::store().get_int(DAILY_BONUS_DONT_SHOW_AGAIN, 1);
}

void Constants::SetDailyBonusNumber(int32_t value) {
    engine::store().set_int(DAILY_BONUS_NUMBER, value);
}

// After the last claim the index stays put: with three rewards, claiming reward 2 leaves 2 here,
// but the claim time is deleted, so the next offer is reward 0.
int32_t Constants::GetDailyBonusNumber() {
    return engine::store().get_int(DAILY_BONUS_NUMBER, 0);
}

// Storing a time also creates the key whose presence StartTheProcess tests, which ends the
// unconditional offer of reward 0.
void Constants::SetDailyBonusLastTime(std::string value) {
    engine::store().set_string(DAILY_BONUS_LAST_TIME, value);
}

std::string Constants::GetDailyBonusLastTime() {
    return engine::store().get_string(DAILY_BONUS_LAST_TIME, "");
}

// A named struct, because the header befriends it to reach the two private keys.
struct ConstantsRegistration {
    static void describe(engine::TypeBuilder<Constants>& t) {
        t.static_constant("DAILY_BONUS_DONT_SHOW_AGAIN", &Constants::DAILY_BONUS_DONT_SHOW_AGAIN);
        t.static_constant("DAILY_BONUS_NUMBER", &Constants::DAILY_BONUS_NUMBER);
        t.static_constant("DAILY_BONUS_LAST_TIME", &Constants::DAILY_BONUS_LAST_TIME);
        t.static_op("SetDailyBonusDontShowAgain", &Constants::SetDailyBonusDontShowAgain);
        t.static_op("GetDailyBonusDontShowAgain", &Constants::GetDailyBonusDontShowAgain);
        t.static_op("SetDailyBonusNumber", &Constants::SetDailyBonusNumber);
        t.static_op("GetDailyBonusNumber", &Constants::GetDailyBonusNumber);
        t.static_op("SetDailyBonusLastTime", &Constants::SetDailyBonusLastTime);
        t.static_op("GetDailyBonusLastTime", &Constants::GetDailyBonusLastTime);
    }
};

static const engine::Register<Constants> registration("Constants",
                                                      &ConstantsRegistration::describe);

}  // namespace curbside
