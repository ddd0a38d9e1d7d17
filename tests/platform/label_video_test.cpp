/*
 * Plays label clips on a fake screen whose clock moves a fixed step per awaited frame, so the
 * pictures and the way a clip ends can be compared exactly and without real waiting. The player
 * under test polls, presents and waits through that screen, which hands out scripted inputs one
 * per poll and records what was presented. The last test goes through LabelVideoPlayer, which
 * finds clips by file name and reports through a log callback.
 */
#include "platform/label_video.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

namespace engine {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// A screen whose clock moves only when the player waits for the next frame.
class FakeScreen : public ClipScreen {
  public:
    explicit FakeScreen(double frame_seconds, std::deque<ScreenInput> inputs = {})
        : frame_seconds_(frame_seconds), inputs_(std::move(inputs)) {}

    double seconds_now() override { return now_; }
    ScreenInput poll() override {
        // A spent script reads as no input, so the clip then runs to its end.
        if (inputs_.empty()) return ScreenInput::None;
        ScreenInput next = inputs_.front();
        inputs_.pop_front();
        return next;
    }
    void present(const ClipFrame& frame) override {
        shown.push_back({std::string(frame.title), frame.accent_fill});
    }
    void wait_for_next_frame() override { now_ += frame_seconds_; }

    struct Shown {
        std::string title;
        float fill;
    };
    std::vector<Shown> shown;

  private:
    double now_ = 100;  // not zero: the clip is timed from its own start
    double frame_seconds_;
    std::deque<ScreenInput> inputs_;
};

LabelClip one_second_clip() {
    LabelClip clip;
    clip.title = "TUVO";
    clip.seconds = 1;
    return clip;
}

TEST(LabelVideo, PlaysToTheEndAndShowsTheLastPicture) {
    FakeScreen screen(0.25);
    EXPECT_EQ(play_label_clip(one_second_clip(), screen), ClipEnd::Ended);
    std::vector<float> fills;
    for (const auto& s : screen.shown) fills.push_back(s.fill);
    // Quarter-second steps are exact in binary, so the fills can be compared without a tolerance;
    // the picture at exactly one second is still drawn.
    EXPECT_THAT(fills, ElementsAre(0, 0.25f, 0.5f, 0.75f, 1));
}

TEST(LabelVideo, InputEndsItAtOnce) {
    struct Case {
        ScreenInput input;
        ClipEnd end;
    };
    for (const Case& c :
         {Case{ScreenInput::Cancel, ClipEnd::Cancelled}, Case{ScreenInput::Quit, ClipEnd::Quit}}) {
        // The input comes with the third poll, after two frames have been drawn.
        FakeScreen screen(0.25, {ScreenInput::None, ScreenInput::None, c.input});
        EXPECT_EQ(play_label_clip(one_second_clip(), screen), c.end);
        EXPECT_EQ(screen.shown.size(), 2u);  // the frame of the input is not drawn
    }
}

TEST(LabelVideo, PlayerUsesTheShippedClipOrStandsInWithTheName) {
    std::vector<std::string> log;
    const LabelVideoPlayer player(std::filesystem::path(CURBSIDE_SOURCE_DIR) / "content",
                                  [&](std::string_view line) { log.emplace_back(line); });
    EXPECT_EQ(player.clip_for("Tuvo.mp4").title, "TUVO");
    EXPECT_TRUE(log.empty());

    const LabelClip stand_in = player.clip_for("Unknown.mp4");
    EXPECT_EQ(stand_in.title, "Unknown");
    EXPECT_EQ(stand_in.seconds, LabelClip{}.seconds);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_THAT(log[0], HasSubstr("Splash video: "));
    EXPECT_THAT(log[0], HasSubstr("video/Unknown.json: cannot be read"));

    FakeScreen screen(1);
    EXPECT_EQ(player.play("../escape.mp4", screen), ClipEnd::Ended);  // refused name: stand-in
    EXPECT_EQ(screen.shown.front().title, "escape");
}

}  // namespace
}  // namespace engine
