#pragma once
// The daily reward panel. Shortly after it becomes active it decides whether to open the panel
// and which reward of the ladder to offer; each reward's button pays it.
//
// Scene contract: `dailyBonuses` lists the ladder in order, one Bonus per reward (usually on
// the reward's button object), and the scene binds the button of reward i to GiveBonus(i).
// DailyBonus itself sits on an object that stays active (its routines run there), not on the
// panel it shows and hides. The offer needs TimeManagement::instance once a claim is stored.

#include <cstdint>
#include <vector>

#include "engine/color.hpp"
#include "engine/component.hpp"
#include "engine/routine.hpp"
#include "engine/widgets.hpp"

namespace curbside {

enum class BonusType : int32_t { Coins = 0, WeaponUnlock = 1 };

// One reward of the ladder.
class Bonus : public engine::Component {
  public:
    BonusType bonusType = BonusType::Coins;
    int32_t integer = 0;  // coins for Coins; unused by WeaponUnlock
    engine::ComponentRef<engine::Button> bonusButton;
};

class DailyBonus : public engine::Component {
  public:
    engine::ObjectRef dailyBonusUIObject;  // the panel: shown to offer, hidden after a claim
    std::vector<engine::ComponentRef<Bonus>> dailyBonuses;
    int32_t currentBonus = 0;  // the reward the open panel offers

    void start() override;

    void SetupBonus(int32_t bonusNumber);
    void ResetDailyBonus();
    void ArrangeCurrentBonus();
    void SetColor(int32_t index, engine::Color color);
    void GiveBonus(int32_t bonusID);

    engine::Routine StartTheProcess();
    engine::Routine DelayedDailyBonus();

  private:
    engine::Button* button_of(int32_t index) const;  // nullptr, logged, when it has none
};

}  // namespace curbside
