// The headless game as a program: a stop request (SIGTERM, SIGINT) that comes as soon as it has
// begun writing its progress ends it cleanly, the store closed and its journal files gone.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "child_process.hpp"
#include "test_folder.hpp"

extern char** environ;

namespace {

namespace fs = std::filesystem;

TEST(HeadlessGame, AStopRequestAsSoonAsTheStoreIsMadeEndsTheRunCleanly) {
    for (int sig : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(strsignal(sig));
        std::string pattern = (fs::temp_directory_path() / "headless-XXXXXX").string();
        ASSERT_TRUE(mkdtemp(pattern.data()));
        const fs::path dir = pattern;
        std::vector<std::string> args = {CURBSIDE_BINARY, "--headless", "--quit-after", "60",
                                         "--data-dir",    dir.string()};
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        pid_t pid = 0;
        posix_spawn_file_actions_t files;
        posix_spawn_file_actions_init(&files);
        posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        ASSERT_EQ(posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), environ), 0);
        posix_spawn_file_actions_destroy(&files);

        // The first write of the run: the store file appears.
        const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        std::error_code ec;
        while (!fs::exists(dir / "store.sqlite", ec) && std::chrono::steady_clock::now() < give_up)
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        kill(pid, sig);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
        if (WIFEXITED(status)) {
            EXPECT_EQ(WEXITSTATUS(status), 0);
        }
        EXPECT_FALSE(fs::exists(dir / "store.sqlite-wal", ec));
        EXPECT_FALSE(fs::exists(dir / "store.sqlite-shm", ec));
        fs::remove_all(dir, ec);
    }
}

// A stop that comes in the first milliseconds, while the program finds its content and makes
// its folders (held there: its first line on stdout cannot be written yet), is not the default
// action's: the game starts, sees the stop before its first frame and ends with 0, the store
// whole and closed.
TEST(HeadlessGame, AStopRequestDuringTheStartEndsTheGameAsAQuit) {
    for (int sig : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(strsignal(sig));
        test_folder::Scratch scratch("headless_early_stop");
        const fs::path dir = scratch.path() / "data";
        child_process::HeldAtFirstLine game(
            {CURBSIDE_BINARY, "--headless", "--quit-after", "600", "--data-dir", dir.string()});
        ASSERT_TRUE(game.started());
        const pid_t held = game.wait_until_held();
        ASSERT_GT(held, 0) << "the program never wrote its first line";
        ASSERT_EQ(kill(held, sig), 0);
        EXPECT_EQ(game.release_and_wait(), 0) << "ended by the signal";
        std::error_code ec;
        EXPECT_TRUE(fs::exists(dir / "store.sqlite", ec));
        EXPECT_FALSE(fs::exists(dir / "store.sqlite-wal", ec));
    }
}

}  // namespace
