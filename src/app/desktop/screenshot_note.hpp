#pragma once
// The note that a screenshot was saved ("Saved curbside-20270103-141500.png"), or why not, at
// the top of the window for kShownSeconds.
// Needs: the window's canvas and text, outliving it.
// Gives: a dark rounded band centred near the top edge with the note's line; nothing once the
// time is up.

#include <string>

#include "render/canvas.hpp"
#include "render/text_atlas.hpp"

namespace app {

class ScreenshotNote {
  public:
    static constexpr double kShownSeconds = 3;

    ScreenshotNote(render::Canvas& canvas, render::TextAtlas& text)
        : canvas_(canvas), text_(text) {}

    // `now`: real seconds.
    void show(std::string text, double now) {
        text_line_ = std::move(text);
        shown_since_ = now;
    }
    const std::string& text() const { return text_line_; }
    void draw(double now);

  private:
    render::Canvas& canvas_;
    render::TextAtlas& text_;
    std::string text_line_;
    double shown_since_ = -1e9;
};

}  // namespace app
