/*
 * Draws text through a cache of textures, so rasterizing happens only when a label is new or has
 * changed. draw packs all that affects the pixels into a key, label finds or renders the texture
 * for it, and font opens each size on first use. end_frame belongs after the draws of a frame,
 * because it drops the textures that no draw marked since its last call. fitting_size only
 * measures, with the same fonts but a cache of its own.
 */
#include "app/desktop/text_renderer.hpp"

#include <algorithm>
#include <cmath>

namespace app {

uint8_t to_byte(float channel) {
    // Clamping first keeps the cast in range; 0.5 becomes 127.5 and rounds to 128.
    return static_cast<uint8_t>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255.0f));
}

TextAlign text_align_from(std::string_view name) {
    if (name == "left") return TextAlign::Left;
    if (name == "right") return TextAlign::Right;
    return TextAlign::Center;
}

TextRenderer::TextRenderer(SDL_Renderer* renderer, std::string font_file, LogFn log)
    : renderer_(renderer), font_file_(std::move(font_file)), log_(std::move(log)) {}

// Textures and fonts are owned here, so this must run before the caller destroys the renderer or
// shuts SDL_ttf down.
TextRenderer::~TextRenderer() {
    for (auto& [key, l] : labels_) SDL_DestroyTexture(l.texture);
    for (auto& [size, f] : fonts_) TTF_CloseFont(f);
}

TTF_Font* TextRenderer::font(int pixels) {
    // One failed open stops every later lookup, so the message is logged once and not at each
    // draw.
    if (font_missing_) return nullptr;
    pixels = std::clamp(pixels, 4, 512);
    if (auto it = fonts_.find(pixels); it != fonts_.end()) return it->second;
    TTF_Font* f = TTF_OpenFont(font_file_.c_str(), pixels);
    if (!f) {
        font_missing_ = true;
        if (log_)
            log_("Window: no text, the font " + font_file_ + " did not open: " + TTF_GetError());
        return nullptr;
    }
    fonts_[pixels] = f;
    return f;
}

TextRenderer::Label* TextRenderer::label(const Key& key, std::string_view text, int pixels,
                                         engine::Color color, int wrap, TextAlign align) {
    if (auto it = labels_.find(key); it != labels_.end()) return &it->second;
    TTF_Font* f = font(pixels);
    if (!f) return nullptr;
    // The alignment is state of the font, which labels of the same size share, so it is set before
    // each rendering.
    TTF_SetFontWrappedAlign(f, align == TextAlign::Left    ? TTF_WRAPPED_ALIGN_LEFT
                               : align == TextAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                           : TTF_WRAPPED_ALIGN_CENTER);
    SDL_Color c{to_byte(color.r), to_byte(color.g), to_byte(color.b), to_byte(color.a)};
    std::string s(text);
    // A wrap of 0 breaks only at newlines.
    SDL_Surface* surface = TTF_RenderUTF8_Blended_Wrapped(f, s.c_str(), c, std::max(wrap, 0));
    if (!surface) return nullptr;  // empty text or a glyph failure: nothing to draw
    Label l;
    l.texture = SDL_CreateTextureFromSurface(renderer_, surface);
    l.w = surface->w;
    l.h = surface->h;
    SDL_FreeSurface(surface);
    if (!l.texture) return nullptr;
    // Map nodes do not move, so the pointer stays good until end_frame erases the entry. Failures
    // are not stored and are tried again at the next draw.
    return &labels_.emplace(key, l).first->second;
}

void TextRenderer::draw(std::string_view text, int pixels, engine::Color color, SDL_FRect box,
                        TextAlign align) {
    if (text.empty() || color.a <= 0 || pixels <= 0) return;
    const int wrap = static_cast<int>(std::max(box.w, 0.0f));
    // One byte per channel, red highest: opaque red is 0xFF0000FF. Colours that round to the same
    // bytes share a texture.
    uint32_t rgba = (uint32_t{to_byte(color.r)} << 24) | (uint32_t{to_byte(color.g)} << 16) |
                    (uint32_t{to_byte(color.b)} << 8) | to_byte(color.a);
    Key key{std::string(text), pixels, rgba, wrap, static_cast<int>(align)};
    Label* l = label(key, text, pixels, color, wrap, align);
    if (!l) return;
    l->used = true;
    float x = box.x;
    // A box at x 100, 200 wide, with an 80 pixel label starts it at 160 when centred and at 220
    // when right-aligned.
    if (align == TextAlign::Center) x = box.x + (box.w - static_cast<float>(l->w)) / 2;
    if (align == TextAlign::Right) x = box.x + box.w - static_cast<float>(l->w);
    SDL_FRect dst{x, box.y + (box.h - static_cast<float>(l->h)) / 2, static_cast<float>(l->w),
                  static_cast<float>(l->h)};
    SDL_RenderCopyF(renderer_, l->texture, nullptr, &dst);
}

// Whether the text wrapped at `wrap` pixels fits `height` pixels with that font.
static bool fits(TTF_Font* f, std::string_view text, int wrap, int height) {
    // Breaks lines greedily: a word joins the line while the measured whole stays within wrap,
    // else it starts the next one. Each newline opens a paragraph of at least one line, so "a"
    // followed by a newline counts as two.
    int lines = 0;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view paragraph = text.substr(start, end - start);
        std::string line;
        ++lines;
        size_t w0 = 0;
        while (w0 < paragraph.size()) {
            size_t w1 = paragraph.find(' ', w0);
            if (w1 == std::string_view::npos) w1 = paragraph.size();
            std::string word(paragraph.substr(w0, w1 - w0));
            std::string longer = line.empty() ? word : line + " " + word;
            int w = 0, h = 0;
            TTF_SizeUTF8(f, longer.c_str(), &w, &h);
            if (w <= wrap || line.empty()) {
                if (w > wrap) return false;  // one word wider than the box
                line = std::move(longer);
            } else {
                ++lines;
                TTF_SizeUTF8(f, word.c_str(), &w, &h);
                if (w > wrap) return false;
                line = std::move(word);
            }
            w0 = w1 + 1;
        }
        start = end + 1;
    }
    return lines * TTF_FontLineSkip(f) <= height;
}

int TextRenderer::fitting_size(std::string_view text, int pixels, SDL_FRect box) {
    const int wrap = static_cast<int>(std::max(box.w, 0.0f));
    const int height = static_cast<int>(std::max(box.h, 0.0f));
    auto key = std::make_tuple(std::string(text), pixels, wrap, height);
    if (auto it = fitted_.find(key); it != fitted_.end()) return it->second;
    if (fitted_.size() > 1024) fitted_.clear();  // changing labels (a countdown) come and go
    // Shrinks by a tenth, rounded down, until a step fits: 40, 36, 32, 28 and so on, ending at
    // kSmallest even if that does not fit. A request already at or below kSmallest comes back
    // unmeasured.
    int size = pixels;
    while (size > kSmallest) {
        TTF_Font* f = font(size);
        if (!f || fits(f, text, wrap, height)) break;
        size = std::max(kSmallest, size * 9 / 10);
    }
    fitted_.emplace(std::move(key), size);
    return size;
}

void TextRenderer::end_frame() {
    for (auto it = labels_.begin(); it != labels_.end();) {
        if (!it->second.used) {
            SDL_DestroyTexture(it->second.texture);
            it = labels_.erase(it);
        } else {
            // Cleared for the next frame, whose draw has to set it again to keep the texture.
            it->second.used = false;
            ++it;
        }
    }
}

}  // namespace app
