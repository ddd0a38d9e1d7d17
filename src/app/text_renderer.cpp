/*
 * Draws text through SDL_ttf and keeps each rendered piece as a texture, so unchanged text is not
 * rendered again every frame. A draw looks its label up by text, size, colour, wrap width and
 * alignment, renders it on a miss, and marks it used. The end of the frame drops labels that were
 * not drawn, so end_frame belongs after all of a frame's draws. Fonts are opened once per size and
 * stay open until destruction.
 */
#include "app/text_renderer.hpp"

#include <algorithm>
#include <cmath>

namespace app {

uint8_t to_byte(float channel) {
    // Clamping comes first because a value outside 0..255 would wrap in the cast. 0.5 gives 127.5,
    // which rounds to 128.
    return static_cast<uint8_t>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255.0f));
}

TextAlign text_align_from(std::string_view name) {
    if (name == "left") return TextAlign::Left;
    if (name == "right") return TextAlign::Right;
    // Any other word, misspelled ones included, centres the text.
    return TextAlign::Center;
}

TextRenderer::TextRenderer(SDL_Renderer* renderer, std::string font_file, LogFn log)
    : renderer_(renderer), font_file_(std::move(font_file)), log_(std::move(log)) {}

// Destroying an SDL renderer frees its textures, so this object must go before the renderer, and
// before TTF_Quit because of the fonts.
TextRenderer::~TextRenderer() {
    for (auto& [key, l] : labels_) SDL_DestroyTexture(l.texture);
    for (auto& [size, f] : fonts_) TTF_CloseFont(f);
}

TTF_Font* TextRenderer::font(int pixels) {
    if (font_missing_) return nullptr;
    // Clamped before the lookup, so sizes 600 and 512 share one font.
    pixels = std::clamp(pixels, 4, 512);
    if (auto it = fonts_.find(pixels); it != fonts_.end()) return it->second;
    TTF_Font* f = TTF_OpenFont(font_file_.c_str(), pixels);
    if (!f) {
        // One failure stops later attempts, so the message is not logged again on each draw.
        font_missing_ = true;
        if (log_)
            log_("Window: no text, the font " + font_file_ + " did not open: " + TTF_GetError());
        return nullptr;
    }
    fonts_[pixels] = f;
    return f;
}

// The result points into labels_, so it must not be kept past end_frame. A failure stores nothing.
TextRenderer::Label* TextRenderer::label(const Key& key, std::string_view text, int pixels,
                                         engine::Color color, int wrap, TextAlign align) {
    if (auto it = labels_.find(key); it != labels_.end()) return &it->second;
    TTF_Font* f = font(pixels);
    if (!f) return nullptr;
    // Alignment is state of the font, which labels of one size share, so it is set before each
    // render.
    TTF_SetFontWrappedAlign(f, align == TextAlign::Left    ? TTF_WRAPPED_ALIGN_LEFT
                               : align == TextAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                           : TTF_WRAPPED_ALIGN_CENTER);
    SDL_Color c{to_byte(color.r), to_byte(color.g), to_byte(color.b), to_byte(color.a)};
    std::string s(text);
    // A wrap width of 0 breaks lines only at newlines.
    SDL_Surface* surface = TTF_RenderUTF8_Blended_Wrapped(f, s.c_str(), c, std::max(wrap, 0));
    if (!surface) return nullptr;  // empty text or a glyph failure: nothing to draw
    Label l;
    l.texture = SDL_CreateTextureFromSurface(renderer_, surface);
    l.w = surface->w;
    l.h = surface->h;
    SDL_FreeSurface(surface);
    if (!l.texture) return nullptr;
    return &labels_.emplace(key, l).first->second;
}

void TextRenderer::draw(std::string_view text, int pixels, engine::Color color, SDL_FRect box,
                        TextAlign align) {
    if (text.empty() || color.a <= 0 || pixels <= 0) return;
    const int wrap = static_cast<int>(std::max(box.w, 0.0f));
    // The key holds the rounded bytes, so colours that render alike share a label: 1,0.5,0,1 packs
    // to 0xFF8000FF.
    uint32_t rgba = (uint32_t{to_byte(color.r)} << 24) | (uint32_t{to_byte(color.g)} << 16) |
                    (uint32_t{to_byte(color.b)} << 8) | to_byte(color.a);
    Key key{std::string(text), pixels, rgba, wrap, static_cast<int>(align)};
    Label* l = label(key, text, pixels, color, wrap, align);
    if (!l) return;
    l->used = true;
    float x = box.x;
    // In a box at x 10, 100 wide, a label 60 wide starts at 30 when centred and at 50 when
    // right-aligned. Height is always centred, and a label taller than the box sticks out equally
    // above and below.
    if (align == TextAlign::Center) x = box.x + (box.w - static_cast<float>(l->w)) / 2;
    if (align == TextAlign::Right) x = box.x + box.w - static_cast<float>(l->w);
    SDL_FRect dst{x, box.y + (box.h - static_cast<float>(l->h)) / 2, static_cast<float>(l->w),
                  static_cast<float>(l->h)};
    SDL_RenderCopyF(renderer_, l->texture, nullptr, &dst);
}

void TextRenderer::end_frame() {
    for (auto it = labels_.begin(); it != labels_.end();) {
        if (!it->second.used) {
            SDL_DestroyTexture(it->second.texture);
            it = labels_.erase(it);
        } else {
            // Clearing the mark makes the label earn its place again next frame; one frame without
            // a draw drops it.
            it->second.used = false;
            ++it;
        }
    }
}

}  // namespace app
