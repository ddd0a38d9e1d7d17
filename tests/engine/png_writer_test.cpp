#include "engine/png_writer.hpp"

#include <gtest/gtest.h>

#include <string_view>

#include "engine/png_reading.hpp"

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

TEST(PngWriter, PicturesReadBackPixelForPixel) {
    struct Case {
        int w, h;
    };
    // One pixel; one row; an image whose data needs several 65535-byte deflate blocks.
    for (Case c : {Case{1, 1}, Case{17, 1}, Case{300, 200}}) {
        auto px = pattern(c.w, c.h);
        png_test::Picture pic = png_test::decode(engine::encode_png(c.w, c.h, px));
        EXPECT_EQ(pic.width, c.w);
        EXPECT_EQ(pic.height, c.h);
        EXPECT_EQ(pic.rgba, px) << c.w << " x " << c.h;
    }
}

TEST(PngWriter, WritesTheFileOrAnswersFalse) {
    auto dir = std::filesystem::temp_directory_path() / "curbside_png_test";
    std::filesystem::create_directories(dir);
    auto px = pattern(4, 3);
    ASSERT_TRUE(engine::write_png(dir / "shot.png", 4, 3, px));
    EXPECT_EQ(png_test::read(dir / "shot.png").rgba, px);
    EXPECT_FALSE(std::filesystem::exists(dir / "shot.png.partial"));

    EXPECT_FALSE(engine::write_png(dir / "no_such_folder" / "shot.png", 4, 3, px));
    std::filesystem::remove_all(dir);
}

}  // namespace
