#pragma once
// Full-screen playback of a label clip: the splash video of a front-end with a screen.
// Headless runs need none of this: their device records the file name and returns at once.
//
// The hook for a window: implement ClipScreen with the window's clock, events and drawing,
// and hand the device a player, e.g. with the desktop device's set_video_player:
//     LabelVideoPlayer player(content_dir, log);
//     device.set_video_player([&](std::string_view file) { player.play(file, screen); });
// play() returns when the clip has ended, was cancelled by a click, key or touch, or the user
// asked to quit (the screen then keeps the quit request for the frame loop).
//
// Needs: a ClipScreen that lives for the call. Gives: how the clip ended.

#include <filesystem>
#include <functional>
#include <string_view>

#include "platform/label_clip.hpp"

namespace engine {

enum class ScreenInput {
    None,    // nothing that ends a video since the last poll
    Cancel,  // a click, key, touch or controller button
    Quit,    // the user closes the program
};

class ClipScreen {
  public:
    virtual ~ClipScreen() = default;
    virtual double seconds_now() = 0;                  // a steady clock, in seconds
    virtual ScreenInput poll() = 0;                    // what happened since the last poll
    virtual void present(const ClipFrame& frame) = 0;  // draws the frame on black and shows it
    virtual void wait_for_next_frame() = 0;            // e.g. a display refresh
};

enum class ClipEnd { Ended, Cancelled, Quit };

// Plays the clip from its start: poll, draw, wait, until its length has passed on the
// screen's clock or the input ends it. The last picture shown is the clip's end when it ran
// to its end.
ClipEnd play_label_clip(const LabelClip& clip, ClipScreen& screen);

class LabelVideoPlayer {
  public:
    using LogFn = std::function<void(std::string_view line)>;
    // `content_dir` holds video/; `log` (may be empty) receives one line for a file without a
    // usable clip.
    LabelVideoPlayer(std::filesystem::path content_dir, LogFn log);

    // Plays the clip of the game's video file name ("Tuvo.mp4"). A missing or bad clip is
    // logged and the label's name is shown in white for the default length instead, so the
    // splash still reads as the label's and still ends.
    ClipEnd play(std::string_view video_file, ClipScreen& screen) const;

    // The clip that play() shows for the name: the file's, or the stand-in.
    LabelClip clip_for(std::string_view video_file) const;

  private:
    std::filesystem::path content_dir_;
    LogFn log_;
};

}  // namespace engine
