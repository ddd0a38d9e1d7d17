/*
 * Checks how a clip's JSON text becomes a LabelClip, how clip_frame_at samples that clip at a
 * given time, and how a video's file name leads to its JSON file. Most tests parse text held in
 * memory and pass a file name along, which the error messages must begin with. The last two go
 * through load_label_clip and so depend on the disk. Bad text, bad names and an unreadable file
 * must all surface as LabelClipError.
 */
#include "platform/label_clip.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace engine {
namespace {

using ::testing::HasSubstr;

TEST(LabelClip, ReadsEveryKeyAndDefaultsTheOptionalOnes) {
    const LabelClip full = parse_label_clip(
        R"({"title": "TUVO", "subtitle": "games", "seconds": 2.5, "fade_seconds": 0.25,
            "title_color": [1, 0.5, 0], "accent_color": [0, 0, 1, 0.5]})",
        "Tuvo.json");
    EXPECT_EQ(full.title, "TUVO");
    EXPECT_EQ(full.subtitle, "games");
    EXPECT_EQ(full.seconds, 2.5);
    EXPECT_EQ(full.fade_seconds, 0.25);
    // Three numbers leave the alpha at 1; the accent below gives a fourth and keeps its 0.5.
    EXPECT_EQ(full.title_color, (Color{1, 0.5f, 0, 1}));
    EXPECT_EQ(full.accent_color, (Color{0, 0, 1, 0.5f}));

    const LabelClip least = parse_label_clip(R"({"title": "X", "seconds": 0.6})", "X.json");
    EXPECT_EQ(least.subtitle, "");
    EXPECT_EQ(least.fade_seconds, 0.3);  // the default half second, cut to half the length
    EXPECT_EQ(least.title_color, Color{});
}

TEST(LabelClip, BadFilesNameTheFileAndTheField) {
    struct Case {
        const char* text;
        const char* message;
    };
    // A length of 31 gets the same message as 0, so there is an upper limit too. A written fade
    // above half the length (1.5 against 1) is an error, while the default one is shortened. The
    // accent has the right count of numbers, but its 2 is out of range and gets the count message.
    const Case cases[] = {
        {"{", "Tuvo.json: not JSON"},
        {"[1, 2]", "Tuvo.json: expected an object"},
        {R"({"seconds": 3})", "Tuvo.json: title: missing"},
        {R"({"title": "", "seconds": 3})", "Tuvo.json: title: must not be empty"},
        {R"({"title": 7, "seconds": 3})", "Tuvo.json: title: expected a string"},
        {R"({"title": "T"})", "Tuvo.json: seconds: missing"},
        {R"({"title": "T", "seconds": "3"})", "Tuvo.json: seconds: expected a number"},
        {R"({"title": "T", "seconds": 0})", "Tuvo.json: seconds: expected a length above 0"},
        {R"({"title": "T", "seconds": 31})", "Tuvo.json: seconds: expected a length above 0"},
        {R"({"title": "T", "seconds": 2, "fade_seconds": 1.5})",
         "Tuvo.json: fade_seconds: expected 0 to half of seconds"},
        {R"({"title": "T", "seconds": 2, "fade_seconds": -1})",
         "Tuvo.json: fade_seconds: expected 0 to half of seconds"},
        {R"({"title": "T", "seconds": 2, "title_color": [1, 1]})",
         "Tuvo.json: title_color: expected 3 or 4 numbers"},
        {R"({"title": "T", "seconds": 2, "accent_color": [1, 2, 0]})",
         "Tuvo.json: accent_color: expected 3 or 4 numbers"},
        {R"({"title": "T", "seconds": 2, "secs": 3})", "Tuvo.json: secs: unknown key"},
    };
    for (const Case& c : cases) {
        try {
            parse_label_clip(c.text, "Tuvo.json");
            // Reached only when the text was accepted; the failure is not fatal, so the remaining
            // cases still run.
            ADD_FAILURE() << "accepted " << c.text;
        } catch (const LabelClipError& e) {
            EXPECT_THAT(e.what(), HasSubstr(c.message)) << c.text;
        }
    }
}

TEST(LabelClip, FadesInAndOutAndFillsTheBarOverTheClip) {
    const LabelClip clip =
        parse_label_clip(R"({"title": "T", "seconds": 2, "fade_seconds": 0.5})", "T.json");
    struct Case {
        double at;
        float alpha;
        float fill;
    };
    // With a 0.5 fade in 2 seconds, 0.25 gives alpha 0.25 / 0.5 = 0.5 and fill 0.25 / 2 = 0.125;
    // 1.75 has 0.25 left, so alpha is 0.5 again. Times outside the clip hold the end values.
    const Case cases[] = {{-1, 0, 0},      {0, 0, 0},    {0.25, 0.5f, 0.125f},
                          {0.5, 1, 0.25f}, {1, 1, 0.5f}, {1.75, 0.5f, 0.875f},
                          {2, 0, 1},       {9, 0, 1}};
    for (const Case& c : cases) {
        const ClipFrame f = clip_frame_at(clip, c.at);
        EXPECT_FLOAT_EQ(f.title_color.a, c.alpha) << "at " << c.at;
        EXPECT_FLOAT_EQ(f.accent_color.a, c.alpha) << "at " << c.at;
        EXPECT_FLOAT_EQ(f.accent_fill, c.fill) << "at " << c.at;
    }
    // With no fade the first frame is already opaque, and the alpha must not come from dividing by
    // the zero fade.
    const LabelClip sharp =
        parse_label_clip(R"({"title": "T", "seconds": 2, "fade_seconds": 0})", "T.json");
    EXPECT_FLOAT_EQ(clip_frame_at(sharp, 0).title_color.a, 1);
    EXPECT_EQ(clip_frame_at(sharp, 1).title, "T");
}

TEST(LabelClip, FileNamesMapIntoTheVideoFolderAndNothingElse) {
    EXPECT_EQ(label_clip_path("content", "Tuvo.mp4"),
              std::filesystem::path("content/video/Tuvo.json"));
    EXPECT_EQ(label_clip_path("content", "Oskut"),
              std::filesystem::path("content/video/Oskut.json"));
    // Empty names, folders, a leading dot, spaces and drive paths must throw rather than yield a
    // path.
    for (const char* bad :
         {"", "../Tuvo.mp4", "video/Tuvo.mp4", ".hidden.mp4", "a b.mp4", "C:\\Tuvo.mp4"})
        EXPECT_THROW(label_clip_path("content", bad), LabelClipError) << bad;
}

// Every label the splash can name has a clip that reads.
TEST(LabelClip, TheShippedClipsRead) {
    const std::filesystem::path content = std::filesystem::path(CURBSIDE_SOURCE_DIR) / "content";
    for (const char* file : {"Quillet.mp4", "Tuvo.mp4", "Brannoc.mp4", "Marvessa.mp4", "Oskut.mp4"})
        EXPECT_NO_THROW(load_label_clip(content, file)) << file;
}

TEST(LabelClip, AMissingFileIsAnErrorNamingIt) {
    try {
        load_label_clip("/nonexistent-content", "Tuvo.mp4");
        ADD_FAILURE();
    } catch (const LabelClipError& e) {
        // The message names the JSON path that was tried, not the requested video name.
        EXPECT_THAT(e.what(), HasSubstr("/nonexistent-content/video/Tuvo.json: cannot be read"));
    }
}

}  // namespace
}  // namespace engine
