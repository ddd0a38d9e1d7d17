/*
 * Turns UTF-8 labels into textured quads, laying them out and rasterising their glyphs on demand.
 * Drawing, measuring and fitting share one path: the bytes are decoded to code points, lines()
 * breaks them by summing advances, and each advance comes from the glyph cache, which renders and
 * uploads a glyph on its first use. So even measuring or fitting can touch GL, fill a page, or
 * flush the canvas through reset(). Cached glyphs hold page indices, so pages and glyphs are
 * dropped together, while open fonts and remembered fitting sizes outlive a reset.
 */
#include "render/text_atlas.hpp"

#include <algorithm>

namespace render {

namespace {
constexpr int kPageSide = 1024;  // pixels
constexpr int kMostPages = 8;
constexpr int kPad = 1;  // empty pixels round each glyph, so linear filtering stays inside
}  // namespace

TextAlign text_align_from(std::string_view name) {
    if (name == "left") return TextAlign::Left;
    if (name == "right") return TextAlign::Right;
    return TextAlign::Center;
}

std::u32string decode_utf8(std::string_view s) {
    std::u32string out;
    size_t i = 0;
    while (i < s.size()) {
        const auto b = static_cast<unsigned char>(s[i]);
        // The lead byte tells how many continuation bytes follow; 9 marks a byte that cannot start
        // a sequence, such as a stray continuation byte.
        const size_t more = b < 0x80         ? 0
                            : (b >> 5) == 6  ? 1
                            : (b >> 4) == 14 ? 2
                            : (b >> 3) == 30 ? 3
                                             : 9;
        char32_t c = more == 0 ? b : more == 1 ? (b & 0x1F) : more == 2 ? (b & 0x0F) : (b & 0x07);
        // A sequence cut off by the end of the text fails here, before any byte past the end is
        // read.
        bool ok = more != 9 && i + more < s.size();
        for (size_t k = 1; ok && k <= more; ++k) {
            const auto cb = static_cast<unsigned char>(s[i + k]);
            ok = (cb >> 6) == 2;
            // Each continuation byte adds six bits: C3 A9 starts as 3 and becomes (3 << 6) | 0x29
            // = 0xE9.
            c = (c << 6) | (cb & 0x3F);
        }
        if (!ok) {
            out.push_back(0xFFFD);
            // Only the lead byte is skipped, so decoding picks up again at the very next byte and
            // a valid character after a broken one is kept.
            ++i;
            continue;
        }
        out.push_back(c);
        i += more + 1;
    }
    return out;
}

TextAtlas::TextAtlas(Canvas& canvas, std::string font_file, LogFn log)
    : canvas_(canvas), font_file_(std::move(font_file)), log_(std::move(log)) {}

TextAtlas::~TextAtlas() {
    for (Page& p : pages_) glDeleteTextures(1, &p.texture);
    for (auto& [size, f] : fonts_) TTF_CloseFont(f);
}

TTF_Font* TextAtlas::font(int pixels) {
    if (font_missing_) return nullptr;
    if (auto it = fonts_.find(pixels); it != fonts_.end()) return it->second;
    TTF_Font* f = TTF_OpenFont(font_file_.c_str(), pixels);
    if (!f) {
        // One failure stops attempts at every size, which keeps the log to a single line although
        // text is asked for again and again.
        font_missing_ = true;
        if (log_)
            log_("Window: no text, the font " + font_file_ + " did not open: " + TTF_GetError());
        return nullptr;
    }
    fonts_[pixels] = f;
    return f;
}

void TextAtlas::reset() {
    canvas_.flush();  // quads already gathered still name the old pages
    for (Page& p : pages_) glDeleteTextures(1, &p.texture);
    pages_.clear();
    glyphs_.clear();
}

// Reserves a padded cell and writes only the page and position into `g`; the caller sets w and h.
// A 10 x 20 glyph takes 12 x 22: the first on a page lands at (1, 1), the next of that height at
// (13, 1). False means that the glyph is too big for even an empty page.
bool TextAtlas::place(int w, int h, Glyph& g) {
    w += 2 * kPad;
    h += 2 * kPad;
    if (w > kPageSide || h > kPageSide) return false;
    for (size_t i = 0; i < pages_.size(); ++i) {
        Page& p = pages_[i];
        // A new page has a shelf of height 0, so its first glyph always opens one. Opening a shelf
        // gives up whatever width was left on the one above.
        if (p.shelf_x + w > kPageSide || h > p.shelf_h) {
            // A new shelf under the current one (a shelf is as tall as its first glyph).
            if (p.shelf_y + p.shelf_h + h > kPageSide) continue;
            p.shelf_y += p.shelf_h;
            p.shelf_h = h;
            p.shelf_x = 0;
        }
        g.page = static_cast<int>(i);
        g.x = p.shelf_x + kPad;
        g.y = p.shelf_y + kPad;
        p.shelf_x += w;
        return true;
    }
    if (static_cast<int>(pages_.size()) >= kMostPages) reset();
    Page p;
    // Uploads cover just the glyph's own rectangle, so the padding keeps these transparent zeros.
    std::vector<uint8_t> clear(static_cast<size_t>(kPageSide) * kPageSide * 4, 0);
    p.texture = Canvas::make_texture(clear.data(), kPageSide, kPageSide, true);
    pages_.push_back(p);
    // The padding comes off because the call adds it again. The retry ends at the new page at the
    // latest, as the size check above ensures that an empty page has room.
    return place(w - 2 * kPad, h - 2 * kPad, g);
}

// The reference lasts until the next reset(), which a later call for another glyph may trigger.
// `f` must be the font opened at `pixels`, since the cache key holds only the size and the
// character.
const TextAtlas::Glyph& TextAtlas::glyph(TTF_Font* f, int pixels, char32_t c) {
    auto key = std::make_pair(pixels, c);
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;
    Glyph g;
    int minx = 0, maxx = 0, miny = 0, maxy = 0, adv = 0;
    if (TTF_GlyphMetrics32(f, static_cast<Uint32>(c), &minx, &maxx, &miny, &maxy, &adv) == 0)
        g.advance = adv;
    // Spaces and control characters get no picture, only their advance.
    SDL_Surface* s = c > U' ' ? TTF_RenderGlyph32_Blended(f, static_cast<Uint32>(c),
                                                          SDL_Color{255, 255, 255, 255})
                              : nullptr;
    if (s) {
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(s);
        if (rgba && place(rgba->w, rgba->h, g)) {
            g.w = rgba->w;
            g.h = rgba->h;
            glBindTexture(GL_TEXTURE_2D, pages_[static_cast<size_t>(g.page)].texture);
            glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
            // GL counts the row length in pixels and SDL's pitch is in bytes, four to a pixel;
            // rows may be padded beyond the glyph's width.
            glPixelStorei(GL_UNPACK_ROW_LENGTH, rgba->pitch / 4);
            glTexSubImage2D(GL_TEXTURE_2D, 0, g.x, g.y, g.w, g.h, GL_RGBA, GL_UNSIGNED_BYTE,
                            rgba->pixels);
            glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
        }
        if (rgba) SDL_FreeSurface(rgba);
    }
    // Stored only now because place() may have emptied the cache. A glyph without a picture is
    // stored too, with page -1, so it isn't tried again.
    return glyphs_.emplace(key, g).first->second;
}

float TextAtlas::advance(TTF_Font* f, int pixels, char32_t c) {
    if (c == U'\n') return 0;
    return static_cast<float>(glyph(f, pixels, c).advance);
}

// Returns index ranges into `text`, leaving out the newline or space at a break. With wrap 50 and
// every character 10 wide, "aaa bbb" overflows at the second b and gives {0, 3} and {4, 7}, both
// 30 wide.
std::vector<TextAtlas::Line> TextAtlas::lines(TTF_Font* f, int pixels, const std::u32string& text,
                                              float wrap) {
    std::vector<Line> out;
    size_t begin = 0;
    // The `<=` gives an empty text one empty line, and a trailing newline an empty line after it.
    while (begin <= text.size()) {
        // One paragraph, up to a newline, broken at the last space that fits.
        size_t end = text.find(U'\n', begin);
        if (end == std::u32string::npos) end = text.size();
        size_t line_begin = begin;
        float width = 0;
        size_t last_space = std::u32string::npos;
        float width_at_space = 0;
        for (size_t i = begin; i < end; ++i) {
            const float a = advance(f, pixels, text[i]);
            if (text[i] == U' ') {
                last_space = i;
                width_at_space = width;
            }
            // A line always takes at least one character, however narrow the wrap, so the loop
            // keeps moving forward.
            if (wrap > 0 && width + a > wrap && i > line_begin) {
                if (last_space != std::u32string::npos && last_space > line_begin) {
                    out.push_back({line_begin, last_space, width_at_space});
                    line_begin = last_space + 1;
                    // Goes back to just after the space, once ++i has run, so the characters
                    // carried over are measured again on the new line.
                    i = line_begin - 1;
                    width = 0;
                } else {
                    // With no usable space the word is split before this character, which opens
                    // the next line with its own advance as the width.
                    out.push_back({line_begin, i, width});
                    line_begin = i;
                    width = a;
                }
                last_space = std::u32string::npos;
                continue;
            }
            width += a;
        }
        out.push_back({line_begin, end, width});
        begin = end + 1;
    }
    return out;
}

glm::vec2 TextAtlas::measure(std::string_view text, int pixels, float wrap) {
    pixels = std::clamp(pixels, 4, 512);
    TTF_Font* f = font(pixels);
    if (!f || text.empty()) return {0, 0};
    const std::u32string u = decode_utf8(text);
    float w = 0;
    const auto ls = lines(f, pixels, u, wrap);
    for (const Line& l : ls) w = std::max(w, l.width);
    return {w, static_cast<float>(ls.size()) * static_cast<float>(TTF_FontLineSkip(f))};
}

int TextAtlas::fitting_size(std::string_view text, int pixels, SDL_FRect box) {
    const int wrap = static_cast<int>(std::max(box.w, 0.0f));
    const int height = static_cast<int>(std::max(box.h, 0.0f));
    // The box enters the key in whole pixels, as the tests below use it, so fractional changes
    // within a pixel reuse the answer.
    auto key = std::make_tuple(std::string(text), pixels, wrap, height);
    if (auto it = fitted_.find(key); it != fitted_.end()) return it->second;
    if (fitted_.size() > 1024) fitted_.clear();  // changing labels (a countdown) come and go
    const std::u32string u = decode_utf8(text);
    int size = std::clamp(pixels, 4, 512);
    while (size > kSmallest) {
        TTF_Font* f = font(size);
        if (!f) break;
        bool fits = true;
        // No word wider than the box...
        float word = 0;
        for (char32_t c : u) {
            // Sums the advances since the last space or newline. lines() would split a long word
            // rather than overflow, so its result alone can't show that a word is too wide.
            word = c == U' ' || c == U'\n' ? 0 : word + advance(f, size, c);
            if (word > static_cast<float>(wrap)) fits = false;
        }
        // ...and no more lines than its height holds.
        const auto ls = lines(f, size, u, static_cast<float>(wrap));
        if (static_cast<int>(ls.size()) * TTF_FontLineSkip(f) > height) fits = false;
        if (fits) break;
        // Shrinks by a tenth, rounding down: 40, 36, 32, 28, 25 and so on to kSmallest, which is
        // accepted without a test.
        size = std::max(kSmallest, size * 9 / 10);
    }
    fitted_.emplace(std::move(key), size);
    return size;
}

void TextAtlas::draw(std::string_view text, int pixels, engine::Color color, SDL_FRect box,
                     TextAlign align) {
    if (text.empty() || color.a <= 0 || pixels <= 0) return;
    pixels = std::clamp(pixels, 4, 512);
    TTF_Font* f = font(pixels);
    if (!f) return;
    const std::u32string u = decode_utf8(text);
    const auto ls = lines(f, pixels, u, std::max(box.w, 0.0f));
    const float skip = static_cast<float>(TTF_FontLineSkip(f));
    const float height = static_cast<float>(TTF_FontHeight(f));
    // The last line counts its font height, not a full skip: three lines with skip 20 and height
    // 18 make 58, so a box 100 tall at y 10 starts them at 31. A block taller than the box sticks
    // out equally above and below.
    const float total = skip * static_cast<float>(ls.size() - 1) + height;
    float y = std::round(box.y + (box.h - total) / 2);
    for (const Line& l : ls) {
        float x = box.x;
        if (align == TextAlign::Center) x = box.x + (box.w - l.width) / 2;
        if (align == TextAlign::Right) x = box.x + box.w - l.width;
        // Whole-pixel starts keep glyph texels lined up with screen pixels.
        x = std::round(x);
        for (size_t i = l.begin; i < l.end; ++i) {
            // Drawing may start a new page set (reset): copy what is needed first.
            const Glyph g = glyph(f, pixels, u[i]);
            if (g.page >= 0 && g.w > 0) {
                const float inv = 1.0f / kPageSide;
                canvas_.image_part(pages_[static_cast<size_t>(g.page)].texture,
                                   {x, y, static_cast<float>(g.w), static_cast<float>(g.h)},
                                   {static_cast<float>(g.x) * inv, static_cast<float>(g.y) * inv,
                                    static_cast<float>(g.w) * inv, static_cast<float>(g.h) * inv},
                                   color);
            }
            x += static_cast<float>(g.advance);
        }
        y += skip;
    }
}

}  // namespace render
