#include "engine/png_writer.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string_view>

#include "engine/png_reading.hpp"
#include "test_folder.hpp"

namespace {

std::span<const uint8_t> bytes_of(std::string_view s) {
    return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}

TEST(Checksums, MatchThePublishedCheckValues) {
    struct Case {
        std::string_view text;
        uint32_t crc, adler;
    };
    for (const Case& c :
         {Case{"", 0x00000000u, 0x00000001u}, Case{"123456789", 0xCBF43926u, 0x091E01DEu},
          Case{"Wikipedia", 0xADAAC02Eu, 0x11E60398u}}) {
        EXPECT_EQ(engine::crc32(bytes_of(c.text)), c.crc) << c.text;
        EXPECT_EQ(engine::adler32(bytes_of(c.text)), c.adler) << c.text;
    }
}

TEST(Checksums, RunOnAcrossPiecesAndPastTheAdlerOverflowPoint) {
    // 0xFF bytes make Adler's second sum grow fastest: 6000 of them cross the 5552-byte point
    // where an unreduced sum would overflow.
    std::vector<uint8_t> data(6000, 0xFF);
    std::span<const uint8_t> all(data);
    uint32_t slow_a = 1, slow_b = 0;
    for (uint8_t x : data) {
        slow_a = (slow_a + x) % 65521;
        slow_b = (slow_b + slow_a) % 65521;
    }
    EXPECT_EQ(engine::adler32(all), (slow_b << 16) | slow_a);
    EXPECT_EQ(engine::adler32(all.subspan(1000), engine::adler32(all.first(1000))),
              engine::adler32(all));
    EXPECT_EQ(engine::crc32(all.subspan(1000), engine::crc32(all.first(1000))), engine::crc32(all));
}

// Pixels that differ in every channel, so a swapped channel or a shifted row shows.
std::vector<uint8_t> pattern(int w, int h) {
    std::vector<uint8_t> px;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            px.insert(px.end(), {static_cast<uint8_t>(x), static_cast<uint8_t>(y),
                                 static_cast<uint8_t>(x * 7 + y), static_cast<uint8_t>(255 - x)});
    return px;
}

// A picture like a frame of the game: flat ground, a sky gradient, hard-edged shapes and a
// band of fine detail (text, noise), so every row filter has rows it suits.
std::vector<uint8_t> frame_like(int w, int h, uint32_t seed) {
    std::vector<uint8_t> px;
    px.reserve(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t r = 58, g = 62, b = 68;  // ground
            if (y < h / 4) {
                r = static_cast<uint8_t>(100 + y % 100);
                g = static_cast<uint8_t>(150 + x % 50);
                b = 230;
            } else if ((x / 40 + y / 40) % 7 == 0) {
                r = 255, g = 201, b = 46;  // a taxi-yellow block
            } else if (y > h - h / 10) {
                seed = seed * 1664525u + 1013904223u;
                r = g = b = static_cast<uint8_t>(seed >> 24);  // noise
            }
            px.insert(px.end(), {r, g, b, 255});
        }
    return px;
}

std::vector<uint8_t> noise(size_t bytes) {
    std::vector<uint8_t> px(bytes);
    uint32_t seed = 5;
    for (uint8_t& b : px) b = static_cast<uint8_t>((seed = seed * 1664525u + 1013904223u) >> 24);
    return px;
}

TEST(PngWriter, PicturesReadBackPixelForPixel) {
    struct Case {
        const char* what;
        int w, h;
        std::vector<uint8_t> px;
    };
    const std::vector<Case> cases = {
        {"one pixel", 1, 1, pattern(1, 1)},
        {"one row", 17, 1, pattern(17, 1)},
        {"one column", 1, 23, pattern(1, 23)},
        {"every channel varying", 300, 200, pattern(300, 200)},
        {"like a game frame", 321, 203, frame_like(321, 203, 7)},
        {"all noise", 64, 64, noise(64 * 64 * 4)},
    };
    for (const Case& c : cases) {
        std::span<const uint8_t> px(c.px);
        png_test::Picture pic = png_test::decode(engine::encode_png(c.w, c.h, px));
        EXPECT_EQ(pic.width, c.w) << c.what;
        EXPECT_EQ(pic.height, c.h) << c.what;
        EXPECT_TRUE(std::equal(pic.rgba.begin(), pic.rgba.end(), px.begin(), px.end())) << c.what;
    }
}

TEST(PngWriter, AFrameOfTheGameIsCompressed) {
    // 1280 x 720 RGBA is 3.7 MB raw; flat colour and gradients deflate to a small part of it.
    const auto px = frame_like(1280, 720, 11);
    const std::vector<uint8_t> png = engine::encode_png(1280, 720, px);
    EXPECT_LT(png.size(), px.size() / 8) << png.size() << " bytes";
    EXPECT_EQ(png_test::decode(png).rgba, px);
}

TEST(PngWriter, WritesTheFileOrAnswersFalse) {
    test_folder::Scratch scratch("png_writer");
    const std::filesystem::path dir = scratch.path();
    auto px = pattern(4, 3);
    ASSERT_TRUE(engine::write_png(dir / "shot.png", 4, 3, px));
    EXPECT_EQ(png_test::read(dir / "shot.png").rgba, px);
    EXPECT_FALSE(std::filesystem::exists(dir / "shot.png.partial"));

    EXPECT_FALSE(engine::write_png(dir / "no_such_folder" / "shot.png", 4, 3, px));
}

}  // namespace
