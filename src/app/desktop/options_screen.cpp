/*
 * Draws the options menu and turns clicks into steps of it, keeping no state of its own. Both
 * paths compute the same layout afresh from the canvas size and ask the menu for each row's
 * values, so a cell is hit exactly where it is drawn, even after a resize. The menu holds the
 * cursor and the choices, and a click changes them through the same calls the keys use.
 */
#include "app/desktop/options_screen.hpp"

#include <algorithm>

#include "app/desktop/overlay_palette.hpp"

namespace app {

namespace {

using namespace overlay;

}  // namespace

SDL_FRect OptionsScreen::Layout::label(int row) const {
    return {x, top + row * row_height, label_width - font * 0.5f, row_height * 0.85f};
}

// Cells share the values' width equally whatever their texts, with the gap taken from each one's
// right side. count divides the width, so it must not be 0.
SDL_FRect OptionsScreen::Layout::value(int row, int index, int count) const {
    const float gap = font * 0.3f;
    const float w = values_width / count;
    return {x + label_width + index * w, top + row * row_height, w - gap, row_height * 0.85f};
}

OptionsScreen::Layout OptionsScreen::layout() const {
    const glm::vec2 size = canvas_.size();
    Layout l{};
    const float margin = std::min(size.x, size.y) * 0.04f;
    l.panel = {margin, margin, size.x - 2 * margin, size.y - 2 * margin};
    // Heights in rows: two for the title, one for each choice, then half a row of space and one
    // for the hint, 12.5 in all with nine choices.
    const float units = 2 + OptionsMenu::kRows + 1.5f;
    const float inner_w = l.panel.w - 2 * margin;
    l.row_height = std::min((l.panel.h - 2 * margin) / units, size.y / 12);
    // At 1920 by 1080 a row is about 72.6 pixels high, which would give a font of 29, so the upper
    // limit of 26 applies.
    l.font = std::clamp(l.row_height * 0.4f, 12.0f, 26.0f);
    l.x = l.panel.x + margin;
    l.title = {l.x, l.panel.y + margin, inner_w, 2 * l.row_height};
    l.top = l.title.y + l.title.h;
    l.label_width = inner_w * 0.3f;
    l.values_width = inner_w - l.label_width;
    l.hint = {l.x, l.top + OptionsMenu::kRows * l.row_height + 0.5f * l.row_height, inner_w,
              l.row_height};
    return l;
}

bool OptionsScreen::click(float x, float y) {
    if (!menu_.is_open()) return false;
    const Layout l = layout();
    const SDL_FPoint point{x, y};
    auto hit = [&point](SDL_FRect r) { return SDL_PointInFRect(&point, &r); };
    for (int r = 0; r < OptionsMenu::kRows; ++r) {
        const int n = static_cast<int>(menu_.values(r).size());
        for (int i = 0; i < n; ++i)
            if (hit(l.value(r, i, n))) {
                // The row must be chosen first, because step() acts on the chosen row. The
                // difference of indices then lands exactly on cell i without wrapping: from 3 to 1
                // is a step of -2.
                menu_.select(r);
                menu_.step(i - menu_.value(r));
                return true;
            }
    }
    // A click on a gap, a name or the backdrop changes nothing but still counts as taken.
    return true;
}

void OptionsScreen::draw() {
    if (!menu_.is_open()) return;
    const glm::vec2 size = canvas_.size();
    const Layout l = layout();
    canvas_.fill({0, 0, size.x, size.y}, kBackdrop);
    // Corners, outlines and lips in the kit's proportions for a 1080-pixel screen.
    const float k = size.y / 1080;
    kit_.panel(l.panel, k, kPanel);
    auto label = [&](std::string_view s, SDL_FRect box, engine::Color c, float scale = 1,
                     render::TextAlign align = render::TextAlign::Center) {
        // Only text larger than the base size, here the title, gets the display face. The pixel
        // size is cut to a whole number, so 26 at 0.85 becomes 22.
        const render::Face face = scale > 1 ? render::Face::Display : render::Face::Text;
        kit_.label(s, face, static_cast<int>(l.font * scale), c, box, align);
    };
    label("Options", l.title, kInk, 1.8f);
    for (int r = 0; r < OptionsMenu::kRows; ++r) {
        const bool chosen = menu_.row() == r;
        label(OptionsMenu::label(r), l.label(r), chosen ? kSecondary : kInk, 1,
              render::TextAlign::Left);
        const std::vector<std::string> values = menu_.values(r);
        const int n = static_cast<int>(values.size());
        for (int i = 0; i < n; ++i) {
            const SDL_FRect cell = l.value(r, i, n);
            // The menu's position in force is compared with each cell, so a stored value missing
            // from the list still lights one cell, the one value() picks.
            const bool on = menu_.value(r) == i;
            kit_.button(cell, k, render::own_colors(on ? (chosen ? kChosen : kSecondary) : kCell),
                        1, false);
            label(values[i], cell, on ? rgb(0xFFFFFF) : kInk, 0.85f);
        }
    }
    label("Up, Down: choose   Left, Right: change   Escape: close", l.hint, kInk, 0.75f);
}

}  // namespace app
