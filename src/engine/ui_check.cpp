/*
 * Walks the canvases on screen once, flattening what is drawn into one list of rectangles, then
 * judges that list in two passes: first the size and width of texts, then position, overlap and
 * whether a press arrives. The Ui supplies the rectangles, scales and hits, so the checks measure
 * the layout the pointer meets. An empty result means that no check found anything.
 */
#include "engine/ui_check.hpp"

#include <algorithm>
#include <cmath>

#include "engine/tree_walk.hpp"
#include "engine/ui.hpp"
#include "engine/ui_layout.hpp"
#include "engine/widgets.hpp"

namespace engine {

namespace {

struct Shown {
    Object* object;
    ScreenRect rect;
    bool interactive;  // a button or a slider
    bool in_front;     // in the shown dialog, or no dialog is shown
};

std::string rect_text(const ScreenRect& r) {
    auto n = [](float v) { return std::to_string(static_cast<int>(std::lround(v))); };
    return n(r.x) + "," + n(r.y) + " " + n(r.w) + "x" + n(r.h);
}

// Either object may be the outer one, so both parent chains are climbed. Siblings are not nested
// and can still be reported as overlapping.
bool nested(const Object& a, const Object& b) {
    for (const Object* o = &a; o; o = o->parent())
        if (o == &b) return true;
    for (const Object* o = &b; o; o = o->parent())
        if (o == &a) return true;
    return false;
}

}  // namespace

std::vector<std::string> layout_problems(const Ui& ui) {
    std::vector<Shown> shown;
    Object* dialog = ui.shown_dialog();
    // The state handed down: whether the object is in front (inside the dialog on show, or
    // anywhere when none is).
    auto visit = [&](Object& o, bool& front) {
        if (!o.active_in_hierarchy() || o.destroy_pending()) return Walk::Skip;
        if (ui.waiting_dialog(o)) return Walk::Skip;
        if (&o == dialog) front = true;
        auto rect = ui.rect_of(o);
        const Button* b = o.get_component<Button>();
        const Slider* s = o.get_component<Slider>();
        const Image* img = o.get_component<Image>();
        const Text* t = o.get_component<Text>();
        const bool interactive = (b && b->enabled()) || (s && s->enabled());
        const bool drawn =
            interactive || (img && img->enabled()) || (t && t->enabled() && !t->text.empty());
        if (rect && drawn) shown.push_back({&o, *rect, interactive, front});
        return Walk::Into;
    };
    for (Object* canvas : ui.screen_canvases()) walk_tree(*canvas, dialog == nullptr, visit);

    std::vector<std::string> out;
    for (const Shown& a : shown) {
        const Text* t = a.object->get_component<Text>();
        if (!t || !t->enabled() || t->text.empty()) continue;
        const float px = static_cast<float>(t->font_size) * ui.scale_of(*a.object);
        // A font size of 20 at scale 0.5 gives 10 px and is reported; 11.96 px passes. A text
        // reported here skips the width test.
        if (px < kSmallestText - 0.05f) {
            out.push_back(a.object->path() + " text is " + std::to_string(std::lround(px)) +
                          " px, under " + std::to_string(static_cast<int>(kSmallestText)));
            continue;
        }
        // Drawn no smaller than that, its longest word must still fit across its box.
        size_t longest = 0, run = 0;
        // Only a space or a newline ends a word; UTF-8 continuation bytes add nothing, so a
        // two-byte letter counts once.
        for (char c : t->text) {
            run =
                c == ' ' || c == '\n' ? 0 : run + ((static_cast<unsigned char>(c) & 0xC0) != 0x80);
            longest = std::max(longest, run);
        }
        // Ten characters need 10 * 0.45 * 12 = 54 px: a box 53.6 px wide passes by the half pixel
        // of slack, one of 53 px is reported.
        if (static_cast<float>(longest) * kNarrowestAdvance * kSmallestText > a.rect.w + 0.5f)
            out.push_back(a.object->path() + " text does not fit its box at " +
                          std::to_string(static_cast<int>(kSmallestText)) + " px");
    }
    // Size and banners are asked for afresh, while the rectangles rest on the layout the Ui keeps
    // until begin_frame. After a resize, begin_frame has to run first, or old rectangles are held
    // against the new window.
    const glm::vec2 size = ui.screen_size();
    const ScreenRect window{0, 0, size.x, size.y};
    const std::vector<ScreenRect> banners = ui.obstacles();
    for (size_t i = 0; i < shown.size(); ++i) {
        const Shown& a = shown[i];
        if (!within(a.rect, window))
            out.push_back(a.object->path() + " " + rect_text(a.rect) + " leaves the window");
        for (const ScreenRect& banner : banners)
            if (overlap(a.rect, banner))
                out.push_back(a.object->path() + " " + rect_text(a.rect) + " is under the banner " +
                              rect_text(banner));
        if (!a.interactive || !a.in_front) continue;
        // Starting after i reports each pair once, under the object met first in the walk.
        for (size_t j = i + 1; j < shown.size(); ++j) {
            const Shown& b = shown[j];
            if (b.interactive && b.in_front && !nested(*a.object, *b.object) &&
                overlap(a.rect, b.rect))
                out.push_back(a.object->path() + " overlaps " + b.object->path());
        }
        Button* button = a.object->get_component<Button>();
        Slider* slider = a.object->get_component<Slider>();
        const bool live = button ? button->interactable : slider && slider->interactable;
        if (!live) continue;
        Object* hit = ui.hit(centre_of(a.rect));
        Object* owner = nullptr;
        // The hit may be an image inside the widget, so the nearest button or slider at or above
        // it counts as the receiver. Over a dialog's bare backdrop the hit is the dialog itself,
        // and the message names it.
        for (Object* o = hit; o && !owner; o = o->parent())
            if (o->get_component<Button>() || o->get_component<Slider>()) owner = o;
        if (owner != a.object)
            out.push_back("a press at the centre of " + a.object->path() + " reaches " +
                          (hit ? hit->path() : std::string("nothing")));
    }
    return out;
}

}  // namespace engine
