// The crash report: a game killed by a fatal signal leaves crash.txt in its state folder -
// the version, the signal, a backtrace, the last lines of its log - and the next start moves
// it to crash-report.txt and says where it is, on stderr and in its log, once.

#include "app/headless/crash_report.hpp"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <thread>

#include "build_places.hpp"
#include "child_process.hpp"
#include "test_folder.hpp"

extern char** environ;

namespace {

namespace fs = std::filesystem;

std::string text_of(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The headless game on `data`, started and not waited for; its pid.
pid_t start_game(const fs::path& data, const fs::path& err) {
    std::vector<std::string> args = {CURBSIDE_BINARY, "--headless",   "--data-dir",
                                     data.string(),   "--quit-after", "120"};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, STDERR_FILENO, err.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&files);
    return pid;
}

// Waits until the game's log holds `line` (the game has come that far), or it has ended.
bool wait_for_log(pid_t pid, const fs::path& log, const std::string& line) {
    for (int tries = 0; tries < 600; ++tries) {
        if (text_of(log).find(line) != std::string::npos) return true;
        if (waitpid(pid, nullptr, WNOHANG) == pid) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

TEST(CrashReport, AFatalSignalLeavesAReportTheNextStartNamesOnce) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    const struct {
        int signal;
        const char* name;
    } cases[] = {{SIGSEGV, "signal 11 (SIGSEGV"}, {SIGABRT, "signal 6 (SIGABRT"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test_folder::Scratch scratch("crash_report");
        const fs::path data = scratch.path() / "data", err = scratch.path() / "stderr.txt";
        const std::string started = "Curbside " CURBSIDE_VERSION " started; data folder ";
        const pid_t pid = start_game(data, err);
        ASSERT_GT(pid, 0);
        ASSERT_TRUE(wait_for_log(pid, data / "curbside.log", started)) << text_of(err);
        kill(pid, c.signal);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        EXPECT_FALSE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a crash is no good end";

        const fs::path crash = data / app::kCrashFileName;
        const std::string report = text_of(crash);
        EXPECT_TRUE(
            report.starts_with("Curbside " CURBSIDE_VERSION " crashed: " + std::string(c.name)))
            << report;
        const size_t backtrace = report.find("\nBacktrace:\n");
        ASSERT_NE(backtrace, std::string::npos) << report;
        EXPECT_NE(report.find("curbside", backtrace), std::string::npos)
            << "the frames name the program: " << report;
        const size_t tail = report.find("\nThe last lines of the log (" +
                                        (data / "curbside.log").string() + "):\n");
        ASSERT_NE(tail, std::string::npos) << report;
        EXPECT_NE(report.find(started + data.string(), tail), std::string::npos) << report;
        EXPECT_NE(text_of(err).find("the report is " + crash.string()), std::string::npos)
            << text_of(err);

        // The next start says where the report is, and keeps it for sending.
        const fs::path kept = data / app::kCrashReportFileName;
        auto next_start = [&] {
            return child_process::run(
                {CURBSIDE_BINARY, "--headless", "--data-dir", data.string(), "--quit-after", "0.1"},
                STDERR_FILENO, err);
        };
        ASSERT_EQ(next_start(), 0) << text_of(err);
        const std::string said = "the last run crashed; its report is " + kept.string();
        EXPECT_NE(text_of(err).find("curbside: " + said), std::string::npos) << text_of(err);
        EXPECT_NE(text_of(data / "curbside.log").find("Crash: " + said), std::string::npos)
            << text_of(data / "curbside.log");
        EXPECT_FALSE(fs::exists(crash));
        EXPECT_EQ(text_of(kept), report);

        // Once: the start after it says nothing of it.
        ASSERT_EQ(next_start(), 0) << text_of(err);
        EXPECT_EQ(text_of(err).find("crashed"), std::string::npos) << text_of(err);
        EXPECT_EQ(text_of(kept), report);
    }
}

}  // namespace
