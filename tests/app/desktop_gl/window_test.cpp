// The program in a window under a virtual X server (xvfb-run): the test scene of
// tests/app/content/window is drawn, screenshotted and checked pixel by pixel.

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>

#include "app/desktop/desktop_settings.hpp"
#include "build_places.hpp"
#include "child_process.hpp"
#include "engine/png_reading.hpp"
#include "test_folder.hpp"

extern char** environ;

namespace {

// The X server's client libraries (libdbus, the GL drivers it loads and unloads) keep memory
// to the end of the process on purpose; in a sanitizer build that reads as leaks of the
// program under test. The program's own code is leak-checked by every other test.
void quiet_leak_checks_of_system_libraries() {
    std::string asan = getenv("ASAN_OPTIONS") ? getenv("ASAN_OPTIONS") : "";
    setenv("ASAN_OPTIONS",
           (asan.empty() ? std::string() : asan + ":").append("detect_leaks=0").c_str(), 1);
}

namespace fs = std::filesystem;
using png_test::Pixel;

bool on_path(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "");
    for (std::string dir; std::getline(dirs, dir, ':');)
        if (!dir.empty() && access((fs::path(dir) / program).c_str(), X_OK) == 0) return true;
    return false;
}

using child_process::run;

fs::path scratch() {
    return test_folder::path_for("window_test");
}

// The program under a virtual 1024 x 768 screen with the test scene and `extra` options.
std::vector<std::string> window_with(const fs::path& data, std::vector<std::string> extra) {
    // Test processes run side by side: each looks for a free X display from its own number.
    std::string display = std::to_string(100 + getpid() % 5000);
    // The X authority file lives in the test's own folder: left to make a folder of its own,
    // xvfb-run now and then fails to remove it after the program ends (exit 5), and that exit
    // code then stands in for the program's.
    fs::create_directories(scratch());
    std::vector<std::string> args = {"xvfb-run",
                                     "-a",
                                     "-n",
                                     display,
                                     "-f",
                                     (scratch() / "Xauthority").string(),
                                     "-s",
                                     "-screen 0 1024x768x24",
                                     CURBSIDE_BINARY,
                                     "--content",
                                     std::string(CURBSIDE_SOURCE_DIR) + "/tests/app/content/window",
                                     "--data-dir",
                                     data.string()};
    args.insert(args.end(), extra.begin(), extra.end());
    return args;
}

// The game's window, 640 x 360, showing the test scene, saved after a few frames.
std::vector<std::string> window_run(const fs::path& shot) {
    return window_with(scratch() / "data",
                       {"--width", "640", "--height", "360", "--windowed", "--screenshot",
                        shot.string(), "--after", "0.2", "--quit-after", "30"});
}

class Window : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        if (!on_path("xvfb-run")) return;
        setenv("SDL_AUDIODRIVER", "dummy", 1);  // no sound card in CI
        quiet_leak_checks_of_system_libraries();
        fs::create_directories(scratch());
        exit_code = run(window_run(scratch() / "shot.png"));
        if (exit_code == 0) picture = png_test::read(scratch() / "shot.png");
    }
    static void TearDownTestSuite() { fs::remove_all(scratch()); }
    void SetUp() override {
        if (!on_path("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed (Debian: xvfb)";
        ASSERT_EQ(exit_code, 0);
        ASSERT_EQ(picture.width, 640);
        ASSERT_EQ(picture.height, 360);
    }

    struct Spot {
        const char* what;
        int x, y;  // window pixels, y down
        Pixel colour;
    };
    static void expect_spots(const std::vector<Spot>& spots) {
        for (const Spot& s : spots) {
            Pixel p = picture.at(s.x, s.y);
            EXPECT_NEAR(p.r, s.colour.r, 3) << s.what;
            EXPECT_NEAR(p.g, s.colour.g, 3) << s.what;
            EXPECT_NEAR(p.b, s.colour.b, 3) << s.what;
        }
    }

    // Spots where a widget must not be drawn: the world shows there, not the widget's colour.
    static void expect_not(const std::vector<Spot>& spots) {
        for (const Spot& s : spots) {
            Pixel p = picture.at(s.x, s.y);
            EXPECT_GT(std::abs(p.r - s.colour.r) + std::abs(p.g - s.colour.g) +
                          std::abs(p.b - s.colour.b),
                      60)
                << s.what;
        }
    }

    static inline int exit_code = -1;
    static inline png_test::Picture picture;
};

// The colour that stands out most in a lit pixel: 'r', 'g', 'b', or '-' for a grey.
char dominant(Pixel p) {
    const int hi = std::max({p.r, p.g, p.b}), lo = std::min({p.r, p.g, p.b});
    if (hi - lo < 40) return '-';
    return hi == p.r ? 'r' : hi == p.g ? 'g' : 'b';
}

TEST_F(Window, ScreenshotIsNotBlank) {
    std::set<uint32_t> colours;
    for (int y = 0; y < picture.height; y += 4)
        for (int x = 0; x < picture.width; x += 4) {
            Pixel p = picture.at(x, y);
            colours.insert((uint32_t{p.r} << 16) | (p.g << 8) | p.b);
        }
    EXPECT_GE(colours.size(), 8u);
}

TEST_F(Window, WidgetsAreWhereTheirRectanglesPutThem) {
    // The canvas is 1920 x 1080 on a 640 x 360 window: a third of a canvas pixel each.
    expect_spots({
        {"the higher sort order's image hides the earlier canvas's", 50, 50, {0, 255, 255, 255}},
        {"bottom-left quarter", 80, 315, {255, 255, 0, 255}},
        {"bottom-left quarter, its right edge", 155, 275, {255, 255, 0, 255}},
        {"sprite colour tints the image", 560, 50, {255, 0, 255, 255}},
        {"interactable button", 530, 335, {255, 255, 255, 255}},
        {"slider at a quarter: filled part", 460, 180, {77, 191, 255, 255}},
        {"slider at a quarter: its handle", 485, 180, {255, 255, 255, 255}},
    });
    // The track is 90 % dark grey over whatever the world shows behind it.
    Pixel track = picture.at(560, 180);
    EXPECT_LT(std::max({track.r, track.g, track.b}), 70) << "slider: the rest of the track";
    expect_not({
        {"just right of the quarter", 165, 315, {255, 255, 0, 255}},
        {"half filled: the right half is not drawn", 620, 50, {255, 0, 255, 255}},
        {"non-interactable button, dimmed", 320, 335, {255, 255, 255, 255}},
        {"slider: not beyond its rectangle", 560, 165, {40, 41, 41, 255}},
    });
}

TEST_F(Window, TextIsDrawnInItsRectangle) {
    int bright = 0, outside = 0;
    for (int y = 150; y < 210; ++y)
        for (int x = 0; x < 210; ++x) {
            Pixel p = picture.at(x, y);
            bool white = p.r > 200 && p.g > 200 && p.b > 200;
            bool inside = y >= 160 && y < 200 && x < 200;
            (inside ? bright : outside) += white;
        }
    EXPECT_GT(bright, 100);
    EXPECT_EQ(outside, 0);
}

TEST_F(Window, WorldIsSeenFromAboveAroundThePlayer) {
    // The scene has no camera and no rig: the view looks down on the player at (10, 5) from
    // the south, the player in the middle of the window. Shapes are lit solids, so a spot is
    // checked by the colour that stands out in it.
    struct Look {
        const char* what;
        int x, y;
        char colour;
    };
    for (const Look& l : std::vector<Look>{
             {"the player, above the ground listed after it", 320, 178, 'g'},
             {"the ground beside the player", 298, 196, '-'},
             {"the turned car, north of the player, laid along x", 305, 141, 'b'},
             {"the turned car's other end", 335, 141, 'b'},
             {"not the car: it is not laid along z", 320, 125, '-'},
             {"the ball, 10 units west of the player", 252, 180, 'r'},
             {"nothing east of the ground", 400, 180, '-'},
         })
        EXPECT_EQ(dominant(picture.at(l.x, l.y)), l.colour) << l.what;
}

TEST(WindowErrors, ScreenshotThatCannotBeSavedFailsTheRun) {
    if (!on_path("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed (Debian: xvfb)";
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    quiet_leak_checks_of_system_libraries();
    fs::path shot = scratch() / "no_such_folder" / "shot.png";
    EXPECT_EQ(run(window_run(shot)), 1);
    EXPECT_FALSE(fs::exists(shot));
    fs::remove_all(scratch());
}

// The lines of a text file, or none.
std::vector<std::string> file_lines(const fs::path& file) {
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The first line holding `part`, or empty.
std::string line_with(const std::vector<std::string>& lines, const std::string& part) {
    for (const std::string& line : lines)
        if (line.find(part) != std::string::npos) return line;
    return {};
}

std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

// A driver that offers no OpenGL 3.3 core context (Mesa told to offer 3.0): the player who
// started the game from the menu gets a message box saying why (answered here with Return),
// the log keeps the reason, stderr has one line that names --headless; exit code 1, no
// picture.
TEST(WindowErrors, NoOpenGl33ContextShowsAMessageBoxLogsItAndExitsWith1) {
    if (!on_path("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed (Debian: xvfb)";
    if (!on_path("xdotool") || !on_path("xwininfo"))
        GTEST_SKIP() << "xdotool or xwininfo is not installed (Debian: xdotool, x11-utils)";
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    quiet_leak_checks_of_system_libraries();
    fs::create_directories(scratch());
    const fs::path shot = scratch() / "shot.png", err = scratch() / "stderr.txt",
                   box = scratch() / "box.txt", data = scratch() / "no_gl_data";
    std::vector<std::string> args =
        window_with(data, {"--width", "640", "--height", "360", "--windowed", "--screenshot",
                           shot.string(), "--after", "0.2", "--quit-after", "30"});
    // xvfb-run's options, then the program under the box's answerer.
    const auto program = std::find(args.begin(), args.end(), std::string(CURBSIDE_BINARY));
    args.insert(program,
                {std::string(CURBSIDE_SOURCE_DIR) + "/tests/app/desktop_gl/answer_message_box.sh",
                 box.string(), "Curbside could not start"});
    setenv("MESA_GL_VERSION_OVERRIDE", "3.0", 1);
    const int code = run(args, STDERR_FILENO, err);
    unsetenv("MESA_GL_VERSION_OVERRIDE");
    const std::vector<std::string> said = file_lines(err);
    // What else the run wrote says why, should it end some other way.
    EXPECT_EQ(code, 1) << "its errors:\n" << joined(said);
    EXPECT_NE(line_with(said, "OpenGL 3.3").find("--headless"), std::string::npos) << joined(said);
    const std::vector<std::string> shown = file_lines(box);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_TRUE(shown[0].starts_with("Curbside could not start ")) << shown[0];
    const std::string logged = line_with(file_lines(data / "curbside.log"), "Could not run: ");
    EXPECT_NE(logged.find("no OpenGL 3.3 context"), std::string::npos) << logged;
    EXPECT_FALSE(fs::exists(shot));
    fs::remove_all(scratch());
}

// No display at all (started from a text console): no window can be made and SDL has nowhere
// to show its message box, so the reason is on stderr, with why no box came, and in the log;
// exit code 1.
TEST(WindowErrors, WithoutADisplayTheReasonIsLoggedAndOnStderr) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    quiet_leak_checks_of_system_libraries();
    fs::create_directories(scratch());
    const fs::path err = scratch() / "stderr.txt", data = scratch() / "no_display_data";
    // The variables this test takes away, put back after it.
    std::vector<std::pair<std::string, std::string>> kept;
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) {
        if (const char* value = getenv(name)) kept.emplace_back(name, value);
        unsetenv(name);
    }
    const int code = run({CURBSIDE_BINARY, "--content",
                          std::string(CURBSIDE_SOURCE_DIR) + "/tests/app/content/window",
                          "--data-dir", data.string(), "--quit-after", "5"},
                         STDERR_FILENO, err);
    for (const auto& [name, value] : kept) setenv(name.c_str(), value.c_str(), 1);
    const std::vector<std::string> said = file_lines(err);
    EXPECT_EQ(code, 1) << joined(said);
    EXPECT_NE(line_with(said, "curbside: no display to open a window on").find("--headless"),
              std::string::npos)
        << joined(said);
    EXPECT_NE(line_with(said, "curbside: no message box ("), "") << joined(said);
    const std::vector<std::string> logged = file_lines(data / "curbside.log");
    EXPECT_NE(line_with(logged, "Curbside " CURBSIDE_VERSION " started"), "") << joined(logged);
    EXPECT_NE(line_with(logged, "Could not run: no display to open a window on"), "")
        << joined(logged);
    fs::remove_all(scratch());
}

}  // namespace

namespace {

// The window's size and full screen are kept in the settings file at the end of a run and are
// what the next start opens with; the command line's options win over them for their run.
TEST(WindowSettings, SizeAndFullScreenAreRememberedAcrossStarts) {
    if (!on_path("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed (Debian: xvfb)";
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    quiet_leak_checks_of_system_libraries();
    test_folder::Scratch scratch("window_settings");
    const fs::path data = scratch.path() / "data";
    const fs::path settings = data / app::kSettingsFileName;

    ASSERT_EQ(run(window_with(data, {"--width", "500", "--height", "300", "--quit-after", "0.3"})),
              0);
    app::LoadedSettings kept = app::load_settings(settings);
    EXPECT_TRUE(kept.problems.empty());
    EXPECT_EQ(kept.settings.width, 500);
    EXPECT_EQ(kept.settings.height, 300);
    EXPECT_FALSE(kept.settings.fullscreen);
    EXPECT_TRUE(kept.settings.vsync);

    const fs::path shot = scratch.path() / "shot.png";
    auto picture_size = [&](std::vector<std::string> extra) {
        extra.insert(extra.end(), {"--screenshot", shot.string(), "--after", "0.2"});
        EXPECT_EQ(run(window_with(data, extra)), 0);
        png_test::Picture pic = png_test::read(shot);
        return std::pair{pic.width, pic.height};
    };
    EXPECT_EQ(picture_size({}), (std::pair{500, 300})) << "the remembered size";
    EXPECT_EQ(picture_size({"--width", "400"}), (std::pair{400, 300})) << "the option wins";

    kept.settings.fullscreen = true;
    ASSERT_EQ(app::save_settings(settings, kept.settings), "");
    EXPECT_EQ(picture_size({}), (std::pair{1024, 768})) << "remembered full screen";
    EXPECT_EQ(picture_size({"-w"}), (std::pair{500, 300})) << "--windowed wins";
}

}  // namespace
