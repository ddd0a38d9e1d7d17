// The player is told once, on the terminal and in the window's notice, when the progress or the
// log cannot be kept: from the folders main prepared, from the store's own lines, from a log
// file that cannot be written.

#include "app/headless/player_files.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "test_folder.hpp"

namespace {

namespace fs = std::filesystem;

// Lines of the notice (no newline after the last).
int lines_in(const std::string& text) {
    return text.empty() ? 0 : 1 + static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

// Lines written to a stream (each ends with a newline).
int lines_written(const std::string& text) {
    return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

TEST(SaveNotice, EachKindOfTroubleIsSaidOnce) {
    app::SaveNotice notice;
    testing::internal::CaptureStderr();
    notice.add("progress", "Progress cannot be saved: one");
    notice.add("progress", "Progress cannot be saved: two");
    notice.add("log", "The log cannot be kept: three");
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err,
              "curbside: Progress cannot be saved: one\n"
              "curbside: The log cannot be kept: three\n");
    EXPECT_EQ(notice.text(), "Progress cannot be saved: one\nThe log cannot be kept: three");
    EXPECT_EQ(notice.version(), 2);
}

TEST(PlayerFiles, TheStoresTroubleLinesMakeTheNoticeAndOthersDoNot) {
    struct Case {
        std::string line;
        bool told;
    };
    const std::vector<Case> cases = {
        {"Store: /d/store.sqlite cannot be opened; this run's progress is kept in memory only",
         true},
        {"Store: could not write /d/store.sqlite (disk I/O error)", true},
        {"Store: could not store the 3 writes that waited for /d/store.sqlite", true},
        {"Store: could not read \"XPCoins\" from /d/store.sqlite (locked)", false},
        {"Store: /d/store.sqlite is free again; the 3 writes are stored", false},
        {"Store: /d/store.sqlite was damaged; moved it to /d/store.sqlite.damaged", false},
    };
    for (const Case& c : cases) {
        app::GameOptions options;  // no folders: nothing is written anywhere
        app::PlayerFiles files(options);
        testing::internal::CaptureStderr();
        files.store_log()(c.line);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(!files.notice().text().empty(), c.told) << c.line;
        EXPECT_EQ(lines_written(err), c.told ? 1 : 0) << c.line << ": " << err;
    }
}

TEST(PlayerFiles, FoldersThatCannotBeUsedAreSaidAtStartAndTheLogFileWhenItFails) {
    test_folder::Scratch scratch("player_files");
    app::GameOptions options;
    options.progress_problem = "cannot create /x (Permission denied)";
    options.log_dir = scratch.path();
    testing::internal::CaptureStderr();
    {
        app::PlayerFiles files(options);
        files.start_log("x11", "pulse");
        EXPECT_EQ(lines_in(files.notice().text()), 1);
        EXPECT_NE(files.notice().text().find("Permission denied"), std::string::npos);
        auto store = files.open_store();  // no data folder: in memory
        ASSERT_TRUE(store);
    }
    // A log file that cannot be made (a folder in its place that rotation cannot move away).
    options.log_dir = scratch.path() / "blocked";
    for (const char* name : {"curbside.log", "curbside.log.1", "curbside.log.2"})
        fs::create_directories(*options.log_dir / name / "in_the_way");
    options.progress_problem.clear();
    {
        app::PlayerFiles files(options);
        files.start_log("x11", "pulse");
        files.write_log("another line");
        EXPECT_EQ(lines_in(files.notice().text()), 1);
        EXPECT_NE(files.notice().text().find("log"), std::string::npos);
    }
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(lines_written(err), 2) << err;
}

}  // namespace
