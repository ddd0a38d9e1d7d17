/*
 * Draws on a row-major pixel array with its origin at the top left, then encodes it as PNG. Shapes
 * paint over what is there without blending, and parts outside the canvas are dropped, so callers
 * may draw across an edge. Order matters: speckle alters the pixels present when it runs, and
 * anything drawn later stays flat.
 */
#include "image.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include <stb_image_write.h>

#include "font.hpp"

namespace artgen {

Rgb8 hex(const char* code) {
    if (*code == '#') ++code;
    // Each cast keeps the low byte: #2A2622 gives 42, 38 and 34.
    unsigned long v = std::strtoul(code, nullptr, 16);
    return {std::uint8_t(v >> 16), std::uint8_t(v >> 8), std::uint8_t(v), 255};
}

// Keep t within 0..1, as the rounded result is not clamped; halfway from 0 to 255 gives 128.
Rgb8 mix(Rgb8 a, Rgb8 b, float t) {
    auto l = [t](std::uint8_t x, std::uint8_t y) {
        return std::uint8_t(std::lround(x + (float(y) - float(x)) * t));
    };
    return {l(a.r, b.r), l(a.g, b.g), l(a.b, b.b), l(a.a, b.a)};
}

Image::Image(int width, int height, Rgb8 fill) : w_(width), h_(height), px_(width * height, fill) {}

void Image::set(int x, int y, Rgb8 c) {
    if (x >= 0 && y >= 0 && x < w_ && y < h_) px_[y * w_ + x] = c;
}

// Coordinates outside the image read the nearest edge pixel, and the image must not be empty.
Rgb8 Image::get(int x, int y) const {
    return px_[std::clamp(y, 0, h_ - 1) * w_ + std::clamp(x, 0, w_ - 1)];
}

void Image::rect(int x, int y, int w, int h, Rgb8 c) {
    for (int j = std::max(0, y); j < std::min(h_, y + h); ++j)
        for (int i = std::max(0, x); i < std::min(w_, x + w); ++i) px_[j * w_ + i] = c;
}

void Image::disc(float cx, float cy, float r, Rgb8 c) {
    // The bounds are one pixel wider because int() truncates towards zero; the test on pixel
    // centres decides.
    for (int j = int(cy - r) - 1; j <= int(cy + r) + 1; ++j)
        for (int i = int(cx - r) - 1; i <= int(cx + r) + 1; ++i) {
            float dx = i + 0.5f - cx, dy = j + 0.5f - cy;
            if (dx * dx + dy * dy <= r * r) set(i, j, c);
        }
}

void Image::speckle(float amount, std::uint32_t seed) {
    std::uint32_t s = seed * 2654435761u + 1;
    for (auto& p : px_) {
        s = s * 1664525u + 1013904223u;  // a fixed LCG: the same bytes on every run
        // Skips the generator's low bits, which repeat soonest. One t serves all three channels,
        // so brightness shifts more than hue; with amount 0.1, a 200 lands in 180..220.
        float t = (float((s >> 8) & 0xffff) / 65535.0f * 2 - 1) * amount;
        auto f = [t](std::uint8_t v) {
            return std::uint8_t(std::clamp(std::lround(v * (1 + t)), 0L, 255L));
        };
        p = {f(p.r), f(p.g), f(p.b), p.a};
    }
}

void Image::text(const std::string& s, int x, int y, int scale, Rgb8 c) {
    for (char ch : s) {
        const auto& rows = glyph(ch);
        for (int row = 0; row < kGlyphRows; ++row)
            for (int col = 0; col < kGlyphCols; ++col)
                if (rows[row] & (1 << (kGlyphCols - 1 - col)))
                    rect(x + col * scale, y + row * scale, scale, scale, c);
        x += (kGlyphCols + 1) * scale;
    }
}

int Image::text_width(const std::string& s, int scale) {
    // Leaves out the gap after the last glyph: three characters at scale 2 take 3 * 6 * 2 - 2 = 34
    // pixels.
    return s.empty() ? 0 : int(s.size()) * (kGlyphCols + 1) * scale - scale;
}

std::vector<std::uint8_t> Image::png() const {
    std::vector<std::uint8_t> out;
    // The encoder may deliver its output in pieces, so the sink appends.
    auto sink = [](void* ctx, void* data, int size) {
        auto* v = static_cast<std::vector<std::uint8_t>*>(ctx);
        auto* b = static_cast<std::uint8_t*>(data);
        v->insert(v->end(), b, b + size);
    };
    stbi_write_png_to_func(sink, &out, w_, h_, 4, px_.data(), w_ * 4);
    return out;
}

}  // namespace artgen
