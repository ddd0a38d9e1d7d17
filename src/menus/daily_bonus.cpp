// The daily reward ladder's decision and claim.
// Needs: the three ladder keys (Constants), the span TimeManagement::instance measured when the
// game started, and the device's clock for the claim time.
// Gives: one second (scaled time) after the panel component starts, the panel with the
// offered reward pulsing and the others dimmed, or nothing; a claim pays, closes the panel
// and moves the ladder on.
// How: whole days of the span decide: no claim stored offers reward 0, exactly one day the
// stored next index, two or more reset the ladder (which offers reward 0 a second later),
// fewer than one nothing.

#include "menus/daily_bonus.hpp"

#include <string>

#include "core/activation.hpp"
#include "core/game_constants.hpp"
#include "engine/device.hpp"
#include "engine/log.hpp"
#include "engine/object.hpp"
#include "engine/reflection.hpp"
#include "engine/runtime.hpp"
#include "engine/store.hpp"
#include "menus/claim_time.hpp"
#include "menus/constants.hpp"
#include "menus/time_management.hpp"
#include "platform/scale_tween.hpp"

namespace curbside {

namespace {

constexpr float kDecisionDelaySeconds = 1.0f;  // scaled time
constexpr float kPulseScale = 1.1f;
constexpr float kPulseSeconds = 1.0f;  // one way; the pulse goes back and forth for good
const engine::Color kOffered{1, 1, 1, 1};
const engine::Color kDimmed{1, 1, 1, 0.67f};

void tint_tree(engine::Object& o, engine::Color color) {
    for (const auto& c : o.components())
        if (auto* image = dynamic_cast<engine::Image*>(c.get()); image && !c->destroyed())
            image->color = color;
    for (const auto& child : o.children())
        if (child->active_self()) tint_tree(*child, color);
}

}  // namespace

void DailyBonus::start() {
    start_routine(StartTheProcess());
}

engine::Routine DailyBonus::StartTheProcess() {
    co_await engine::wait_seconds(kDecisionDelaySeconds);
    if (Constants::GetDailyBonusDontShowAgain() != 1) co_return;
    engine::log("fncjdnvfm");

    if (!engine::store().has_key(Constants::DAILY_BONUS_LAST_TIME)) {
        SetupBonus(0);
        co_return;
    }
    TimeManagement* clock = TimeManagement::instance.get();
    if (!clock) {
        engine::log("DailyBonus: no TimeManagement measured the claim time; no offer");
        co_return;
    }
    const int64_t days = whole_days(clock->bonusTimeDifference);
    if (days == 1) {
        SetupBonus(Constants::GetDailyBonusNumber());
    } else if (days >= 2) {
        ResetDailyBonus();
    }
}

void DailyBonus::SetupBonus(int32_t bonusNumber) {
    currentBonus = bonusNumber;
    start_routine(DelayedDailyBonus());
}

engine::Routine DailyBonus::DelayedDailyBonus() {
    co_await engine::next_frame();
    set_active(dailyBonusUIObject, true);
    ArrangeCurrentBonus();
}

void DailyBonus::ResetDailyBonus() {
    Constants::SetDailyBonusNumber(0);
    engine::store().delete_key(Constants::DAILY_BONUS_LAST_TIME);
    start_routine(StartTheProcess());
}

void DailyBonus::ArrangeCurrentBonus() {
    for (int32_t i = 0; i < static_cast<int32_t>(dailyBonuses.size()); ++i) {
        engine::Button* button = button_of(i);
        if (!button) continue;
        const bool offered = i == currentBonus;
        button->interactable = offered;
        SetColor(i, offered ? kOffered : kDimmed);
        if (offered)
            engine::ScaleTween::pulse(button->object(), glm::vec3(kPulseScale), kPulseSeconds);
    }
}

void DailyBonus::SetColor(int32_t index, engine::Color color) {
    engine::Button* button = button_of(index);
    if (!button) return;
    if (auto* image = button->object().get_component<engine::Image>()) image->color = color;
    tint_tree(button->object(), color);  // the button's own image again, then those below
}

void DailyBonus::GiveBonus(int32_t bonusID) {
    if (bonusID < 0 || bonusID >= static_cast<int32_t>(dailyBonuses.size()) ||
        !dailyBonuses[bonusID]) {
        engine::log("DailyBonus: no reward " + std::to_string(bonusID) + " on the ladder");
        return;
    }
    const Bonus& bonus = *dailyBonuses[bonusID];

    if (bonus.bonusType == BonusType::Coins) GameConstants::addCoins(bonus.integer);
    if (engine::Button* button = button_of(bonusID)) button->interactable = false;
    Constants::SetDailyBonusDontShowAgain(0);
    const int64_t now = encode_local_claim_time(engine::device().clock().now_utc());
    Constants::SetDailyBonusLastTime(claim_text(now));
    if (bonusID + 1 < static_cast<int32_t>(dailyBonuses.size()))
        Constants::SetDailyBonusNumber(bonusID + 1);
    else
        engine::store().delete_key(Constants::DAILY_BONUS_LAST_TIME);  // the ladder is done
    set_active(dailyBonusUIObject, false);
}

engine::Button* DailyBonus::button_of(int32_t index) const {
    if (index < 0 || index >= static_cast<int32_t>(dailyBonuses.size())) return nullptr;
    const Bonus* bonus = dailyBonuses[index].get();
    engine::Button* button = bonus ? bonus->bonusButton.get() : nullptr;
    if (!button) engine::log("DailyBonus: reward " + std::to_string(index) + " has no button");
    return button;
}

static const engine::Register<Bonus> bonus_registration("Bonus", [](auto& t) {
    t.enum_field("bonusType", &Bonus::bonusType, {"Coins", "WeaponUnlock"});
    t.field("integer", &Bonus::integer);
    t.field("bonusButton", &Bonus::bonusButton);
});

static const engine::Register<DailyBonus> registration("DailyBonus", [](auto& t) {
    t.field("dailyBonusUIObject", &DailyBonus::dailyBonusUIObject);
    t.field("dailyBonuses", &DailyBonus::dailyBonuses);
    t.field("currentBonus", &DailyBonus::currentBonus);
    t.op("SetupBonus", &DailyBonus::SetupBonus);
    t.op("ResetDailyBonus", &DailyBonus::ResetDailyBonus);
    t.op("ArrangeCurrentBonus", &DailyBonus::ArrangeCurrentBonus);
    t.op("SetColor", &DailyBonus::SetColor);
    t.op("GiveBonus", &DailyBonus::GiveBonus);
});

}  // namespace curbside
