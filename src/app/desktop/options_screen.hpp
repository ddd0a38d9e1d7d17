#pragma once
// The Options screen as the player sees it, over the game (F2 opens and closes it).
// Needs: the window's canvas and UI kit, and the menu it shows, all outliving it.
// Gives: the dark backdrop and a panel titled "Options" with a row for each choice: its name,
// then its values side by side, the one in force filled (the chosen row's in the drop-off
// orange, the others' in the deep blue), and the keys' hint under them; a click on a value
// takes it.
// How: the layout is a function of the canvas's size alone, so that drawing and clicks agree.

#include <SDL.h>

#include "app/desktop/options_menu.hpp"
#include "render/canvas.hpp"
#include "render/text_atlas.hpp"
#include "render/ui_kit.hpp"

namespace app {

class OptionsScreen {
  public:
    OptionsScreen(render::Canvas& canvas, render::UiKit& kit, OptionsMenu& menu)
        : canvas_(canvas), kit_(kit), menu_(menu) {}

    bool click(float x, float y);  // canvas pixels; answers whether the screen is open
    void draw();

  private:
    struct Layout {
        SDL_FRect panel, title, hint;
        float x, top, row_height, label_width, values_width, font;
        SDL_FRect label(int row) const;
        SDL_FRect value(int row, int index, int count) const;
    };
    Layout layout() const;

    render::Canvas& canvas_;
    render::UiKit& kit_;  // the panel, the cells and the text in the screens' look
    OptionsMenu& menu_;
};

}  // namespace app
