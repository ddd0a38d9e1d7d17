// The analytics facade's log lines, its catch-all and the consent value it remembers.

#include "core/custom_analytics.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/runtime.hpp"
#include "engine/store.hpp"

namespace curbside {
namespace {

using Lines = std::vector<std::string>;

// CustomAnalytics is called without being given a runtime, yet its lines appear in this one's log,
// so a Runtime must be alive during each call.
class CustomAnalyticsTest : public ::testing::Test {
  protected:
    // Declared before rt, whose initializer passes it to the runtime; in the other order start_run
    // would read a pointer not yet constructed.
    std::shared_ptr<engine::Store> store{engine::make_memory_store()};
    std::unique_ptr<engine::Runtime> rt = start_run();

    // Each run shares the same store, so a second run finds the values saved during the first.
    std::unique_ptr<engine::Runtime> start_run() {
        engine::RunConfig config;
        config.store = store;
        return std::make_unique<engine::Runtime>(config);
    }

    // Clearing first leaves only what record wrote, so cases sharing one runtime do not see each
    // other's lines.
    Lines lines_of(const std::function<void()>& record) {
        rt->log().clear();
        record();
        return rt->log().lines();
    }
};

TEST_F(CustomAnalyticsTest, EventsBecomeLogLinesWithBlanksInNamesReplaced) {
    struct Case {
        const char* what;
        std::function<void()> record;
        Lines expected;
    };
    // Blanks become underscores in event and level names, but the level number stays as given: "0
    // 7" keeps its blank. A world is written only in the second line of a failure, unchanged. The
    // three calls with an empty list must log nothing.
    const std::vector<Case> cases = {
        {"pause of level 3",
         [] { CustomAnalytics::logDesignEvent("User_LevelPause_3"); },
         {"Analytics: User_LevelPause_3"}},
        {"three-word event",
         [] { CustomAnalytics::logDesignEvent("Level Select Opened"); },
         {"Analytics: Level_Select_Opened"}},
        {"started",
         [] { CustomAnalytics::logLevelStarted("City Center", "4"); },
         {"Analytics: level_started_City_Center_4", "Analytics: logLevelStarted:City_Center:4"}},
        {"started in a world",
         [] { CustomAnalytics::logLevelStarted("Down Town", "City Center", "4"); },
         {"Analytics: level_started_City_Center_4"}},
        {"failed",
         [] { CustomAnalytics::logLevelFailed("City Center", "7"); },
         {"Analytics: level_failed_City_Center_7"}},
        {"failed in a world",
         [] { CustomAnalytics::logLevelFailed("Down Town", "City Center", "7"); },
         {"Analytics: level_failed_City_Center_7",
          "Analytics: logLevelFailed:Down Town:City_Center:7"}},
        {"completed",
         [] { CustomAnalytics::logLevelCompleted("Harbour", "10"); },
         {"Analytics: level_completed_Harbour_10"}},
        {"completed in a world",
         [] { CustomAnalytics::logLevelCompleted("Down Town", "Old Harbour", "10"); },
         {"Analytics: level_completed_Old_Harbour_10"}},
        {"level number as given",
         [] { CustomAnalytics::logLevelFailed("A", "0 7"); },
         {"Analytics: level_failed_A_0 7"}},
        {"currency spent", [] { CustomAnalytics::spent_virtual_currency("coins", 500); }, {}},
        {"currency earned", [] { CustomAnalytics::earn_virtual_currency("coins", -1); }, {}},
        {"upgrade", [] { CustomAnalytics::upgrade_item("car 2", "paint"); }, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(lines_of(c.record), c.expected) << c.what;
}

TEST_F(CustomAnalyticsTest, FailureWhileWritingIsCaughtAndLogged) {
    bool refused = false;
    // Throws at the event's first line and then lets the error line through. The refused line is
    // still expected in the log, so a throwing sink does not undo the entry.
    rt->log().add_sink([&](std::string_view line) {
        if (!refused && line.starts_with("Analytics: level_failed")) {
            refused = true;
            throw std::runtime_error("log sink refused");
        }
    });
    Lines lines;
    EXPECT_NO_THROW(lines = lines_of([] { CustomAnalytics::logLevelFailed("W", "L", "1"); }));
    EXPECT_EQ(lines, (Lines{"Analytics: level_failed_L_1",
                            "Analytics: Error in Analytics: log sink refused"}))
        << "the second line of the event is not written after the failure";
}

// Here the error line is refused as well, so an exception raised while handling the first one must
// not reach the caller either.
TEST_F(CustomAnalyticsTest, FailureWhileWritingTheErrorLineStillReturnsNormally) {
    rt->log().add_sink([](std::string_view) { throw std::runtime_error("always"); });
    EXPECT_NO_THROW(CustomAnalytics::logDesignEvent("x"));
}

// The field starts at -1, and a store without the key answers 0. Values below 2 are looked up
// again at each call, so the 1 is noticed; once 2 has been read, the later 0 in the store is
// ignored.
TEST_F(CustomAnalyticsTest, ConsentValueIsReadUntilItReachesTwo) {
    EXPECT_EQ(CustomAnalytics::ConsentValue, -1);
    EXPECT_EQ(CustomAnalytics::getConsentValue(), 0);
    EXPECT_EQ(CustomAnalytics::getConsentValue(), 0);
    store->set_int("ConsentValue", 1);
    EXPECT_EQ(CustomAnalytics::getConsentValue(), 1) << "values up to 1 are read afresh";
    store->set_int("ConsentValue", 2);
    EXPECT_EQ(CustomAnalytics::getConsentValue(), 2);
    store->set_int("ConsentValue", 0);
    EXPECT_EQ(CustomAnalytics::getConsentValue(), 2) << "2 is kept for the rest of the run";
    // Asking for the value must not write to the log.
    EXPECT_TRUE(lines_of([] { CustomAnalytics::getConsentValue(); }).empty());

    // The old runtime is destroyed before the new one is made; assigning directly would have both
    // alive for a moment. The new run forgets the kept 2 and reads the stored 0.
    rt.reset();
    rt = start_run();
    EXPECT_EQ(CustomAnalytics::ConsentValue, -1);
    EXPECT_EQ(CustomAnalytics::getConsentValue(), 0);
}

}  // namespace
}  // namespace curbside
