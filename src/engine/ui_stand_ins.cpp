/*
 * Walks the canvases on screen and reports widgets that still look like placeholders: buttons with
 * a lone sign or a blank face, and images that are a bare block or a letter on one. Each object is
 * judged by its own components, plus a child's label for a button, and gives at most one line.
 */
#include "engine/ui_stand_ins.hpp"

#include <algorithm>

#include "engine/tree_walk.hpp"
#include "engine/ui.hpp"
#include "engine/ui_look.hpp"
#include "engine/widgets.hpp"

namespace engine {

namespace {

// One or two visible characters that are not all digits: a letter or a sign, not a word or
// a number (a level tile's "10" is a number).
bool is_sign(const std::string& text) {
    // Blanks are dropped before counting, so "O K" counts as two characters and is a sign, while
    // "10" is not and "X2" is.
    std::string seen;
    for (char c : text)
        if (c != ' ' && c != '\n') seen += c;
    if (seen.empty()) return false;
    // UTF-8: count characters, not bytes.
    size_t chars = 0;
    for (char c : seen) chars += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    if (chars > 2) return false;
    return !std::all_of(seen.begin(), seen.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool has_picture(const UiLook* look) {
    return look && !look->icon.empty() && look->icon_place == "picture";
}

}  // namespace

std::vector<std::string> stand_ins(const Ui& ui) {
    std::vector<std::string> out;
    auto visit = [&](Object& o) {
        if (!o.active_in_hierarchy() || o.destroy_pending()) return Walk::Skip;
        if (ui.waiting_dialog(o)) return Walk::Skip;
        auto rect = ui.rect_of(o);
        if (!rect) return Walk::Into;
        // Rectangles are in screen pixels and kIconSide is compared in canvas pixels: 100 px at
        // scale 0.5 is 200. The lower bound keeps a zero scale from dividing by zero.
        const float scale = std::max(ui.scale_of(o), 1e-6f);
        const bool icon_sized = rect->w / scale <= kIconSide && rect->h / scale <= kIconSide;
        const auto* look = o.get_component<UiLook>();
        // A disabled look counts as none, so its icon excuses nothing below.
        if (look && !look->enabled()) look = nullptr;
        const auto* image = o.get_component<Image>();
        const bool image_shown = image && image->enabled() && image->color.a > 0.02f &&
                                 (!image->sprite || image->sprite->color.a > 0.02f);
        const auto* button = o.get_component<Button>();
        const bool is_button = button && button->enabled();

        // A button never reaches the image branch, so its face is not also reported as a plain
        // block.
        if (is_button) {
            Text* label = look_label(o);
            // Any icon on the face answers for a short label ("Go" under the pedal's arrow).
            const bool icon = look && !look->icon.empty();
            if (label && is_sign(label->text) && !icon)
                out.push_back(o.path() + " a face of one sign \"" + label->text + "\"");
            else if ((!label || label->text.empty()) && image_shown && icon_sized &&
                     !(look && !look->icon.empty()))
                out.push_back(o.path() + " a blank face");
        } else if (image_shown && !image->filled && !has_picture(look)) {
            // A sprite's icon is reported at any size, even when the look names an icon, unless
            // that icon is placed as "picture". A plain block has to be icon sized, which spares
            // large panels.
            if (image->sprite && !image->sprite->icon.empty())
                out.push_back(o.path() + " a letter on a block \"" + image->sprite->icon + "\"");
            else if (icon_sized && !(look && !look->icon.empty()))
                out.push_back(o.path() + " a plain block");
        }
        return Walk::Into;
    };
    for (Object* canvas : ui.screen_canvases()) walk_tree(*canvas, visit);
    return out;
}

}  // namespace engine
