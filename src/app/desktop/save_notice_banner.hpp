#pragma once
// The warning that progress or the log cannot be saved, across the bottom of the window.
// Needs: the window's canvas and text, and the run's SaveNotice, all outliving it.
// Gives: the notice's text on a dark band for kShownSeconds after it appeared (or grew), then
// nothing: the terminal has it as well, and the game goes on.

#include <SDL.h>

#include "app/headless/player_files.hpp"
#include "render/canvas.hpp"
#include "render/text_atlas.hpp"

namespace app {

class SaveNoticeBanner {
  public:
    static constexpr double kShownSeconds = 10;

    SaveNoticeBanner(render::Canvas& canvas, render::TextAtlas& text, const SaveNotice& notice)
        : canvas_(canvas), text_(text), notice_(notice) {}

    // `now`: real seconds.
    void draw(double now);

  private:
    render::Canvas& canvas_;
    render::TextAtlas& text_;
    const SaveNotice& notice_;
    int shown_version_ = 0;
    double shown_since_ = 0;
};

}  // namespace app
