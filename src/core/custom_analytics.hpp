#pragma once
// The analytics facade: level and design events become lines of the engine log ("Analytics: "
// and the event), and nothing is sent anywhere. In each event's level name (or event name)
// every blank becomes "_"; world names and level numbers are written as given. A failure
// while a line is built or written is caught and logged as "Analytics: Error in Analytics: "
// and its description; callers never see it. Class-wide only, main thread only.

#include <cstdint>
#include <string>

namespace curbside {

class CustomAnalytics {
  public:
    CustomAnalytics() = delete;

    static void logDesignEvent(const std::string& eventName);
    static void logLevelStarted(const std::string& level, const std::string& levelNo);
    static void logLevelStarted(const std::string& world, const std::string& level,
                                const std::string& levelNo);
    static void logLevelFailed(const std::string& level, const std::string& levelNo);
    static void logLevelFailed(const std::string& world, const std::string& level,
                               const std::string& levelNo);
    static void logLevelCompleted(const std::string& level, const std::string& levelNo);
    static void logLevelCompleted(const std::string& world, const std::string& level,
                                  const std::string& levelNo);
    // Accepted and ignored.
    static void spent_virtual_currency(const std::string& currency, int32_t amount);
    static void earn_virtual_currency(const std::string& currency, int32_t amount);
    static void upgrade_item(const std::string& name, const std::string& details);

    // The stored "ConsentValue" (absent: 0), read again on each call until it reaches 2 or
    // more; from then on the remembered value is answered without reading the store.
    static int32_t getConsentValue();

    // Last value getConsentValue read; -1 before the first read of the run.
    static int32_t ConsentValue;
};

}  // namespace curbside
