/*
 * Paints the interface's shapes, panels, buttons, icons and labels on one Canvas and picks their
 * colours and fonts. Shapes end up as a plain rectangle or as convex polygons built from one
 * outline routine, and panels and buttons stack them from back to front, so the order of the calls
 * is the order of the layers. Letters and icons go through four text atlases, one per font, which
 * share that canvas. The style functions hold no state: a caller tries a style's name first and
 * falls back on the image's colour.
 */
#include "render/ui_kit.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "render/icons.hpp"

namespace render {

using engine::Color;

namespace {

constexpr Color rgb(int hex, float a = 1) {
    return {static_cast<float>((hex >> 16) & 0xFF) / 255.0f,
            static_cast<float>((hex >> 8) & 0xFF) / 255.0f, static_cast<float>(hex & 0xFF) / 255.0f,
            a};
}

Color darker(Color c, float f) {
    return {c.r * f, c.g * f, c.b * f, c.a};
}

// The weights add up to 1, so channels in 0..1 give a result in 0..1. The primary orange,
// 0xFF9F1C, comes to about 0.67 and counts as light where callers compare with 0.5.
float luminance(Color c) {
    return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b;
}

// Points round a rounded rectangle, clockwise from the top-left corner's start (y down).
std::vector<glm::vec2> rounded_outline(SDL_FRect r, float radius) {
    // Half the shorter side is the limit at which two corner arcs meet: a 100 x 40 box asked for
    // 30 gets 20. A negative radius becomes 0. Callers must rule out a negative width or height
    // first, since clamp needs its bounds in order.
    radius = std::clamp(radius, 0.0f, std::min(r.w, r.h) / 2);
    constexpr int kSteps = 6;  // per quarter circle
    constexpr float kQuarter = 1.5707963f;
    std::vector<glm::vec2> out;
    const glm::vec2 centres[4] = {{r.x + r.w - radius, r.y + radius},
                                  {r.x + r.w - radius, r.y + r.h - radius},
                                  {r.x + radius, r.y + r.h - radius},
                                  {r.x + radius, r.y + radius}};
    // Both ends of each quarter are included, so the outline has 28 points whatever the size or
    // radius. band() relies on this to pair its two outlines by index.
    for (int c = 0; c < 4; ++c)
        for (int i = 0; i <= kSteps; ++i) {
            // From straight up (-y) round through +x: the top-right corner first.
            const float a = kQuarter * (static_cast<float>(c) + static_cast<float>(i) / kSteps);
            out.push_back(centres[c] + radius * glm::vec2(std::sin(a), -std::cos(a)));
        }
    return out;
}

}  // namespace

StyleColors style_colors(UiStyle style) {
    switch (style) {
        case UiStyle::Primary:  // dark ink reads best on the bright orange
            return {rgb(0xFF9F1C), rgb(0xC46F00), rgb(0x24170A)};
        case UiStyle::Secondary:
            return {rgb(0x2B4C7E), rgb(0x1A2F50), rgb(0xFFFFFF)};
        case UiStyle::Danger:
            return {rgb(0xE63946), rgb(0x9E1F2A), rgb(0xFFFFFF)};
        case UiStyle::Locked:
            return {rgb(0x8C9099), rgb(0x5E626B), rgb(0xF4F4F6)};
        case UiStyle::Hud:
            return {rgb(0x14171F, 0.7f), rgb(0x05060A, 0.7f), rgb(0xFFFFFF)};
    }
    return {};
}

std::optional<UiStyle> button_style_named(std::string_view n) {
    if (n == "primary") return UiStyle::Primary;
    if (n == "secondary") return UiStyle::Secondary;
    if (n == "danger") return UiStyle::Danger;
    if (n == "locked") return UiStyle::Locked;
    if (n == "hud") return UiStyle::Hud;
    return std::nullopt;
}

std::optional<PanelStyle> panel_style_named(std::string_view n) {
    if (n == "light") return PanelStyle::Light;
    if (n == "dark") return PanelStyle::Dark;
    if (n == "danger") return PanelStyle::Danger;
    return std::nullopt;
}

UiStyle button_style_for(Color c, bool interactable) {
    if (!interactable) return UiStyle::Locked;
    const float hi = std::max({c.r, c.g, c.b}), lo = std::min({c.r, c.g, c.b});
    // Greys must go first: white has blue equal to the highest channel and would otherwise come
    // out as Secondary.
    if (hi - lo < 0.12f) return UiStyle::Locked;
    // Comparing floats with == works here because hi is a copy of one of the channels. The orange
    // 0xFF9F1C has green at about 0.62, so it passes this test by and ends as Primary.
    if (c.r == hi && c.g < 0.4f && c.b < 0.4f) return UiStyle::Danger;
    if (c.b == hi) return UiStyle::Secondary;
    return UiStyle::Primary;
}

PanelStyle panel_style_for(Color c) {
    // Tested before the luminance, because a strong red such as (0.9, 0.22, 0.27) has a luminance
    // of only about 0.37 and would be taken for Dark.
    if (c.r > 0.5f && c.g < 0.3f && c.b < 0.3f) return PanelStyle::Danger;
    return luminance(c) > 0.5f ? PanelStyle::Light : PanelStyle::Dark;
}

Color panel_fill(PanelStyle style, float alpha) {
    switch (style) {
        case PanelStyle::Light:
            return rgb(0xFFF8EC, alpha);
        case PanelStyle::Dark:
            return rgb(0x14171F, alpha);
        case PanelStyle::Danger:
            return rgb(0xE63946, alpha);
    }
    return {};
}

Face face_for(std::string_view text, int canvas_pixels) {
    // This is the size before window scaling, so resizing the window does not switch a label's
    // face.
    if (canvas_pixels >= 56) return Face::Display;
    bool digit = false;
    for (char c : text) {
        if (c >= '0' && c <= '9') {
            digit = true;
            continue;
        }
        // Signs that go with numbers are let through: "1:30", "+50" and "x3" get the display face,
        // while "3 km" stops at the k. Text with no digit at all, even an empty one, ends as Text
        // below.
        if (c != ' ' && c != ':' && c != '/' && c != '+' && c != '-' && c != '.' && c != ',' &&
            c != 'x')
            return Face::Text;
    }
    return digit ? Face::Display : Face::Text;
}

UiKit::UiKit(Canvas& canvas, LogFn log)
    : canvas_(canvas),
      display_(canvas, kDisplayFont, log),
      text_(canvas, kTextFont, log),
      icons_(canvas, kIconFont, log),
      brands_(canvas, kBrandFont, log) {}

void UiKit::rounded(SDL_FRect r, float radius, Color c) {
    if (r.w <= 0 || r.h <= 0 || c.a <= 0) return;
    if (radius < 0.5f) {
        canvas_.fill(r, c);
        return;
    }
    canvas_.fill_convex(rounded_outline(r, radius), c);
}

void UiKit::band(SDL_FRect r, float radius, float thickness, Color c) {
    if (r.w <= 0 || r.h <= 0 || thickness <= 0 || c.a <= 0) return;
    // The same corner steps inside and out: each pair of neighbours makes a convex quad.
    const auto inner = rounded_outline(r, radius);
    // The radius grows by the thickness so that both outlines turn about the same corner centres
    // and the band is equally wide all round: 100 x 40 with radius 20 and thickness 5 gives 110 x
    // 50 with radius 25.
    const auto outer = rounded_outline(
        {r.x - thickness, r.y - thickness, r.w + 2 * thickness, r.h + 2 * thickness},
        std::min(radius, std::min(r.w, r.h) / 2) + thickness);
    for (size_t i = 0; i < inner.size(); ++i) {
        // The wrap to index 0 closes the ring between the last point and the first.
        const size_t j = (i + 1) % inner.size();
        canvas_.fill_convex({inner[i], outer[i], outer[j], inner[j]}, c);
    }
}

void UiKit::circle(float cx, float cy, float radius, Color c) {
    rounded({cx - radius, cy - radius, 2 * radius, 2 * radius}, radius, c);
}

void UiKit::shadow(SDL_FRect r, float radius, float depth, float alpha) {
    // Three layers, each wider and fainter: the edge fades out instead of stopping.
    for (int i = 3; i >= 1; --i) {
        // With depth 18 the layers reach 9, 6 and 3 pixels past the box on each side, all moved
        // down by 9, so the widest just meets the box's top and shows 18 below it. Each has a
        // third of the alpha; they add up where they overlap.
        const float grow = depth * static_cast<float>(i) / 3;
        rounded({r.x - grow / 2, r.y - grow / 2 + depth / 2, r.w + grow, r.h + grow},
                radius + grow / 2, {0.05f, 0.04f, 0.08f, alpha / 3});
    }
}

float UiKit::radius_of(SDL_FRect r, float k) {
    // About 3 % of a 1080-pixel screen's shorter side, less for a small box.
    return std::min(0.3f * std::min(r.w, r.h), 30 * k);
}

void UiKit::panel(SDL_FRect r, float k, Color fill) {
    const float radius = radius_of(r, k);
    const float line = std::max(1.0f, 3 * k);
    shadow(r, radius, std::max(3.0f, 18 * k), 0.35f * fill.a);
    // The outline a shade off the fill: darker round a light panel, lighter round a dark one.
    const Color outline =
        luminance(fill) > 0.5f
            ? Color{fill.r * 0.85f, fill.g * 0.8f, fill.b * 0.7f, fill.a}
            : Color{0.25f + fill.r * 0.8f, 0.27f + fill.g * 0.8f, 0.32f + fill.b * 0.8f, fill.a};
    rounded(r, radius, outline);
    // The outline is what this smaller fill leaves uncovered, and a translucent fill lets its
    // shade through. If the box is too small for two lines, rounded() draws nothing here and the
    // outline colour remains.
    rounded({r.x + line, r.y + line, r.w - 2 * line, r.h - 2 * line}, radius - line, fill);
}

StyleColors own_colors(Color face) {
    return {face, {face.r * 0.7f, face.g * 0.7f, face.b * 0.7f, face.a}, ink_on_face(face)};
}

Color ink_on_face(Color face) {
    return luminance(face) > 0.5f ? rgb(0x24170A) : rgb(0xFFFFFF);
}

void UiKit::button(SDL_FRect r, float k, const StyleColors& colors, float alpha, bool pressed) {
    const float radius = radius_of(r, k);
    const float lip = std::clamp(8 * k, 2.0f, r.h / 5);
    // Multiplies the colour's own alpha instead of replacing it: the Hud face at 0.7 with alpha
    // 0.5 is drawn at 0.35.
    auto with = [alpha](Color c) { return Color{c.r, c.g, c.b, c.a * alpha}; };
    if (!pressed) {
        shadow({r.x, r.y + lip, r.w, r.h - lip}, radius, std::max(2.0f, 8 * k), 0.3f * alpha);
        // The lip fills the whole box and the shorter face covers all but its bottom strip. A
        // pressed button keeps the face's size but moves it down by the lip, so its bottom edge
        // stays put.
        rounded(r, radius, with(colors.lip));
        rounded({r.x, r.y, r.w, r.h - lip}, radius, with(colors.face));
    } else {
        // Pressed: the face sits down on its lip.
        rounded({r.x, r.y + lip, r.w, r.h - lip}, radius, with(darker(colors.face, 0.92f)));
    }
}

bool UiKit::icon(std::string_view name, SDL_FRect box, Color c, float fill) {
    auto g = icon_glyph(name);
    if (!g) return false;
    const float side = std::min(box.w, box.h) * fill;
    if (g->font == IconFont::Drawn) {
        // The coin has fixed colours and ignores c; any other drawn icon is a disc in c over a
        // faint shadow.
        if (name == "coin") {
            coin({box.x + (box.w - side) / 2, box.y + (box.h - side) / 2, side, side});
        } else {
            circle(box.x + box.w / 2, box.y + box.h / 2 + side * 0.04f, side / 2,
                   {0, 0, 0, 0.25f * c.a});
            circle(box.x + box.w / 2, box.y + box.h / 2, side / 2, c);
        }
        return true;
    }
    TextAtlas& atlas = g->font == IconFont::Brands ? brands_ : icons_;
    // An icon font's glyph fills about its em; the line box is taller, so it is drawn at
    // the side and centred in the box.
    const int px = std::max(kSmallestText, static_cast<int>(std::lround(side)));
    atlas.draw(utf8(g->code), px, c, box, TextAlign::Center);
    return true;
}

void UiKit::coin(SDL_FRect box) {
    const float side = std::min(box.w, box.h);
    const float cx = box.x + box.w / 2, cy = box.y + box.h / 2, r = side / 2;
    // Layers go from back to front, sized from the radius: a 100-pixel coin has its edge 4 pixels
    // lower and a face of radius 39.
    circle(cx, cy + r * 0.08f, r, rgb(0xB86E00));  // the coin's edge, seen below it
    circle(cx, cy, r, rgb(0xF2A81D));
    // The face and its shine stay a deeper gold than the counters' digits beside the coin.
    circle(cx, cy, r * 0.78f, rgb(0xFFC42D));
    circle(cx - r * 0.22f, cy - r * 0.25f, r * 0.28f, rgb(0xFFCC78, 0.8f));  // the shine
    auto g = icon_glyph("star");
    // The star may be smaller than kSmallestText, but below 4 pixels it is left out: a coin of
    // side 5 rounds to 3 and has none.
    const int px = static_cast<int>(std::lround(side * 0.62f));
    if (g && px >= 4)
        icons_.draw(utf8(g->code), px, rgb(0xD98A0B), {cx - r, cy - r, 2 * r, 2 * r},
                    TextAlign::Center);
}

int UiKit::label_size(std::string_view text, Face face, int pixels, SDL_FRect box) {
    const int fitted = atlas(face).fitting_size(text, std::max(pixels, kSmallestText), box);
    // A floor, not a promise to fit: text too long for its box even at this size is still given
    // kSmallestText.
    return std::max(fitted, kSmallestText);
}

float UiKit::label_width(std::string_view text, Face face, int pixels, float wrap) {
    // Measures at the size given, without fitting. For the width a label takes on screen, pass the
    // result of label_size(), as the painter does.
    return atlas(face).measure(text, pixels, wrap).x;
}

void UiKit::label(std::string_view text, Face face, int pixels, Color c, SDL_FRect box,
                  TextAlign align) {
    atlas(face).draw(text, label_size(text, face, pixels, box), c, box, align);
}

}  // namespace render
