// Playing a label clip on a screen.
// Needs: a ClipScreen (clock, input, drawing) for the length of the call.
// Gives: the clip drawn frame by frame from its start until its length has passed on the
// screen's clock, or input ends it; a player that finds the clip of a video file name.
// How: each pass polls first (input ends the clip before anything more is drawn), then draws
// the picture for the time since the start; the pass at or past the length draws the end.
#include "platform/label_video.hpp"

#include <string>

namespace engine {

ClipEnd play_label_clip(const LabelClip& clip, ClipScreen& screen) {
    const double begin = screen.seconds_now();
    for (;;) {
        switch (screen.poll()) {
            case ScreenInput::Cancel:
                return ClipEnd::Cancelled;
            case ScreenInput::Quit:
                return ClipEnd::Quit;
            case ScreenInput::None:
                break;
        }
        const double at = screen.seconds_now() - begin;
        screen.present(clip_frame_at(clip, at));
        if (at >= clip.seconds) return ClipEnd::Ended;
        screen.wait_for_next_frame();
    }
}

LabelVideoPlayer::LabelVideoPlayer(std::filesystem::path content_dir, LogFn log)
    : content_dir_(std::move(content_dir)), log_(std::move(log)) {}

LabelClip LabelVideoPlayer::clip_for(std::string_view video_file) const {
    try {
        return load_label_clip(content_dir_, video_file);
    } catch (const LabelClipError& e) {
        if (log_) log_(std::string("Splash video: ") + e.what());
    }
    LabelClip stand_in;
    stand_in.title = std::filesystem::path(std::string(video_file)).stem().string();
    if (stand_in.title.empty()) stand_in.title = "...";
    return stand_in;
}

ClipEnd LabelVideoPlayer::play(std::string_view video_file, ClipScreen& screen) const {
    return play_label_clip(clip_for(video_file), screen);
}

}  // namespace engine
