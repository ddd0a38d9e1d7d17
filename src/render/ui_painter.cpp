#include "render/ui_painter.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/coin_flight.hpp"
#include "engine/ui.hpp"
#include "engine/ui_look.hpp"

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
void UiPainter::ring(SDL_FRect r, float t, float radius) {
    kit_.band(r, radius, t, {1, 1, 1, 1});
    kit_.band({r.x - t, r.y - t, r.w + 2 * t, r.h + 2 * t}, radius + t, t, {0.05f, 0.05f, 0.1f, 1});
}

// A sprite's letter icon (the parking fill's P), centred on its image.
void UiPainter::draw_sprite_icon(const engine::Image& image, SDL_FRect r, Color c) {
    if (!image.sprite || image.sprite->icon.empty()) return;
    const int px = static_cast<int>(std::min(r.w, r.h) * 0.6f);
    kit_.label(image.sprite->icon, Face::Display, px, ink_on(c), r, TextAlign::Center);
}

// An icon drawn as a picture keeps the colour its image asks for, unless that is the plain
// white of an untinted image: then the kit's dark ink.
Color UiPainter::picture_color(Color c) {
    if (c.r > 0.9f && c.g > 0.9f && c.b > 0.9f) return {1, 1, 1, c.a};
    return c;
}

void UiPainter::draw_label(const engine::Text& text, SDL_FRect r, float k) {
    const int nominal = static_cast<int>(std::lround(static_cast<float>(text.font_size) * k));
    const Face face = face_for(text.text, text.font_size);
    const int px = kit_.label_size(text.text, face, nominal, r);
    const TextAlign align = text_align_from(text.alignment);
    Color color = ink_ ? Color{ink_->r, ink_->g, ink_->b, ink_->a * text.color.a} : text.color;
    // Light text stands over the 3D city (the countdown over a zone's light column, a
    // stage's title over the sky): a dark outline and a drop below it keep it readable on any
    // colour. Dark text sits on its own panel and needs none.
    if (const float lum = 0.2126f * color.r + 0.7152f * color.g + 0.0722f * color.b;
        lum > 0.6f && color.a > 0) {
        const float o = std::max(1.0f, static_cast<float>(px) / 18);
        const Color edge{0.05f, 0.05f, 0.08f, 0.8f * color.a};
        for (auto [dx, dy] : {std::pair{-o, 0.0f}, std::pair{o, 0.0f}, std::pair{0.0f, -o},
                              std::pair{0.0f, o}, std::pair{o, 2 * o}})
            kit_.atlas(face).draw(text.text, px, edge, {r.x + dx, r.y + dy, r.w, r.h}, align);
    }
    kit_.atlas(face).draw(text.text, px, color, r, align);
}

const engine::Text* UiPainter::draw_icon_and_label(engine::Runtime&, engine::Object& o,
                                                   const engine::UiLook& look, SDL_FRect r,
                                                   float k) {
    engine::Text* text = engine::look_label(o);
    const Color ink = ink_ ? *ink_ : text ? text->color : Color{1, 1, 1, 1};
    if (look.icon_place == "only" || !text || text->text.empty()) {
        kit_.icon(look.icon, r, ink, 0.62f);
        if (text) done_text_ = text;
        return text;
    }
    const int nominal = static_cast<int>(std::lround(static_cast<float>(text->font_size) * k));
    const Face face = face_for(text->text, text->font_size);
    const Color color = ink_ ? Color{ink.r, ink.g, ink.b, text->color.a} : text->color;
    if (look.icon_place == "above") {
        const SDL_FRect top{r.x, r.y + r.h * 0.08f, r.w, r.h * 0.5f};
        const SDL_FRect bottom{r.x, r.y + r.h * 0.58f, r.w, r.h * 0.36f};
        kit_.icon(look.icon, top, ink, 0.9f);
        kit_.label(text->text, face, nominal, color, bottom, TextAlign::Center);
        done_text_ = text;
        return text;
    }
    // Beside: the icon and the label centred together, the label fitted to what is left.
    const float side = std::min(r.h * 0.6f, r.w * 0.3f);
    const float gap = side * 0.3f;
    const SDL_FRect room{r.x + side + gap, r.y, std::max(1.0f, r.w - side - 2 * gap), r.h};
    const int px = kit_.label_size(text->text, face, nominal, room);
    const float w = std::min(room.w, kit_.label_width(text->text, face, px, room.w));
    const float x0 = r.x + (r.w - (side + gap + w)) / 2;
    kit_.icon(look.icon, {x0, r.y + (r.h - side) / 2, side, side}, ink, 1);
    kit_.atlas(face).draw(text->text, px, color, {x0 + side + gap, r.y, w + 2, r.h},
                          TextAlign::Left);
    done_text_ = text;
    return text;
}

// The cards of a ladder (the daily rewards): the one that can be pressed is today's, those
// before it were claimed, those after it come later.
UiPainter::Rung UiPainter::rung_of(const engine::Object& o, const engine::Button& button) {
    if (button.interactable) return Rung::Today;
    const engine::Object* parent = o.parent();
    if (!parent) return Rung::Later;
    // Before today's card (when there is one): claimed.
    bool met_self = false;
    for (size_t i = 0; i < parent->child_count(); ++i) {
        const engine::Object* sibling = parent->child(i);
        if (sibling == &o) met_self = true;
        if (auto* b = sibling->get_component<engine::Button>(); b && b->interactable)
            return met_self ? Rung::Claimed : Rung::Later;
    }
    return Rung::Later;
}

StyleColors UiPainter::rung_colors(Rung rung) {
    switch (rung) {
        case Rung::Today:
            return style_colors(UiStyle::Primary);
        case Rung::Claimed:  // a paler card, done with
            return {{0.86f, 0.93f, 0.85f, 1}, {0.6f, 0.72f, 0.6f, 1}, {0.3f, 0.38f, 0.3f, 1}};
        case Rung::Later:
            return {{1, 0.973f, 0.925f, 1}, {0.82f, 0.75f, 0.62f, 1}, {0.14f, 0.12f, 0.1f, 1}};
    }
    return {};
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
    done_text_ = nullptr;
    ink_.reset();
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
            kit_.coin({p.x - side / 2, window_.y - p.y - side / 2, side, side});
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
    const auto* look = o.get_component<engine::UiLook>();
    if (look && !look->enabled()) look = nullptr;
    // The ink of the labels inside a button's face: the style's, whatever the label's own.
    const std::optional<Color> outer_ink = ink_;

    if (auto* image = o.get_component<engine::Image>(); image && image->enabled()) {
        Color c = image->sprite ? times(image->color, image->sprite->color) : image->color;
        if (hooks_.image_color) hooks_.image_color(o, c);
        const bool backdrop = !image->filled && squeeze.k == 1 && same(*screen_rect, safe_);
        const bool picture = look && !look->icon.empty() && look->icon_place == "picture";
        if (backdrop) {
            // A backdrop of the whole safe area covers the window; the banners come over it.
            fill({0, 0, window_.x, window_.y}, c);
        } else if (image->filled) {
            SDL_FRect part = r;
            part.w = r.w * std::clamp(image->fill_amount, 0.0f, 1.0f);
            fill(part, dim ? dimmed(c) : c);
            draw_sprite_icon(*image, r, c);
        } else if (picture) {
            // The picture in place of a block: a button's in its image's colour over a dark
            // edge (the rating stars, lit or not), any other's as its icon's own colours.
            // A medal keeps its metal's colour wherever it sits, even on a button's face, over
            // a dark edge that parts gold from an orange tile.
            if (button || look->style == "tinted") {
                kit_.icon(look->icon, {r.x, r.y + r.h * 0.04f, r.w, r.h},
                          {0.1f, 0.08f, 0.05f, 0.5f});
                kit_.icon(look->icon, r, {c.r, c.g, c.b, std::max(c.a, 0.55f)});
            } else {
                // The picture replaces the block and its caption (the shop's "Lock" square).
                kit_.icon(look->icon, r, outer_ink ? *outer_ink : picture_color(c), 1);
                if (engine::Text* caption = engine::look_label(o)) done_text_ = caption;
            }
        } else if (button) {
            // A look's style (named, or from the image's colour), else the image's own colour.
            StyleColors colors = own_colors(dim ? dimmed(c) : c);
            float alpha = 1;
            std::optional<Rung> rung;
            if (look && look->style == "ladder") {
                rung = rung_of(o, *button);
                colors = rung_colors(*rung);
                ink_ = colors.ink;
            } else if (look) {
                const auto named = button_style_named(look->style);
                colors = style_colors(named ? *named : button_style_for(c, button->interactable));
                alpha = c.a;
                ink_ = colors.ink;
            }
            kit_.button(r, k, colors, alpha, button == pressed_);
            if (rung == Rung::Claimed) {
                // A green tick in a badge on the card's top-right corner.
                const float side = std::min(r.w, r.h) * 0.34f;
                const SDL_FRect badge{r.x + r.w - side * 0.8f, r.y - side * 0.2f, side, side};
                kit_.circle(badge.x + side / 2, badge.y + side / 2, side / 2,
                            {0.24f, 0.86f, 0.52f, 1});
                kit_.icon("check", badge, {1, 1, 1, 1}, 0.8f);
            }
        } else if (image->sprite && !image->sprite->icon.empty()) {
            fill(r, c);  // a letter on a block: the stand-in check names these
            draw_sprite_icon(*image, r, c);
        } else if (c.a > 0.02f) {
            const auto named = look ? panel_style_named(look->style) : std::nullopt;
            kit_.panel(r, k, named ? panel_fill(*named, c.a) : c);
        }
    }

    if (auto* slider = o.get_component<engine::Slider>(); slider && slider->enabled()) {
        float span = slider->max_value - slider->min_value;
        float t =
            span != 0 ? std::clamp((slider->value - slider->min_value) / span, 0.0f, 1.0f) : 0.0f;
        bool off = !slider->interactable;
        const float th = std::max(4.0f, r.h * 0.3f);
        const SDL_FRect track{r.x, r.y + (r.h - th) / 2, r.w, th};
        const Color rest{0.15f, 0.15f, 0.15f, 0.9f}, done{0.3f, 0.75f, 1, 1}, knob{1, 1, 1, 1};
        kit_.rounded(track, th / 2, off ? dimmed(rest) : rest);
        kit_.rounded({track.x, track.y, std::max(th, track.w * t), track.h}, th / 2,
                     off ? dimmed(done) : done);
        const float radius = r.h / 2;
        kit_.circle(r.x + r.w * t, r.y + r.h / 2 + radius * 0.15f, radius, {0, 0, 0, 0.3f});
        kit_.circle(r.x + r.w * t, r.y + r.h / 2, radius, off ? dimmed(knob) : knob);
    }

    // The icon of a worded button or label: beside its label, above it, or in place of a
    // label that is a single letter or sign.
    const engine::Text* paired = nullptr;
    if (look && !look->icon.empty() && look->icon_place != "picture")
        paired = draw_icon_and_label(rt, o, *look, r, k);

    if (auto* text = o.get_component<engine::Text>();
        text && text->enabled() && text != paired && text != done_text_)
        draw_label(*text, r, k);

    if (hooks_.extra) hooks_.extra(o, r, k, window_h);
    if (hooks_.extra) hooks_.extra(o, r, k, window_h);

    for (size_t i = 0; i < o.child_count(); ++i)
        draw_object(rt, *o.child(i), scale, window_h, squeeze);
    ink_ = outer_ink;
    if (auto* flight = o.get_component<engine::CoinFlight>(); flight && flight->enabled())
        flights_.push_back(flight);

    // The keyboard focus (Tab, then Return presses it): a ring round the button and its label.
    if (button && button == focus_) ring(r, std::max(3.0f, 5 * k), UiKit::radius_of(r, k));
}

}  // namespace render
