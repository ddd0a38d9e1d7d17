#pragma once
// The daily reward ladder's three store keys and typed access to them. Class-wide only.
// "DAILY_BONUS_DONT_SHOW_AGAIN" is 1 while an offer may be made (absent reads 1), 0 after a
// claim; "DAILY_BONUS_NUMBER_" is the index of the next reward (absent reads 0);
// "DAILY_BONUS_LAST_TIME_" holds the claim time as the decimal text of claim_time.hpp.

#include <cstdint>
#include <string>

namespace curbside {

class Constants {
  public:
    Constants() = delete;

    // Tested and deleted directly by the ladder's other classes.
    static const std::string DAILY_BONUS_LAST_TIME;  // "DAILY_BONUS_LAST_TIME_"

    static void SetDailyBonusDontShowAgain(int32_t value);
    static int32_t GetDailyBonusDontShowAgain();
    static void SetDailyBonusNumber(int32_t value);
    static int32_t GetDailyBonusNumber();
    static void SetDailyBonusLastTime(std::string value);
    static std::string GetDailyBonusLastTime();

  private:
    static const std::string DAILY_BONUS_DONT_SHOW_AGAIN;  // "DAILY_BONUS_DONT_SHOW_AGAIN"
    static const std::string DAILY_BONUS_NUMBER;           // "DAILY_BONUS_NUMBER_"
    friend struct ConstantsRegistration;
};

}  // namespace curbside
