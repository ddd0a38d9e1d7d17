// How much of the game's log the desktop program keeps: the ad layer's routine account of
// itself is debug, anything that went wrong is a problem whatever layer it comes from, the
// rest is info; --quiet keeps the problems, the default info and problems, --verbose all and
// says each kept line on stderr. The lines themselves are kept as the game wrote them.

#include "app/headless/log_level.hpp"

#include <gtest/gtest.h>

#include <fstream>

#include "app/headless/player_files.hpp"
#include "build_places.hpp"
#include "test_folder.hpp"

namespace {

namespace fs = std::filesystem;
using app::LogLevel;

// Lines as the game writes them in a short run, and the failures its layers report.
const struct {
    const char* line;
    LogLevel level;
} kLines[] = {
    {"Tuvo Plugin::Initialize Calling", LogLevel::Debug},
    {"Tuvo Plugin:: AdMobManager:: HandleRewardedAdLoaded event received", LogLevel::Debug},
    {"TuvoPlugin:: AppOpenAdManager:: Received paid event. (currency: USD, value: 1000",
     LogLevel::Debug},
    {"<color=red>===================Banner Request==================</color>", LogLevel::Debug},
    {"Banner Call Sent Now Show Ad = Banner", LogLevel::Debug},
    {"fncjdnvfm", LogLevel::Debug},
    {"Tuvo Plugin:: AdMobManager:: HandleFailedToReceiveBannerAd event received with message: "
     "No fill",
     LogLevel::Problem},
    {"Tuvo Plugin:: AdMobManager:: BannerLoad! AdMob is Not Initialized yet.", LogLevel::Problem},
    {"TuvoPlugin:: AppOpenAdManager:: Failed to load the ad. (reason: timeout)", LogLevel::Problem},
    {"Tuvo Plugin:: AdMobManager:: no ad unit id at index 3 (2 in the list)", LogLevel::Problem},
    {"Ads: content/ads_sdk.json: not JSON; using the default ad configuration", LogLevel::Problem},
    {"Store: could not write /d/store.sqlite (disk I/O error)", LogLevel::Problem},
    {"Store: /d/store.sqlite was damaged; moved it to /d/store.sqlite.damaged", LogLevel::Problem},
    {"Settings: not kept: no home folder", LogLevel::Problem},
    {"Could not run: no OpenGL 3.3 context (GLXBadFBConfig)", LogLevel::Problem},
    {"Crash: the last run crashed; its report is /s/crash-report.txt", LogLevel::Problem},
    {"Window: no icon: io.github.curbside.Curbside.png is neither in /a nor in /b",
     LogLevel::Problem},
    {"TextGUI not found", LogLevel::Problem},
    {"First frame drawn after 812 ms", LogLevel::Info},
    {"Store: /d/store.sqlite is free again; the 3 writes are stored", LogLevel::Info},
    {"DailyBonus: reward 3 of 7", LogLevel::Info},
    {"PickUpTriggerEntered;", LogLevel::Info},
};

TEST(LogLevel, AdLayerRoutineIsDebugFailuresAreProblemsTheRestInfo) {
    for (const auto& c : kLines) EXPECT_EQ(app::level_of(c.line), c.level) << c.line;
}

// The log file's lines without their time.
std::vector<std::string> logged(const fs::path& file) {
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line.substr(line.find(' ') + 1));
    return lines;
}

TEST(LogLevel, EachChoiceKeepsItsLevelsInTheFileAndVerboseSaysThemOnStderr) {
    const struct {
        const char* what;
        LogLevel kept;
        bool to_terminal;
    } choices[] = {
        {"--quiet", LogLevel::Problem, false},
        {"the default", LogLevel::Info, false},
        {"--verbose", LogLevel::Debug, true},
    };
    for (const auto& choice : choices) {
        test_folder::Scratch scratch("log_level");
        app::GameOptions options;
        options.log_dir = scratch.path();
        options.log_level = choice.kept;
        options.log_to_terminal = choice.to_terminal;
        testing::internal::CaptureStderr();
        {
            app::PlayerFiles files(options);
            files.start_log("x11", "dummy");
            for (const auto& c : kLines) files.write_log(c.line);
        }
        const std::string err = testing::internal::GetCapturedStderr();
        std::vector<std::string> want = {"Curbside " + std::string(CURBSIDE_VERSION) +
                                         " started; data folder none (in memory); video x11; "
                                         "audio dummy"};
        for (const auto& c : kLines)
            if (app::keeps(choice.kept, c.level)) want.push_back(c.line);
        EXPECT_EQ(logged(scratch.path() / "curbside.log"), want) << choice.what;
        std::string said;
        if (choice.to_terminal)
            for (const std::string& line : want) said += "curbside: " + line + "\n";
        EXPECT_EQ(err, said) << choice.what;
    }
}

}  // namespace
