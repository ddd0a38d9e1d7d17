#pragma once
// Text for the window, with SDL_ttf and Debian's DejaVu Sans.
// Needs: an SDL renderer and the font file (fonts-dejavu-core); TTF_Init done by the caller.
// Gives: a label drawn in a window rectangle (y down), wrapped to its width, aligned left,
// centre or right and centred vertically. A missing font is one log line and no text.
// How: one font per pixel size; the texture of a label is kept while it is drawn every
// frame and dropped at the first frame it is not (end_frame), so static labels cost nothing.

#include <SDL.h>
#include <SDL_ttf.h>

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <tuple>

#include "engine/color.hpp"

namespace app {

inline constexpr const char* kDefaultFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

enum class TextAlign { Left, Center, Right };
TextAlign text_align_from(std::string_view name);  // "left", "right"; anything else: centre

class TextRenderer {
  public:
    using LogFn = std::function<void(std::string_view)>;
    TextRenderer(SDL_Renderer* renderer, std::string font_file, LogFn log);
    ~TextRenderer();
    TextRenderer(const TextRenderer&) = delete;
    TextRenderer& operator=(const TextRenderer&) = delete;

    // `pixels` is the font's size on screen.
    void draw(std::string_view text, int pixels, engine::Color color, SDL_FRect box,
              TextAlign align);
    void end_frame();
    // The largest size up to `pixels` at which the text, wrapped to the box's width, fits the
    // box (no word wider than it, no more lines than its height holds); at least kSmallest.
    int fitting_size(std::string_view text, int pixels, SDL_FRect box);
    static constexpr int kSmallest = 7;

  private:
    struct Label {
        SDL_Texture* texture = nullptr;
        int w = 0, h = 0;
        bool used = false;
    };
    using Key = std::tuple<std::string, int, uint32_t, int, int>;  // text, size, rgba, wrap, align
    TTF_Font* font(int pixels);
    Label* label(const Key& key, std::string_view text, int pixels, engine::Color color, int wrap,
                 TextAlign align);

    SDL_Renderer* renderer_;
    std::string font_file_;
    LogFn log_;
    bool font_missing_ = false;
    std::map<int, TTF_Font*> fonts_;
    std::map<Key, Label> labels_;
    std::map<std::tuple<std::string, int, int, int>, int> fitted_;  // text, size, box w, h
};

uint8_t to_byte(float channel);  // 0..1 to 0..255, clamped

}  // namespace app
