// A level played in the window - the autoplay driver through the window's input, at the
// window's own frame lengths - is kept as a replay, and `curbside scenario` plays the replay
// headless to the same end: the same result, game time to the frame, countdown and coins.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "child_process.hpp"
#include "test_folder.hpp"

namespace {

namespace fs = std::filesystem;

// Walks PATH entry by entry and stops at the first folder where this user may execute the program.
// An unset PATH counts as an empty one, so the answer is false.
bool on_path(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "");
    for (std::string dir; std::getline(dirs, dir, ':');)
        if (!dir.empty() && access((fs::path(dir) / program).c_str(), X_OK) == 0) return true;
    return false;
}

// A file that cannot be opened reads as an empty string, so the text checks on it fail instead of
// throwing.
std::string read(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(WindowReplay, ALevelPlayedInTheWindowReplaysHeadlessToTheSameEnd) {
    if (!on_path("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed (Debian: xvfb)";
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    const fs::path dir = test_folder::path_for("window_replay");
    // A failed ASSERT returns before the removal at the end, so a replay left here could upset the
    // count of exactly one below.
    fs::remove_all(dir);
    fs::create_directories(dir);
    // Gives 100 to 5099, so tests running side by side tend to start from different displays:
    // process 12345 starts at 2445. With -a, xvfb-run moves on when the number is taken.
    const std::string display = std::to_string(100 + getpid() % 5000);
    const int played = child_process::run(
        {"xvfb-run", "-a", "-n", display, "-f", (dir / "Xauthority").string(), "-s",
         "-screen 0 1024x768x24", CURBSIDE_BINARY, "autoplay", "--levels", "1", "--width", "640",
         "--height", "360", "--record", (dir / "replays").string()},
        STDOUT_FILENO, dir / "autoplay.out");
    ASSERT_EQ(played, 0) << read(dir / "autoplay.out");

    std::vector<fs::path> replays;
    for (const auto& entry : fs::directory_iterator(dir / "replays"))
        replays.push_back(entry.path());
    // Has to stop the test, as replays[0] is read next.
    ASSERT_EQ(replays.size(), 1u);
    EXPECT_TRUE(replays[0].filename().string().ends_with("_level1.scn")) << replays[0];
    const std::string script = read(replays[0]);
    EXPECT_NE(script.find("device resolution 640 360"), std::string::npos);
    EXPECT_NE(script.find("expect active /Canvas/LevelComplete true"), std::string::npos);
    EXPECT_NE(script.find("expect time "), std::string::npos);

    const int replayed = child_process::run({CURBSIDE_BINARY, "scenario", replays[0].string()},
                                            STDOUT_FILENO, dir / "replay.out");
    const std::string out = read(dir / "replay.out");
    EXPECT_EQ(replayed, 0);
    // On failure the last 600 characters are shown. The size is unsigned, so shorter output must
    // start at 0 rather than wrap around.
    EXPECT_TRUE(out.ends_with("6 passed, 0 failed\n"))
        << out.substr(out.size() > 600 ? out.size() - 600 : 0);
    fs::remove_all(dir);
}

}  // namespace
