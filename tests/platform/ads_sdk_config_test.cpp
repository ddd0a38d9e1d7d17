// The simulated ads SDK's configuration file: the shipped file, what each key means, and a
// clear error naming the file and the field for every way a file can be wrong.

#include "platform/ads_sdk_config.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#ifndef CURBSIDE_CONTENT_DIR
#error "CURBSIDE_CONTENT_DIR names the content folder (the build defines it)"
#endif

namespace engine {
namespace {

TEST(AdsSdkConfig, TheShippedFileFillsTheServiceTestIds) {
    // The path is joined from string literals at compile time, so the macro must expand to a
    // quoted string. Moving or renaming the shipped file breaks this test.
    AdsSdkConfig config = load_ads_sdk_config(CURBSIDE_CONTENT_DIR "/ads_sdk.json");
    EXPECT_EQ(config.init_latency, 0.5);
    EXPECT_EQ(config.load_latency, 0.5);
    for (const char* id :
         {"ca-app-pub-3940256099942544/1033173712", "ca-app-pub-3940256099942544/5224354917",
          "ca-app-pub-3940256099942544/6300978111", "ca-app-pub-3940256099942544/9257395921"}) {
        // A missing id ends the test here with its name, so at() below is reached only for an id
        // that is present.
        ASSERT_TRUE(config.units.contains(id)) << id;
        // An outcome with neither error set means the unit fills and then shows. That is also how
        // "load": "fill" with "show": "ok" is read in the next test.
        EXPECT_EQ(config.units.at(id), AdUnitOutcome{}) << id;
    }
}

TEST(AdsSdkConfig, ReadsLatenciesAndPerUnitOutcomes) {
    // The one "message" key goes to whichever step fails: "no-fill" leaves out "show" and keeps no
    // show error, while "bad-show" leaves out "load" and keeps no load error. "silent" fails both
    // without a message, so each step takes its own default text.
    AdsSdkConfig config = parse_ads_sdk_config(R"({
        "init_latency": 0.25, "load_latency": 2,
        "units": {
            "fills": {"load": "fill", "show": "ok"},
            "no-fill": {"load": "fail", "message": "No fill"},
            "bad-show": {"show": "fail", "message": "Player crashed"},
            "silent": {"load": "fail", "show": "fail"}
        }
    })",
                                               "test.json");
    EXPECT_EQ(config.init_latency, 0.25);
    EXPECT_EQ(config.load_latency, 2);
    EXPECT_EQ(config.units.at("fills"), AdUnitOutcome{});
    EXPECT_EQ(config.units.at("no-fill"), (AdUnitOutcome{"No fill", std::nullopt}));
    EXPECT_EQ(config.units.at("bad-show"), (AdUnitOutcome{std::nullopt, "Player crashed"}));
    EXPECT_EQ(config.units.at("silent"),
              (AdUnitOutcome{std::string(kDefaultLoadError), std::string(kDefaultShowError)}));

    // Every top-level key may be left out. Both latencies then become 0.5 seconds and no unit is
    // listed.
    AdsSdkConfig defaults = parse_ads_sdk_config("{}", "empty.json");
    EXPECT_EQ(defaults.init_latency, 0.5);
    EXPECT_EQ(defaults.load_latency, 0.5);
    EXPECT_TRUE(defaults.units.empty());
}

TEST(AdsSdkConfig, AMalformedFileNamesTheFileAndTheField) {
    struct Case {
        const char* text;
        // Only the start is compared because the invalid JSON case goes on, after the opening
        // bracket, with further detail that the test leaves open.
        std::string message;  // the error's message starts with this
    };
    // A misspelt key is an error at the top level and inside a unit, so load_latncy cannot quietly
    // leave load_latency at 0.5.
    const std::vector<Case> cases = {
        {"{ \"units\": ", "test.json: not valid JSON ("},
        {"[1, 2]", "test.json: expected a JSON object at the top level"},
        {R"({"load_latncy": 1})", "test.json: load_latncy: unknown key"},
        {R"({"init_latency": "fast"})", "test.json: init_latency: expected a number of seconds"},
        {R"({"load_latency": -1})", "test.json: load_latency: expected seconds >= 0"},
        {R"({"units": []})", "test.json: units: expected an object of ad unit ids"},
        {R"({"units": {"": {}}})", "test.json: units: an ad unit id is empty"},
        {R"({"units": {"a/1": "fill"}})", "test.json: units[\"a/1\"]: expected an object"},
        {R"({"units": {"a/1": {"load": "maybe"}}})",
         "test.json: units[\"a/1\"].load: expected \"fill\" or \"fail\", got \"maybe\""},
        {R"({"units": {"a/1": {"show": "fill"}}})",
         "test.json: units[\"a/1\"].show: expected \"ok\" or \"fail\", got \"fill\""},
        {R"({"units": {"a/1": {"load": true}}})",
         "test.json: units[\"a/1\"].load: expected a string"},
        {R"({"units": {"a/1": {"load": "fail", "message": 404}}})",
         "test.json: units[\"a/1\"].message: expected a string"},
        {R"({"units": {"a/1": {"laod": "fail"}}})", "test.json: units[\"a/1\"].laod: unknown key"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            parse_ads_sdk_config(c.text, "test.json");
            // Reached only when the parse returned normally. The failure is not fatal, so the
            // remaining cases still run.
            ADD_FAILURE() << "accepted";
        } catch (const AdsSdkConfigError& error) {
            // substr stops at the end of a short message, so a truncated message compares unequal
            // instead of throwing.
            EXPECT_EQ(std::string(error.what()).substr(0, c.message.size()), c.message)
                << error.what();
        }
    }
}

TEST(AdsSdkConfig, AFileThatCannotBeOpenedIsNamed) {
    try {
        load_ads_sdk_config("/nonexistent/ads_sdk.json");
        ADD_FAILURE() << "a missing file was accepted";
    } catch (const AdsSdkConfigError& error) {
        // The whole text is compared here, with the path exactly as it was passed in. EXPECT_EQ on
        // two C strings would compare their addresses.
        EXPECT_STREQ(error.what(), "/nonexistent/ads_sdk.json: cannot be read");
    }
}

}  // namespace
}  // namespace engine
