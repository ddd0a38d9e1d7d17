#include "render/ui_painter.hpp"

#include <algorithm>
#include <cmath>

#include "engine/coin_flight.hpp"
#include "engine/ui.hpp"

namespace render {

using engine::Color;

engine::Color dimmed(Color c) {
    return {c.r * 0.6f, c.g * 0.6f, c.b * 0.6f, c.a * 0.5f};
}

engine::Color ink_on(Color b) {
    float luminance = 0.2126f * b.r + 0.7152f * b.g + 0.0722f * b.b;
    return luminance > 0.5f ? Color{0.1f, 0.1f, 0.1f, 1} : Color{1, 1, 1, 1};
}

static Color times(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

static bool same(const engine::ScreenRect& a, const engine::ScreenRect& b) {
    return std::abs(a.x - b.x) < 0.5f && std::abs(a.y - b.y) < 0.5f && std::abs(a.w - b.w) < 0.5f &&
           std::abs(a.h - b.h) < 0.5f;
}

void UiPainter::fill(SDL_FRect r, Color c) {
    canvas_.fill(r, c);
}

// Dark outside, light inside: one of the two stands out on any colour of button.
void UiPainter::ring(SDL_FRect r, float t) {
    auto frame = [&](SDL_FRect f, float w, Color c) {
        fill({f.x - w, f.y - w, f.w + 2 * w, w}, c);
        fill({f.x - w, f.y + f.h, f.w + 2 * w, w}, c);
        fill({f.x - w, f.y, w, f.h}, c);
        fill({f.x + f.w, f.y, w, f.h}, c);
    };
    frame({r.x - t, r.y - t, r.w + 2 * t, r.h + 2 * t}, t, {0.05f, 0.05f, 0.1f, 1});
    frame(r, t, {1, 1, 1, 1});
}

void UiPainter::draw(engine::Runtime& rt) {
    engine::Ui& ui = rt.ui();
    window_ = ui.screen_size();
    safe_ = ui.safe_area();
    engine::Object* dialog = ui.shown_dialog();
    const double now = rt.clock().real_time();
    if (dialog != shown_.get()) {
        shown_ = dialog ? dialog->ref() : engine::ObjectRef{};
        // A first picture (a screenshot) shows the dialog as it stands, not at its first frame.
        shown_since_ = drawn_before_ ? now : now - kEaseSeconds;
    }
    drawn_before_ = true;
    focus_ = ui.focused();
    pressed_ = ui.pressed();

    for (engine::Object* root : ui.screen_canvases())
        draw_object(rt, *root, ui.scale_of(*root), window_.y, {});

    if (dialog && dialog->parent()) {
        // Eases in: grows from 90 % to full size about the screen's centre as it fades up the
        // dim behind it.
        float t = static_cast<float>(std::clamp((now - shown_since_) / kEaseSeconds, 0.0, 1.0));
        float eased = 1 - (1 - t) * (1 - t);
        // A dialog that brings its own veil (an image over the whole safe area) dims the
        // screen with it; any other gets a plain one.
        auto rect = ui.rect_of(*dialog);
        auto* veil = dialog->get_component<engine::Image>();
        const bool own_veil =
            veil && veil->enabled() && !veil->sprite && rect && same(*rect, safe_);
        Color dim = own_veil ? veil->color : Color{0, 0, 0, 0.55f};
        dim.a *= eased;
        fill({0, 0, window_.x, window_.y}, dim);
        Squeeze grow = Squeeze{}.then_about(window_.x / 2, window_.y / 2, 0.9f + 0.1f * eased);
        const float scale = ui.scale_of(*dialog);
        drawing_dialog_ = dialog;
        if (own_veil) {
            for (size_t i = 0; i < dialog->child_count(); ++i)
                draw_object(rt, *dialog->child(i), scale, window_.y, grow);
        } else {
            draw_object(rt, *dialog, scale, window_.y, grow);
        }
        drawing_dialog_ = nullptr;
    }

    // Coins on their way to a counter fly over everything, dialogs too.
    for (const engine::CoinFlight* flight : flights_) {
        const float side = std::max(8.0f, 36 * ui.scale_of(flight->object()));
        for (glm::vec2 p : flight->positions(ui))
            fill({p.x - side / 2, window_.y - p.y - side / 2, side, side}, {1, 0.8f, 0.15f, 1});
    }
    flights_.clear();
}

void UiPainter::draw_object(engine::Runtime& rt, engine::Object& o, float scale, float window_h,
                            Squeeze squeeze) {
    if (!o.active_in_hierarchy() || o.destroy_pending()) return;
    engine::Ui& ui = rt.ui();
    // Dialogs are drawn by draw(), one at a time, last.
    if (&o != drawing_dialog_ && o.get_component<engine::Dialog>()) return;
    if (hooks_.skip && hooks_.skip(o)) return;
    auto screen_rect = ui.rect_of(o);
    if (!screen_rect) return;
    const auto* button = o.get_component<engine::Button>();
    SDL_FRect r = squeeze.apply(window_rect(*screen_rect, window_h));
    // A widget's own scale (a pulse, a tween) grows it and its children about its centre.
    if (const float grow = o.transform().local_scale().x; grow > 0 && grow != 1) {
        squeeze = squeeze.then_about(r.x + r.w / 2, r.y + r.h / 2, grow);
        r = squeeze.apply(window_rect(*screen_rect, window_h));
    }
    if (button && button == pressed_) {
        squeeze = squeeze.then_about(r.x + r.w / 2, r.y + r.h / 2, kPressedScale);
        r = squeeze.apply(window_rect(*screen_rect, window_h));
    }
    const float k = scale * squeeze.k;
    const bool dim = button && !button->interactable;

    if (auto* image = o.get_component<engine::Image>(); image && image->enabled()) {
        Color c = image->sprite ? times(image->color, image->sprite->color) : image->color;
        if (dim) c = dimmed(c);
        if (hooks_.image_color) hooks_.image_color(o, c);
        SDL_FRect part = r;
        if (image->filled) part.w = r.w * std::clamp(image->fill_amount, 0.0f, 1.0f);
        // A backdrop of the whole safe area covers the window; the banners come over it.
        if (!image->filled && squeeze.k == 1 && same(*screen_rect, safe_))
            part = {0, 0, window_.x, window_.y};
        fill(part, c);
        if (image->sprite && !image->sprite->icon.empty()) {
            int px = static_cast<int>(std::min(r.w, r.h) * 0.6f);
            text_.draw(image->sprite->icon, px, ink_on(c), r, TextAlign::Center);
        }
    }

    if (auto* slider = o.get_component<engine::Slider>(); slider && slider->enabled()) {
        float span = slider->max_value - slider->min_value;
        float t =
            span != 0 ? std::clamp((slider->value - slider->min_value) / span, 0.0f, 1.0f) : 0.0f;
        bool off = !slider->interactable;
        SDL_FRect track{r.x, r.y + r.h * 0.35f, r.w, r.h * 0.3f};
        fill(track, off ? dimmed({0.15f, 0.15f, 0.15f, 0.9f}) : Color{0.15f, 0.15f, 0.15f, 0.9f});
        fill({track.x, track.y, track.w * t, track.h},
             off ? dimmed({0.3f, 0.75f, 1, 1}) : Color{0.3f, 0.75f, 1, 1});
        float knob = r.h;
        fill({r.x + r.w * t - knob / 2, r.y, knob, knob},
             off ? dimmed({1, 1, 1, 1}) : Color{1, 1, 1, 1});
    }

    if (auto* text = o.get_component<engine::Text>(); text && text->enabled()) {
        int px = static_cast<int>(std::lround(static_cast<float>(text->font_size) * k));
        px = text_.fitting_size(text->text, px, r);
        const TextAlign align = text_align_from(text->alignment);
        // Light text stands over the 3D city (the countdown over a zone's light column, a
        // stage's title over the sky): a soft dark copy below and right of it keeps it
        // readable on any colour. Dark text sits on its own panel and needs none.
        if (const float lum =
                0.2126f * text->color.r + 0.7152f * text->color.g + 0.0722f * text->color.b;
            lum > 0.6f && text->color.a > 0) {
            const float off = std::max(1.0f, static_cast<float>(px) / 14);
            text_.draw(text->text, px, {0, 0, 0, 0.55f * text->color.a},
                       {r.x + off, r.y + off, r.w, r.h}, align);
        }
        text_.draw(text->text, px, text->color, r, align);
    }

    if (hooks_.extra) hooks_.extra(o, r, k, window_h);

    for (size_t i = 0; i < o.child_count(); ++i)
        draw_object(rt, *o.child(i), scale, window_h, squeeze);
    if (auto* flight = o.get_component<engine::CoinFlight>(); flight && flight->enabled())
        flights_.push_back(flight);

    // The keyboard focus (Tab, then Return presses it): a ring round the button and its label.
    if (button && button == focus_) ring(r, std::max(3.0f, 5 * k));
}

}  // namespace render
