// The player's log: one file per run with timestamped lines, the last three runs kept; a log
// that cannot be written says why instead of failing silently.

#include "app/headless/session_log.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>

#include "test_folder.hpp"

namespace {

namespace fs = std::filesystem;

std::string first_line(const fs::path& file) {
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    return line;
}

TEST(SessionLog, KeepsTheLastThreeRunsWithTimestampedLines) {
    test_folder::Scratch scratch("session_log");
    for (int run = 1; run <= 5; ++run) {
        app::SessionLog log(scratch.path());
        log.write("run " + std::to_string(run));
        EXPECT_EQ(log.problem(), "");
    }
    const std::regex stamped(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z run (\d))");
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"curbside.log", "5"}, {"curbside.log.1", "4"}, {"curbside.log.2", "3"}};
    for (const auto& [name, run] : expected) {
        std::smatch m;
        const std::string line = first_line(scratch.path() / name);
        ASSERT_TRUE(std::regex_match(line, m, stamped)) << name << ": " << line;
        EXPECT_EQ(m[1], run) << name;
    }
    EXPECT_FALSE(fs::exists(scratch.path() / "curbside.log.3"));
}

TEST(SessionLog, SaysWhyWhenItsFileCannotBeWritten) {
    test_folder::Scratch scratch("session_log_blocked");
    fs::create_directories(scratch.path() / "curbside.log" / "in_the_way");
    // The rotation moves the folder aside like a file; a folder at the second place blocks it.
    fs::create_directories(scratch.path() / "curbside.log.1" / "in_the_way");
    fs::create_directories(scratch.path() / "curbside.log.2" / "in_the_way");
    app::SessionLog log(scratch.path());
    log.write("a line");
    EXPECT_NE(log.problem().find("curbside.log"), std::string::npos) << log.problem();

    app::SessionLog none(std::nullopt);
    none.write("kept nowhere, on purpose");
    EXPECT_EQ(none.problem(), "");
}

TEST(SessionLog, HeaderNamesVersionFolderAndDrivers) {
    const std::string header = app::session_header("1.2.3", "/d", "x11", "pulse");
    for (const char* part : {"1.2.3", "/d", "x11", "pulse"})
        EXPECT_NE(header.find(part), std::string::npos) << part;
}

}  // namespace
