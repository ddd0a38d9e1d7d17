// The screenshot key in a window under a virtual X server: F12 saves the picture into the
// pictures folder (the data folder when XDG_PICTURES_DIR is unset) and a note with the file's
// name shows at the top of the window for a moment.

#include <gtest/gtest.h>

#include <cstdlib>

#include "child_process.hpp"
#include "engine/png_reading.hpp"
#include "test_folder.hpp"
#include "window_run.hpp"

namespace {

namespace fs = std::filesystem;
using png_test::Pixel;

std::vector<fs::path> pictures_in(const fs::path& folder) {
    std::vector<fs::path> found;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("curbside-", 0) == 0 && entry.path().extension() == ".png")
            found.push_back(entry.path());
    }
    return found;
}

// F12 as soon as the window is there; a second later of play the window's own picture is taken,
// the note still on it.
int press_f12(const fs::path& scratch, const fs::path& data, const fs::path& shot) {
    return child_process::run(window_run::pressing(
        scratch,
        window_run::game({"--data-dir", data.string(), "--width", "640", "--height", "360",
                          "--windowed", "--screenshot", shot.string(), "--after", "1",
                          "--quit-after", "30"}),
        "F12"));
}

TEST(ScreenshotKey, SavesAPictureAndShowsSavedWithItsName) {
    if (!window_run::on_path("xvfb-run") || !window_run::on_path("xdotool"))
        GTEST_SKIP() << "xvfb-run or xdotool is not installed (Debian: xvfb, xdotool)";
    window_run::prepare_environment();
    struct Case {
        const char* what;
        bool pictures_dir;  // XDG_PICTURES_DIR set to a folder of its own
    };
    for (const Case& c : {Case{"the pictures folder", true}, Case{"no pictures folder", false}}) {
        SCOPED_TRACE(c.what);
        test_folder::Scratch scratch("screenshot_key");
        const fs::path data = scratch.path() / "data", pictures = scratch.path() / "Pictures";
        if (c.pictures_dir)
            setenv("XDG_PICTURES_DIR", pictures.c_str(), 1);
        else
            unsetenv("XDG_PICTURES_DIR");
        const fs::path shot = scratch.path() / "window.png";
        ASSERT_EQ(press_f12(scratch.path(), data, shot), 0);
        unsetenv("XDG_PICTURES_DIR");

        const std::vector<fs::path> saved = pictures_in(c.pictures_dir ? pictures : data);
        ASSERT_EQ(saved.size(), 1u);
        const png_test::Picture picture = png_test::read(saved[0]);
        EXPECT_EQ(picture.width, 640);
        EXPECT_EQ(picture.height, 360);

        // The note: a dark band centred under the top edge, with light text in it; the band's
        // rows at the centre hold both.
        const png_test::Picture window = png_test::read(shot);
        ASSERT_EQ(window.width, 640);
        int dark = 0, light = 0;
        for (int y = 14; y < 44; ++y)
            for (int x = 200; x < 440; ++x) {
                const Pixel p = window.at(x, y);
                if (p.r < 50 && p.g < 50 && p.b < 55) ++dark;
                if (p.r > 200 && p.g > 200 && p.b > 200) ++light;
            }
        EXPECT_GT(dark, 240 * 30 / 3) << "the band";
        EXPECT_GT(light, 100) << "its text";
        // The band spans the note's width only: "Saved curbside-YYYYMMDD-HHMMSS.png" at 14 px
        // is far narrower than the window.
        EXPECT_FALSE(window.at(10, 20).r < 50 && window.at(10, 20).g < 50) << "left of the band";
    }
}

}  // namespace
