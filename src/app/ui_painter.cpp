/*
 * Paints the widget tree of a run as filled rectangles and text. draw visits the screen canvases
 * and hands each root to draw_object, which paints the object's own widgets and then recurses into
 * its children, so a child covers its parent. Coloured boxes all go through fill, while icons and
 * labels go to the text renderer. The scale worked out per canvas affects only font sizes and the
 * focus ring, because the rectangles from the Ui are already screen rectangles.
 */
#include "app/ui_painter.hpp"

#include <algorithm>
#include <cmath>

#include "engine/ui.hpp"

namespace app {

using engine::Color;

engine::Color dimmed(Color c) {
    return {c.r * 0.6f, c.g * 0.6f, c.b * 0.6f, c.a * 0.5f};
}

engine::Color ink_on(Color b) {
    // Green weighs most because the eye is most sensitive to it: pure green gives 0.7152 and gets
    // dark ink, pure red gives 0.2126 and gets white.
    float luminance = 0.2126f * b.r + 0.7152f * b.g + 0.0722f * b.b;
    return luminance > 0.5f ? Color{0.1f, 0.1f, 0.1f, 1} : Color{1, 1, 1, 1};
}

static Color times(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

void UiPainter::fill(SDL_FRect r, Color c) {
    if (c.a <= 0 || r.w <= 0 || r.h <= 0) return;
    SDL_SetRenderDrawColor(renderer_, to_byte(c.r), to_byte(c.g), to_byte(c.b), to_byte(c.a));
    SDL_RenderFillRectF(renderer_, &r);
}

void UiPainter::draw(engine::Runtime& rt) {
    const glm::vec2 screen = rt.ui().screen_size();
    for (engine::Object* root : rt.ui().screen_canvases()) {
        auto* canvas = root->get_component<engine::Canvas>();
        // A window 1080 high with a reference height of 720 gives 1.5, so a font size of 20 is
        // drawn at 30 pixels. A reference height of 0 falls back to 1 instead of dividing by zero.
        float scale =
            canvas->reference_resolution.y > 0 ? screen.y / canvas->reference_resolution.y : 1.0f;
        draw_object(rt, *root, scale, screen.y);
    }
}

void UiPainter::draw_object(engine::Runtime& rt, engine::Object& o, float scale, float window_h) {
    // Returning here, or below for a missing rectangle, skips the whole subtree, since children
    // are reached only through this call.
    if (!o.active_in_hierarchy() || o.destroy_pending()) return;
    auto screen_rect = rt.ui().rect_of(o);
    if (!screen_rect) return;
    const SDL_FRect r = window_rect(*screen_rect, window_h);
    const auto* button = o.get_component<engine::Button>();
    const bool dim = button && !button->interactable;

    if (auto* image = o.get_component<engine::Image>(); image && image->enabled()) {
        Color c = image->sprite ? times(image->color, image->sprite->color) : image->color;
        if (dim) c = dimmed(c);
        SDL_FRect part = r;
        // Shrinks from the right: a width of 200 at 0.25 paints the left 50 pixels. The icon below
        // is still centred in the full rectangle.
        if (image->filled) part.w = r.w * std::clamp(image->fill_amount, 0.0f, 1.0f);
        fill(part, c);
        if (image->sprite && !image->sprite->icon.empty()) {
            int px = static_cast<int>(std::min(r.w, r.h) * 0.6f);
            text_.draw(image->sprite->icon, px, ink_on(c), r, TextAlign::Center);
        }
    }

    if (auto* slider = o.get_component<engine::Slider>(); slider && slider->enabled()) {
        float span = slider->max_value - slider->min_value;
        // With a range of 10 to 30, a value of 15 gives 0.25. Equal ends would divide by zero, so
        // they count as 0.
        float t =
            span != 0 ? std::clamp((slider->value - slider->min_value) / span, 0.0f, 1.0f) : 0.0f;
        bool off = !slider->interactable;
        SDL_FRect track{r.x, r.y + r.h * 0.35f, r.w, r.h * 0.3f};
        fill(track, off ? dimmed({0.15f, 0.15f, 0.15f, 0.9f}) : Color{0.15f, 0.15f, 0.15f, 0.9f});
        fill({track.x, track.y, track.w * t, track.h},
             off ? dimmed({0.3f, 0.75f, 1, 1}) : Color{0.3f, 0.75f, 1, 1});
        float knob = r.h;
        // The square handle is centred on the end of the fill, so at either extreme half of it
        // lies outside the slider's rectangle.
        fill({r.x + r.w * t - knob / 2, r.y, knob, knob},
             off ? dimmed({1, 1, 1, 1}) : Color{1, 1, 1, 1});
    }

    if (auto* text = o.get_component<engine::Text>(); text && text->enabled()) {
        int px = static_cast<int>(std::lround(static_cast<float>(text->font_size) * scale));
        text_.draw(text->text, px, text->color, r, text_align_from(text->alignment));
    }

    for (size_t i = 0; i < o.child_count(); ++i) draw_object(rt, *o.child(i), scale, window_h);

    // The keyboard focus (Tab, then Return presses it): a ring over the button and its label.
    if (button && button == rt.ui().focused()) {
        // Never thinner than 3 pixels: a scale of 0.5 would give 2. The ring lies outside the
        // rectangle, and the top and bottom strips are longer by t at each end to close the
        // corners.
        const float t = std::max(3.0f, 4 * scale);
        const Color ring{1, 0.9f, 0.2f, 1};
        fill({r.x - t, r.y - t, r.w + 2 * t, t}, ring);
        fill({r.x - t, r.y + r.h, r.w + 2 * t, t}, ring);
        fill({r.x - t, r.y, t, r.h}, ring);
        fill({r.x + r.w, r.y, t, r.h}, ring);
    }
}

}  // namespace app
