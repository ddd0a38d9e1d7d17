// The desktop settings file: what is saved reads back; a field of the wrong type or range is
// named and keeps its default while the others are read; a broken file gives the defaults.

#include "app/desktop/desktop_settings.hpp"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <functional>

#include "test_folder.hpp"

namespace {

namespace fs = std::filesystem;

// All steps share one path, so their order matters: the first two loads need the file not to exist
// yet, and each later save replaces what the one before it wrote.
TEST(DesktopSettings, WhatIsSavedReadsBack) {
    test_folder::Scratch scratch("desktop_settings");
    const fs::path file = scratch.path() / app::kSettingsFileName;
    EXPECT_EQ(app::load_settings(file).settings, app::DesktopSettings{}) << "no file: defaults";
    EXPECT_TRUE(app::load_settings(file).problems.empty());

    app::DesktopSettings chosen;
    chosen.width = 1600;
    chosen.height = 900;
    // A negative x has to survive the round trip: a window may stand left of the origin, unlike a
    // height, where the next test has -5 refused.
    chosen.x = -20;
    chosen.y = 40;
    chosen.fullscreen = true;
    chosen.vsync = false;
    chosen.quality_level = 1;
    chosen.antialiasing = 0;
    ASSERT_EQ(app::save_settings(file, chosen), "");
    app::LoadedSettings loaded = app::load_settings(file);
    EXPECT_EQ(loaded.settings, chosen);
    EXPECT_TRUE(loaded.problems.empty());
    EXPECT_FALSE(fs::exists(scratch.path() / "settings.json.partial"));

    app::DesktopSettings plain;  // no position, no quality: written as null, read as none
    ASSERT_EQ(app::save_settings(file, plain), "");
    EXPECT_EQ(app::load_settings(file).settings, plain);

    // save_settings answers an empty text on success, so finding the folder's name in the answer
    // proves both that the save failed and that the message tells where.
    const std::string why = app::save_settings(scratch.path() / "missing" / "settings.json", plain);
    EXPECT_NE(why.find("missing"), std::string::npos) << why;
}

TEST(DesktopSettings, AWrongFieldIsNamedAndKeepsItsDefault) {
    test_folder::Scratch scratch("desktop_settings_bad");
    const fs::path file = scratch.path() / app::kSettingsFileName;
    struct Case {
        std::string text;
        std::string named;  // in the problem line; empty: no problem
        app::DesktopSettings expected;
    };
    // The good value that stands beside a bad one. With a width of 2000 and a height of -5, a row
    // expects `wide`: the width is read although the height is refused.
    app::DesktopSettings wide;
    wide.width = 2000;
    app::DesktopSettings low;
    low.quality_level = 0;
    // The heights tried are zero, negative, in exponent form, too large for 64 bits, a string and
    // a fraction. A null quality and an empty file count as nothing chosen and give no problem,
    // while an object cut short is reported.
    const std::vector<Case> cases = {
        {R"({"window": {"width": 2000}})", "", wide},
        {R"({"window": {"width": 2000, "height": 0}})", "window.height", wide},
        {R"({"window": {"width": 2000, "height": -5}})", "window.height", wide},
        {R"({"window": {"width": 2000, "height": 1e9}})", "window.height", wide},
        {R"({"window": {"width": 2000, "height": 99999999999999999999}})", "window.height", wide},
        {R"({"window": {"width": 2000, "height": "720"}})", "window.height", wide},
        {R"({"window": {"width": 2000, "height": 720.5}})", "window.height", wide},
        {R"({"window": {"width": 2000, "fullscreen": "yes"}})", "window.fullscreen", wide},
        {R"({"window": {"width": 2000, "x": 5}})", "", wide},  // half a position is none
        {R"({"window": 3})", "window", {}},
        {R"({"quality": 0, "vsync": 1})", "vsync", low},
        {R"({"quality": 0, "antialiasing": -1})", "antialiasing", low},
        {R"({"quality": 6})", "quality", {}},
        {R"({"quality": null})", "", {}},
        {R"([1, 2])", "not a JSON object", {}},
        {R"({"window": )", "not a JSON object", {}},
        {"", "", {}},
    };
    for (const Case& c : cases) {
        // The temporary stream closes at the end of this statement, so the text is in the file
        // before load_settings opens it.
        std::ofstream(file, std::ios::trunc) << c.text;
        app::LoadedSettings loaded = app::load_settings(file);
        EXPECT_EQ(loaded.settings, c.expected) << c.text;
        if (c.named.empty()) {
            // The streamed front() is evaluated only when the expectation fails, which is when the
            // list has an entry to show.
            EXPECT_TRUE(loaded.problems.empty()) << c.text << ": " << loaded.problems.front();
        } else {
            // An ASSERT, because the lines below index problems[0].
            ASSERT_EQ(loaded.problems.size(), 1u) << c.text;
            EXPECT_NE(loaded.problems[0].find(c.named), std::string::npos) << loaded.problems[0];
            EXPECT_NE(loaded.problems[0].find(file.string()), std::string::npos)
                << loaded.problems[0];
        }
    }
}

// Anything in the file's place that is not a plain file, or one far larger than settings can be,
// is not read at all: a FIFO would hold the start for ever (no one writes into it), and a 60 MB
// file would be read whole into memory. Each gives the defaults and one line naming the file.
TEST(DesktopSettings, AFileThatCannotBeSettingsIsNotRead) {
    test_folder::Scratch scratch("desktop_settings_odd");
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> make;
        std::string named;
    };
    const std::vector<Case> cases = {
        {"a FIFO", [](const fs::path& f) { ASSERT_EQ(mkfifo(f.c_str(), 0600), 0); },
         "not a plain file"},
        {"a folder", [](const fs::path& f) { fs::create_directory(f); }, "not a plain file"},
        {"60 MB of spaces",
         [](const fs::path& f) {
             std::ofstream(f) << R"({"window": {"width": 900}})";
             fs::resize_file(f, 60u << 20);  // sparse: no 60 MB written to the disk
         },
         "more than a settings file can be"},
        {"just over the limit",
         [](const fs::path& f) {
             std::ofstream(f) << R"({"window": {"width": 900}})"
                              << std::string(app::kLargestSettingsFile, ' ');
         },
         "more than a settings file can be"},
    };
    int n = 0;
    for (const Case& c : cases) {
        const fs::path file = scratch.path() / std::to_string(n++) / app::kSettingsFileName;
        fs::create_directories(file.parent_path());
        c.make(file);
        app::LoadedSettings loaded = app::load_settings(file);
        EXPECT_EQ(loaded.settings, app::DesktopSettings{}) << c.what;
        ASSERT_EQ(loaded.problems.size(), 1u) << c.what;
        EXPECT_NE(loaded.problems[0].find(c.named), std::string::npos) << loaded.problems[0];
        EXPECT_NE(loaded.problems[0].find(file.string()), std::string::npos) << loaded.problems[0];
    }
    // At the limit it is still read.
    const fs::path file = scratch.path() / app::kSettingsFileName;
    const std::string text = R"({"window": {"width": 900}})";
    std::ofstream(file) << text << std::string(app::kLargestSettingsFile - text.size(), ' ');
    EXPECT_EQ(app::load_settings(file).settings.width, 900);
}

}  // namespace
