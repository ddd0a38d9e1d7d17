// Procedural RGBA images and their PNG encoding.
// Needs: nothing but sizes and colours; every pattern is drawn from a fixed seed so that the
// same program writes the same bytes on every run.
// Gives: filled rectangles, discs, value noise and block letters on an 8-bit sRGB canvas.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace artgen {

struct Rgb8 {
    std::uint8_t r = 0, g = 0, b = 0, a = 255;
};

// A colour written #RRGGBB.
Rgb8 hex(const char* code);
Rgb8 mix(Rgb8 a, Rgb8 b, float t);

class Image {
  public:
    Image(int width, int height, Rgb8 fill);

    int width() const { return w_; }
    int height() const { return h_; }
    void set(int x, int y, Rgb8 c);
    Rgb8 get(int x, int y) const;
    void rect(int x, int y, int w, int h, Rgb8 c);
    void disc(float cx, float cy, float r, Rgb8 c);
    // Darkens or lightens every pixel by up to `amount` (0..1) with seeded speckle noise.
    void speckle(float amount, std::uint32_t seed);
    // Block capitals and digits, `scale` pixels per font cell, left edge at x, top at y.
    void text(const std::string& s, int x, int y, int scale, Rgb8 c);
    // Width in pixels that text() would take at `scale`.
    static int text_width(const std::string& s, int scale);

    std::vector<std::uint8_t> png() const;

  private:
    int w_, h_;
    std::vector<Rgb8> px_;
};

}  // namespace artgen
