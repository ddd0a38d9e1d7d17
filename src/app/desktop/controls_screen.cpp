/*
 * Draws the bindings table and turns clicks into choices in the menu. layout() works out all the
 * boxes from the canvas size each time, and both click() and draw() start from it, so no stored
 * geometry can go stale after a resize. The menu holds all the state: click() changes it through
 * select() and press(), and draw() only reads it.
 */
#include "app/desktop/controls_screen.hpp"

#include <algorithm>

#include "app/desktop/overlay_palette.hpp"

namespace app {

namespace {

using namespace overlay;

const engine::Color kTaken = rgb(0xF6C9A0);

}  // namespace

// Row 0 starts right under the header, so row -1 falls on the header itself. The gap is split
// above and below a box but taken wholly from its right side.
SDL_FRect ControlsScreen::Layout::cell(int row, int column) const {
    const float gap = font * 0.25f;
    const float y = header.y + header.h + row * row_height;
    if (column < 0) return {header.x, y + gap / 2, label_width - gap, row_height - gap};
    return {header.x + label_width + column * cell_width, y + gap / 2, cell_width - gap,
            row_height - gap};
}

ControlsScreen::Layout ControlsScreen::layout() const {
    const glm::vec2 size = canvas_.size();
    Layout l{};
    const float margin = std::min(size.x, size.y) * 0.04f;
    l.panel = {margin, margin, size.x - 2 * margin, size.y - 2 * margin};
    // Rows: the title (2), the header, the actions, the reset (1.4), the note and the hint.
    const float units = 2 + 1 + kActionCount + 1.4f + 1 + 1;
    const float inner_w = l.panel.w - 2 * margin;
    // On a 1280 by 720 canvas the margin is 28.8, which leaves 604.8 for 15.4 units, so a row is
    // about 39 pixels and the font about 17.7. The cap of a sixteenth only takes effect on a
    // canvas more than four times as tall as it is wide.
    l.row_height = std::min((l.panel.h - 2 * margin) / units, size.y / 16);
    l.font = std::clamp(l.row_height * 0.45f, 12.0f, 26.0f);
    const float top = l.panel.y + margin;
    const float x = l.panel.x + margin;
    l.title = {x, top, inner_w, 2 * l.row_height};
    l.label_width = inner_w * 0.28f;
    // The names take 28% of the width and the four cells share the rest, 18% each.
    l.cell_width = (inner_w - l.label_width) / ControlsMenu::kColumns;
    l.header = {x, top + 2 * l.row_height, inner_w, l.row_height};
    // The bottom of the last action's row. The reset takes 0.2 of a row above, one row, and 0.2
    // below, which is the 1.4 counted in units; changing one means changing the other.
    const float after = l.header.y + l.header.h + kActionCount * l.row_height;
    l.reset = {x + inner_w * 0.3f, after + l.row_height * 0.2f, inner_w * 0.4f, l.row_height};
    l.note = {x, after + 1.4f * l.row_height, inner_w, l.row_height};
    l.hint = {x, after + 2.4f * l.row_height, inner_w, l.row_height};
    return l;
}

bool ControlsScreen::click(float x, float y) {
    if (!menu_.is_open()) return false;
    const Layout l = layout();
    const SDL_FPoint point{x, y};
    auto hit = [&point](SDL_FRect r) { return SDL_PointInFRect(&point, &r); };
    if (hit(l.reset)) {
        // press() acts on the chosen cell, so the choice must move first. It also drops a change
        // waiting in another cell.
        menu_.select(ControlsMenu::kResetRow, menu_.column());
        menu_.press();
        return true;
    }
    // A click on a name or a gap matches no cell and leaves a waiting change waiting.
    for (int r = 0; r < kActionCount; ++r)
        for (int c = 0; c < ControlsMenu::kColumns; ++c)
            if (hit(l.cell(r, c))) {
                menu_.select(r, c);
                menu_.press();
                return true;
            }
    return true;  // the screen covers the game
}

void ControlsScreen::draw() {
    if (!menu_.is_open()) return;
    const glm::vec2 size = canvas_.size();
    const Layout l = layout();
    canvas_.fill({0, 0, size.x, size.y}, kBackdrop);
    canvas_.fill(l.panel, kPanel);
    auto label = [&](std::string_view s, SDL_FRect box, engine::Color c, float scale = 1,
                     render::TextAlign align = render::TextAlign::Center) {
        // The note is often empty, and an empty string needs no fitting or drawing.
        if (s.empty()) return;
        const int px = text_.fitting_size(s, static_cast<int>(l.font * scale), box);
        text_.draw(s, px, c, box, align);
    };
    label("Controls", l.title, kInk, 1.8f);
    const char* heads[] = {"Key", "Other key", "Pad", "Other button"};
    for (int c = 0; c < ControlsMenu::kColumns; ++c) {
        // Row -1 supplies the column's place and width; y is then set back to the header's top,
        // without the half gap.
        SDL_FRect h = l.cell(-1, c);
        h.y = l.header.y;
        label(heads[c], h, kSecondary, 0.85f);
    }
    const ControlBindings& b = menu_.bindings();
    for (int r = 0; r < kActionCount; ++r) {
        const auto action = static_cast<Action>(r);
        // An empty taken_by() equals no action, so no row is marked then.
        const bool taken = menu_.taken_by() == action;
        SDL_FRect name = l.cell(r, -1);
        if (taken) canvas_.fill(name, kTaken);
        label(action_label(action), name, kInk, 1, render::TextAlign::Left);
        for (int c = 0; c < ControlsMenu::kColumns; ++c) {
            const SDL_FRect cell = l.cell(r, c);
            const bool chosen = menu_.row() == r && menu_.column() == c;
            // The chosen colour wins over the mark, so the cursor stays visible on a marked row.
            canvas_.fill(cell, chosen ? kChosen : taken ? kTaken : kCell);
            std::string text;
            // Only the chosen cell can show the prompt. Otherwise columns 0 and 1 index the keys,
            // and columns 2 and 3 less kSlots index the buttons.
            if (chosen && menu_.waiting())
                text = ControlsMenu::key_column(c) ? "Press a key" : "Press a button";
            else if (ControlsMenu::key_column(c))
                text = key_label(b.of(action).keys[c]);
            else
                text = button_label(b.of(action).buttons[c - kSlots]);
            label(text, cell, chosen ? rgb(0xFFFFFF) : kInk, 0.9f);
        }
    }
    // The loop above stops at the last action, so the reset shows its own choice here, whatever
    // the column.
    const bool reset_chosen = menu_.row() == ControlsMenu::kResetRow;
    canvas_.fill(l.reset, reset_chosen ? kChosen : kSecondary);
    label("Reset to defaults", l.reset, rgb(0xFFFFFF), 0.9f);
    label(menu_.note(), l.note, rgb(0xB3261E), 0.9f);
    label("Arrows: choose   Return: change   Delete: clear   Escape: close", l.hint, kInk, 0.75f);
}

}  // namespace app
