#pragma once
// The Controls screen as the player sees it, over the game (F1 opens and closes it).
// Needs: the window's canvas and text, and the menu it shows, all outliving it.
// Gives: the dark backdrop, a panel titled "Controls" with a row for every action (its name,
// its two keys, its two pad buttons), the chosen cell in the drop-off orange ("Press a key" or
// "Press a button" while it waits), the row of the action a refused key belongs to marked,
// "Reset to defaults" under the table, the note and the keys' hint; a click on a cell chooses
// it and starts the change, a click on the reset resets.
// How: the layout is a function of the canvas's size alone, so that drawing and clicks agree;
// text is fitted to its cell (never under the atlas's smallest size).

#include <SDL.h>

#include "app/desktop/controls_menu.hpp"
#include "render/canvas.hpp"
#include "render/text_atlas.hpp"

namespace app {

class ControlsScreen {
  public:
    ControlsScreen(render::Canvas& canvas, render::TextAtlas& text, ControlsMenu& menu)
        : canvas_(canvas), text_(text), menu_(menu) {}

    // A left click while the screen is open (canvas pixels); answers whether it was its.
    bool click(float x, float y);
    void draw();

  private:
    struct Layout {
        SDL_FRect panel, title, header, reset, note, hint;
        float row_height, label_width, cell_width, font;
        SDL_FRect cell(int row, int column) const;  // column -1: the action's name
    };
    Layout layout() const;

    render::Canvas& canvas_;
    render::TextAtlas& text_;
    ControlsMenu& menu_;
};

}  // namespace app
