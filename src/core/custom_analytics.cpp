/*
 * Writes level and design events as prefixed log lines and keeps a class-wide copy of the stored
 * consent value. An event method hands its work as a lambda to guarded, which runs it at once and
 * swallows whatever it throws; inside the lambda, underscored cleans the name and write adds the
 * prefix. The consent part stands apart: no event method reads it. The registration at the end
 * makes the operations callable by name from scripts.
 */
#include "core/custom_analytics.hpp"

#include <algorithm>
#include <exception>
#include <functional>

#include "engine/log.hpp"
#include "engine/reflection.hpp"
#include "engine/runtime.hpp"
#include "engine/store.hpp"

namespace curbside {

// The starting -1 passes the "at most 1" test in getConsentValue, so the first call reads the
// store without needing a separate flag.
int32_t CustomAnalytics::ConsentValue = -1;

namespace {

const std::string kPrefix = "Analytics: ";

// Works on its own copy, so the caller's string stays as it was.
std::string underscored(std::string name) {
    std::replace(name.begin(), name.end(), ' ', '_');
    return name;
}

// Runs one event's writes under the catch-all.
void guarded(const std::function<void()>& write_lines) {
    // The lines are put together inside the lambda, not before the call, so a failure while
    // building a string is caught here too.
    try {
        write_lines();
    } catch (const std::exception& e) {
        // A handler's own exception is not caught by the other handlers of the same try, so
        // building and logging the error line needs a try of its own.
        try {
            engine::log(kPrefix + "Error in Analytics: " + e.what());
        } catch (...) {
            // Even the error line could not be written; the caller still must not see it.
        }
    } catch (...) {
        try {
            engine::log(kPrefix + "Error in Analytics: unknown error");
        } catch (...) {
        }
    }
}

void write(const std::string& line) {
    engine::log(kPrefix + line);
}

}  // namespace

void CustomAnalytics::logDesignEvent(const std::string& eventName) {
    guarded([&] { write(underscored(eventName)); });
}

void CustomAnalytics::logLevelStarted(const std::string& level, const std::string& levelNo) {
    guarded([&] {
        // Level "Free Mode" with number "3" gives "level_started_Free_Mode_3" and then
        // "logLevelStarted:Free_Mode:3", each after the prefix. If the first write throws, the
        // second is skipped.
        const std::string l = underscored(level);
        write("level_started_" + l + "_" + levelNo);
        write("logLevelStarted:" + l + ":" + levelNo);
    });
}

void CustomAnalytics::logLevelStarted(const std::string&, const std::string& level,
                                      const std::string& levelNo) {
    // The world is ignored, and only the first of the two lines that the two-argument form writes
    // appears.
    guarded([&] { write("level_started_" + underscored(level) + "_" + levelNo); });
}

void CustomAnalytics::logLevelFailed(const std::string& level, const std::string& levelNo) {
    guarded([&] { write("level_failed_" + underscored(level) + "_" + levelNo); });
}

void CustomAnalytics::logLevelFailed(const std::string& world, const std::string& level,
                                     const std::string& levelNo) {
    // For failures it is the three-argument form that writes the second line, and that line is the
    // only one in which the world appears.
    guarded([&] {
        const std::string l = underscored(level);
        write("level_failed_" + l + "_" + levelNo);
        write("logLevelFailed:" + world + ":" + l + ":" + levelNo);
    });
}

void CustomAnalytics::logLevelCompleted(const std::string& level, const std::string& levelNo) {
    guarded([&] { write("level_completed_" + underscored(level) + "_" + levelNo); });
}

void CustomAnalytics::logLevelCompleted(const std::string&, const std::string& level,
                                        const std::string& levelNo) {
    // Drops the world and needs no guard here, as the two-argument form brings its own.
    logLevelCompleted(level, levelNo);
}

void CustomAnalytics::spent_virtual_currency(const std::string&, int32_t) {}
void CustomAnalytics::earn_virtual_currency(const std::string&, int32_t) {}
void CustomAnalytics::upgrade_item(const std::string&, const std::string&) {}

int32_t CustomAnalytics::getConsentValue() {
    // A remembered 0 or 1 is still open to change, so a new stored value is seen on the next call.
    // Once 2 or more has been read, later changes in the store go unnoticed while that value is
    // held.
    if (ConsentValue <= 1) ConsentValue = engine::store().get_int("ConsentValue", 0);
    return ConsentValue;
}

// The two- and three-argument forms share a name; scripts pick one by the number of arguments.
using S = const std::string&;
static const engine::Register<CustomAnalytics> registration("CustomAnalytics", [](auto& t) {
    t.static_member("ConsentValue", &CustomAnalytics::ConsentValue);
    t.static_op("logDesignEvent", &CustomAnalytics::logDesignEvent);
    // The cast selects one overload; the bare name would be ambiguous to the registration
    // template.
    t.static_op("logLevelStarted", static_cast<void (*)(S, S)>(&CustomAnalytics::logLevelStarted));
    t.static_op("logLevelStarted",
                static_cast<void (*)(S, S, S)>(&CustomAnalytics::logLevelStarted));
    t.static_op("logLevelFailed", static_cast<void (*)(S, S)>(&CustomAnalytics::logLevelFailed));
    t.static_op("logLevelFailed", static_cast<void (*)(S, S, S)>(&CustomAnalytics::logLevelFailed));
    t.static_op("logLevelCompleted",
                static_cast<void (*)(S, S)>(&CustomAnalytics::logLevelCompleted));
    t.static_op("logLevelCompleted",
                static_cast<void (*)(S, S, S)>(&CustomAnalytics::logLevelCompleted));
    t.static_op("spent_virtual_currency", &CustomAnalytics::spent_virtual_currency);
    t.static_op("earn_virtual_currency", &CustomAnalytics::earn_virtual_currency);
    t.static_op("upgrade_item", &CustomAnalytics::upgrade_item);
    t.static_op("getConsentValue", &CustomAnalytics::getConsentValue);
});

}  // namespace curbside
