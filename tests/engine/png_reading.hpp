#pragma once
// Reads back the PNGs the game writes (RGBA, filter 0 rows, stored deflate blocks), checking
// every checksum on the way, so tests can look at pixels without an image library.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/png_writer.hpp"

namespace png_test {

struct Pixel {
    uint8_t r = 0, g = 0, b = 0, a = 0;
    bool operator==(const Pixel&) const = default;
};

struct Picture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    Pixel at(int x, int y) const {
        size_t i =
            (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
        return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
    }
};

inline uint32_t be32(const uint8_t* p) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}

// Fails the test (and answers an empty picture) at the first thing out of place.
inline Picture decode(const std::vector<uint8_t>& png) {
    Picture pic;
    const uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (png.size() < 8 || !std::equal(signature, signature + 8, png.begin())) {
        ADD_FAILURE() << "no PNG signature";
        return {};
    }
    std::vector<uint8_t> z;
    std::vector<std::string> chunks;
    for (size_t at = 8; at + 12 <= png.size();) {
        uint32_t len = be32(&png[at]);
        if (at + 12 + len > png.size()) {
            ADD_FAILURE() << "chunk runs past the end";
            return {};
        }
        std::string type(png.begin() + static_cast<long>(at) + 4,
                         png.begin() + static_cast<long>(at) + 8);
        chunks.push_back(type);
        std::span<const uint8_t> typed(&png[at + 4], len + 4);
        if (engine::crc32(typed) != be32(&png[at + 8 + len])) {
            ADD_FAILURE() << "bad CRC on " << type;
            return {};
        }
        const uint8_t* data = &png[at + 8];
        if (type == "IHDR") {
            pic.width = static_cast<int>(be32(data));
            pic.height = static_cast<int>(be32(data + 4));
            EXPECT_EQ(data[8], 8);   // bit depth
            EXPECT_EQ(data[9], 6);   // RGBA
            EXPECT_EQ(data[12], 0);  // no interlace
        }
        if (type == "IDAT") z.insert(z.end(), data, data + len);
        at += 12 + len;
    }
    EXPECT_EQ(chunks.front(), "IHDR");
    EXPECT_EQ(chunks.back(), "IEND");
    if (z.size() < 6 || (z[0] * 256 + z[1]) % 31 != 0) {
        ADD_FAILURE() << "bad zlib header";
        return {};
    }
    std::vector<uint8_t> raw;
    size_t at = 2;
    for (bool last = false; !last;) {
        if (at + 5 > z.size()) {
            ADD_FAILURE() << "deflate stream cut short";
            return {};
        }
        last = z[at] & 1;
        if ((z[at] >> 1) != 0) {
            ADD_FAILURE() << "not a stored block";
            return {};
        }
        uint16_t n = static_cast<uint16_t>(z[at + 1] | (z[at + 2] << 8));
        uint16_t nn = static_cast<uint16_t>(z[at + 3] | (z[at + 4] << 8));
        if (static_cast<uint16_t>(~n) != nn || at + 5 + n > z.size()) {
            ADD_FAILURE() << "bad stored block length";
            return {};
        }
        raw.insert(raw.end(), z.begin() + static_cast<long>(at) + 5,
                   z.begin() + static_cast<long>(at) + 5 + n);
        at += 5 + n;
    }
    if (at + 4 != z.size() || be32(&z[at]) != engine::adler32(raw)) {
        ADD_FAILURE() << "bad Adler-32 trailer";
        return {};
    }
    const size_t row = static_cast<size_t>(pic.width) * 4;
    if (raw.size() != (row + 1) * static_cast<size_t>(pic.height)) {
        ADD_FAILURE() << "image data of the wrong size";
        return {};
    }
    for (int y = 0; y < pic.height; ++y) {
        const uint8_t* line = &raw[static_cast<size_t>(y) * (row + 1)];
        EXPECT_EQ(line[0], 0) << "row " << y << " filter";
        pic.rgba.insert(pic.rgba.end(), line + 1, line + 1 + row);
    }
    return pic;
}

inline Picture read(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
    return decode(bytes);
}

}  // namespace png_test
