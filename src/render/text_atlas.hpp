#pragma once
// Text for every painter: SDL_ttf glyphs packed into atlas textures and drawn as quads on the
// Canvas, so that all the text of a frame costs a draw or two.
// Needs: TTF_Init done by the caller, the font file (Debian fonts-dejavu-core), a Canvas and
// its GL context for the whole life.
// Gives: a label drawn in a box (window pixels, y down), wrapped at spaces to the box's width,
// each line aligned left, centre or right, the block centred vertically. A missing font is one
// log line and no text.
// How: one font per pixel size; a glyph is rendered once (white, its coverage in alpha) into
// the first 1024 x 1024 page with room on a shelf of its height; when eight pages are full the
// canvas is flushed and the pages start empty again.

#include <epoxy/gl.h>

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/color.hpp"
#include "render/canvas.hpp"

namespace render {

inline constexpr const char* kDefaultFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

enum class TextAlign { Left, Center, Right };
TextAlign text_align_from(std::string_view name);  // "left", "right"; anything else: centre

class TextAtlas {
  public:
    using LogFn = std::function<void(std::string_view)>;
    TextAtlas(Canvas& canvas, std::string font_file, LogFn log);
    ~TextAtlas();
    TextAtlas(const TextAtlas&) = delete;
    TextAtlas& operator=(const TextAtlas&) = delete;

    // `pixels` is the font's size on screen.
    void draw(std::string_view text, int pixels, engine::Color color, SDL_FRect box,
              TextAlign align);
    // The width and height the text takes when wrapped to `wrap` pixels (0: no wrapping).
    glm::vec2 measure(std::string_view text, int pixels, float wrap);

    // The largest size up to `pixels` at which the text, wrapped to the box's width, fits the
    // box (no word wider than it, no more lines than its height holds); at least kSmallest.
    int fitting_size(std::string_view text, int pixels, SDL_FRect box);
    static constexpr int kSmallest = 12;  // window pixels: no text is drawn smaller

    int pages() const { return static_cast<int>(pages_.size()); }

  private:
    struct Glyph {
        int page = -1;
        int x = 0, y = 0, w = 0, h = 0;  // in the page
        int advance = 0;
    };
    struct Page {
        GLuint texture = 0;
        int shelf_y = 0, shelf_h = 0, shelf_x = 0;
    };
    struct Line {
        size_t begin, end;  // into the decoded text
        float width;
    };
    TTF_Font* font(int pixels);
    const Glyph& glyph(TTF_Font* f, int pixels, char32_t c);
    bool place(int w, int h, Glyph& g);
    void reset();
    std::vector<Line> lines(TTF_Font* f, int pixels, const std::u32string& text, float wrap);
    float advance(TTF_Font* f, int pixels, char32_t c);

    Canvas& canvas_;
    std::string font_file_;
    LogFn log_;
    bool font_missing_ = false;
    std::map<int, TTF_Font*> fonts_;
    std::map<std::pair<int, char32_t>, Glyph> glyphs_;
    std::vector<Page> pages_;
    std::map<std::tuple<std::string, int, int, int>, int> fitted_;  // text, size, box w, h
};

std::u32string decode_utf8(std::string_view s);  // bad bytes become U+FFFD

}  // namespace render
