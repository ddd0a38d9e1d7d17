// The program in a window started with hostile settings and stopped by signals: each ends in
// the game played (or quit) as it should, a line naming the file, and the documented exit code.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <fstream>
#include <functional>
#include <thread>

#include "app/desktop/desktop_settings.hpp"
#include "child_process.hpp"
#include "engine/png_reading.hpp"
#include "test_folder.hpp"
#include "window_run.hpp"

namespace {

namespace fs = std::filesystem;
using child_process::run;

std::string text_of(const fs::path& file) {
    std::ifstream in(file);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class WindowFaults : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!window_run::on_path("xvfb-run"))
            GTEST_SKIP() << "xvfb-run is not installed (Debian: xvfb)";
        window_run::prepare_environment();
    }
    test_folder::Scratch scratch_{"window_faults"};
};

// What stands in the settings file's place; the game opens (at a size that fits the 1024 x 768
// screen), says what was wrong with the file, quits with 0 and saves settings that fit.
TEST_F(WindowFaults, HostileSettingsFilesGiveALineAndAWindowThatFits) {
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> make;
        std::string said;  // on stderr; empty: nothing
    };
    const std::vector<Case> cases = {
        {"a FIFO (no one writes into it)",
         [](const fs::path& f) { ASSERT_EQ(mkfifo(f.c_str(), 0600), 0); }, "not a plain file"},
        {"60 MB",
         [](const fs::path& f) {
             std::ofstream(f) << R"({"window": {"width": 500}})";
             fs::resize_file(f, 60u << 20);
         },
         "more than a settings file can be"},
        {"a window far larger than the screen, off every screen",
         [](const fs::path& f) {
             std::ofstream(f) << R"({"window": {"width": 16000, "height": 16000, "x": 16000,)"
                              << R"( "y": 16000}})";
         },
         ""},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path data = scratch_.path() / std::to_string(n++);
        fs::create_directories(data);
        const fs::path settings = data / app::kSettingsFileName;
        c.make(settings);
        const fs::path err = data / "stderr.txt";
        const fs::path shot = scratch_.path() / "shot.png";
        EXPECT_EQ(
            run(window_run::under_xvfb(
                    scratch_.path(), window_run::game({"--data-dir", data.string(), "--screenshot",
                                                       shot.string(), "--after", "0.2"})),
                STDERR_FILENO, err),
            0)
            << text_of(err);
        const std::string said = text_of(err);
        if (!c.said.empty()) {
            EXPECT_NE(said.find(settings.string() + ": "), std::string::npos) << said;
            EXPECT_NE(said.find(c.said), std::string::npos) << said;
        }
        const png_test::Picture picture = png_test::read(shot);
        EXPECT_GT(picture.width, 0);
        EXPECT_LE(picture.width, 1024);
        EXPECT_LE(picture.height, 768);

        // A run that keeps its settings: what it saves fits the screen too.
        ASSERT_EQ(run(window_run::under_xvfb(
                      scratch_.path(),
                      window_run::game({"--data-dir", data.string(), "--quit-after", "0.2"}))),
                  0);
        const app::LoadedSettings kept = app::load_settings(settings);
        EXPECT_TRUE(kept.problems.empty()) << kept.problems.front();
        EXPECT_LE(kept.settings.width, 1024);
        EXPECT_LE(kept.settings.height, 768);
        EXPECT_GE(kept.settings.x.value_or(0), 0);
        EXPECT_LE(kept.settings.x.value_or(0) + kept.settings.width, 1024);
        EXPECT_GE(kept.settings.y.value_or(0), 0);
        EXPECT_LE(kept.settings.y.value_or(0) + kept.settings.height, 768);
    }
}

// A settings folder the player cannot write (run as a plain user: root writes anyway) still
// has its file read: the window opens at the file's size; nothing is written over it.
TEST_F(WindowFaults, ASettingsFolderThatCannotBeWrittenIsStillRead) {
    const fs::path config = scratch_.path() / "config";
    const fs::path settings = config / "curbside" / app::kSettingsFileName;
    fs::create_directories(settings.parent_path());
    std::ofstream(settings) << R"({"window": {"width": 500, "height": 300}})";
    const std::string before = text_of(settings);
    chmod(settings.parent_path().c_str(), 0555);
    chmod(config.c_str(), 0555);
    for (const char* folder : {"data", "state", "shots"}) {
        fs::create_directories(scratch_.path() / folder);
        chmod((scratch_.path() / folder).c_str(), 0777);
    }
    setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    setenv("XDG_DATA_HOME", (scratch_.path() / "data").c_str(), 1);
    setenv("XDG_STATE_HOME", (scratch_.path() / "state").c_str(), 1);
    std::vector<std::string> program = window_run::as_plain_user();
    const fs::path shot = scratch_.path() / "shots" / "shot.png";
    for (const std::string& arg :
         window_run::game({"--screenshot", shot.string(), "--after", "0.2"}))
        program.push_back(arg);
    const int code = run(window_run::under_xvfb(scratch_.path(), program));
    program.resize(program.size() - 4);  // a run that would keep its settings
    program.insert(program.end(), {"--quit-after", "0.2"});
    const int kept_code = run(window_run::under_xvfb(scratch_.path(), program));
    unsetenv("XDG_CONFIG_HOME");
    unsetenv("XDG_DATA_HOME");
    unsetenv("XDG_STATE_HOME");
    ASSERT_EQ(code, 0);
    const png_test::Picture picture = png_test::read(shot);
    EXPECT_EQ(picture.width, 500);
    EXPECT_EQ(picture.height, 300);
    EXPECT_EQ(kept_code, 0);
    EXPECT_EQ(text_of(settings), before);
}

// SIGTERM and SIGINT in a window are a quit, also when they come during the start (held at the
// first line): exit 0, and the settings saved as at the end of a run.
TEST_F(WindowFaults, AStopSignalIsAQuitAlsoDuringTheStart) {
    for (int sig : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(strsignal(sig));
        const fs::path data = scratch_.path() / ("data_" + std::to_string(sig));
        child_process::HeldAtFirstLine game(window_run::under_xvfb(
            scratch_.path(), window_run::game({"--data-dir", data.string(), "--width", "400",
                                               "--height", "300", "--quit-after", "600"})));
        ASSERT_TRUE(game.started());
        const pid_t held = game.wait_until_held();
        ASSERT_GT(held, 0) << "the program never wrote its first line";
        ASSERT_EQ(kill(held, sig), 0);
        EXPECT_EQ(game.release_and_wait(), 0) << "ended by the signal, or not at all";
        const app::LoadedSettings kept = app::load_settings(data / app::kSettingsFileName);
        EXPECT_EQ(kept.settings.width, 400);
        EXPECT_EQ(kept.settings.height, 300);
        std::error_code ec;
        EXPECT_TRUE(fs::exists(data / "store.sqlite", ec));
        EXPECT_FALSE(fs::exists(data / "store.sqlite-wal", ec));
    }
}

// A model and a sound that do not load, in a run that keeps no log file (autoplay keeps none;
// here the log's folder is under a file): their lines reach the terminal, naming each file.
TEST_F(WindowFaults, ArtThatDoesNotLoadIsNamedOnTheTerminalWhenNoLogIsKept) {
    const fs::path content = scratch_.path() / "content";
    fs::copy(CURBSIDE_CONTENT_DIR, content, fs::copy_options::recursive);
    std::ofstream(content / "models" / "ground.glb", std::ios::trunc) << "junk";
    std::ofstream(content / "audio" / "Music_Menu.wav", std::ios::trunc) << "junk";
    std::ofstream(scratch_.path() / "a_file") << "in the way of the log's folder";
    setenv("XDG_STATE_HOME", (scratch_.path() / "a_file").c_str(), 1);
    setenv("XDG_DATA_HOME", (scratch_.path() / "data").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (scratch_.path() / "config").c_str(), 1);
    const fs::path err = scratch_.path() / "stderr.txt";
    const int code =
        run(window_run::under_xvfb(scratch_.path(), {CURBSIDE_BINARY, "--content", content.string(),
                                                     "--skip-splash", "--quit-after", "1"}),
            STDERR_FILENO, err);
    unsetenv("XDG_STATE_HOME");
    unsetenv("XDG_DATA_HOME");
    unsetenv("XDG_CONFIG_HOME");
    const std::string said = text_of(err);
    EXPECT_EQ(code, 0) << said;
    EXPECT_NE(said.find("The log cannot be kept"), std::string::npos) << said;
    EXPECT_NE(said.find("MeshRenderer field model: models/ground.glb: not a glTF binary model"),
              std::string::npos)
        << said;
    EXPECT_NE(said.find("Sound: cannot play " + (content / "audio" / "Music_Menu.wav").string()),
              std::string::npos)
        << said;
}

// Starts `args` with stderr to `err`; answers its process id, or -1.
pid_t start(std::vector<std::string> args, const fs::path& err = {}) {
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&files, STDERR_FILENO, err.empty() ? "/dev/null" : err.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = -1;
    if (posix_spawnp(&pid, argv[0], &files, nullptr, argv.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&files);
    return pid;
}

// Waits for `pid` to end, `patience` at most (a hang guard: then it is killed); answers its
// exit code, -1 when a signal ended it, -2 when it had to be killed.
int wait_for(pid_t pid, std::chrono::seconds patience) {
    const auto give_up = std::chrono::steady_clock::now() + patience;
    for (;;) {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid)
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        if (std::chrono::steady_clock::now() > give_up) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            return -2;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

bool wait_until(const std::function<bool()>& done, std::chrono::seconds patience) {
    const auto give_up = std::chrono::steady_clock::now() + patience;
    while (!done()) {
        if (std::chrono::steady_clock::now() > give_up) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

// The X server stopped under the running game: a quit, not Xlib's exit. One line on stderr
// that says so, exit 1 (the game could not go on), the settings saved, the store closed (no
// journal left) and the log's last line naming the cause.
TEST_F(WindowFaults, TheDisplayGoingAwayIsAQuitThatKeepsProgressAndSettings) {
    if (!window_run::on_path("Xvfb")) GTEST_SKIP() << "Xvfb is not installed (Debian: xvfb)";
    // A display of its own: Xvfb picks a free number and writes it (test programs, and other
    // checkouts' tests, run side by side and must never share a server).
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    std::vector<std::string> args = {"Xvfb", "-displayfd",  "3",         "-screen",
                                     "0",    "1024x768x24", "-nolisten", "tcp"};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_adddup2(&files, ends[1], 3);
    posix_spawn_file_actions_addopen(&files, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t server = -1;
    ASSERT_EQ(posix_spawnp(&server, "Xvfb", &files, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&files);
    close(ends[1]);
    std::string number;
    char c;
    while (read(ends[0], &c, 1) == 1 && c != '\n') number += c;
    close(ends[0]);
    ASSERT_FALSE(number.empty()) << "Xvfb did not start";
    const std::string display = ":" + number;
    const fs::path data = scratch_.path() / "data";
    const fs::path err = scratch_.path() / "stderr.txt";
    const char* old_display = getenv("DISPLAY");
    const std::string before = old_display ? old_display : "";
    setenv("DISPLAY", display.c_str(), 1);
    const pid_t game = start(window_run::game({"--data-dir", data.string(), "--width", "500",
                                               "--height", "300", "--quit-after", "600"}),
                             err);
    if (before.empty())
        unsetenv("DISPLAY");
    else
        setenv("DISPLAY", before.c_str(), 1);
    ASSERT_GT(game, 0);
    const bool drawn = wait_until(
        [&] {
            return text_of(data / "curbside.log").find("First frame drawn") != std::string::npos;
        },
        std::chrono::seconds(60));
    kill(server, SIGTERM);
    waitpid(server, nullptr, 0);
    const int code = wait_for(game, std::chrono::seconds(120));
    ASSERT_TRUE(drawn) << text_of(err);
    const std::string said = text_of(err);
    EXPECT_EQ(code, 1) << said;
    EXPECT_NE(said.find("curbside: the display went away"), std::string::npos) << said;
    const app::LoadedSettings kept = app::load_settings(data / app::kSettingsFileName);
    EXPECT_EQ(kept.settings.width, 500);
    EXPECT_EQ(kept.settings.height, 300);
    std::error_code ec;
    EXPECT_TRUE(fs::exists(data / "store.sqlite", ec));
    EXPECT_FALSE(fs::exists(data / "store.sqlite-wal", ec));
    EXPECT_NE(text_of(data / "curbside.log").find("Window: the display went away"),
              std::string::npos);
}

}  // namespace
