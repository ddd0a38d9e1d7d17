#pragma once
// A publishing label's splash clip, as the desktop build ships it.
// The game names a splash video by its phone file name ("Tuvo.mp4"); the project makes no
// real videos, so each label is a small JSON description in <content>/video/<stem>.json that
// the front-end animates on black:
//     {"title": "TUVO", "subtitle": "games", "seconds": 3, "fade_seconds": 0.5,
//      "title_color": [1, 1, 1], "accent_color": [0.96, 0.55, 0.1, 1]}
// "title" (a non-empty string) and "seconds" (the clip's length, above 0 and at most 30) are
// required. "subtitle" defaults to "", "fade_seconds" (fade in at the start and out at the
// end, at most half the length) to 0.5 or half the length if shorter, both colours to white
// (3 or 4 numbers from 0 to 1). Unknown keys are errors, so a misspelt one is found at once.
// Needs: the file's text, or the content folder and the game's file name.
// Gives: a plain LabelClip, or a LabelClipError whose message starts with the file and then
// names the field; the picture of the clip at any moment of it (ClipFrame).

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/color.hpp"

namespace engine {

struct LabelClip {
    std::string title;
    std::string subtitle;
    double seconds = 3;         // the clip's length, real time
    double fade_seconds = 0.5;  // fade in at the start, fade out at the end
    Color title_color;          // of the title and subtitle
    Color accent_color;         // of the bar under the title
    bool operator==(const LabelClip&) const = default;
};

class LabelClipError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Reads a clip from its JSON text; `source` names the file in messages.
LabelClip parse_label_clip(std::string_view text, std::string_view source);

// Where the clip of a video file name lives: "Tuvo.mp4" -> <content>/video/Tuvo.json. The name
// must be a plain file name (letters, digits, '_', '-', '.'; no folders, not starting with a
// dot); anything else is a LabelClipError.
std::filesystem::path label_clip_path(const std::filesystem::path& content_dir,
                                      std::string_view video_file);

// Reads the clip of a video file name from the content folder; a missing, unreadable or bad
// file is a LabelClipError naming it.
LabelClip load_label_clip(const std::filesystem::path& content_dir, std::string_view video_file);

// What the screen shows `at` seconds into the clip (clamped to the clip): the texts with their
// colour's alpha faded in and out, and the accent bar filled from 0 to 1 over the clip.
struct ClipFrame {
    std::string_view title, subtitle;  // valid as long as the clip
    Color title_color, accent_color;
    float accent_fill = 0;  // share of the bar drawn, 0 to 1
};
ClipFrame clip_frame_at(const LabelClip& clip, double at);

}  // namespace engine
