#pragma once
// Reads back the PNGs the game writes (RGBA, any of the five row filters, one zlib stream),
// checking every chunk's CRC and the image size on the way, so tests can look at pixels without
// an image library; zlib inflates and checks the stream's own Adler-32.

#include <gtest/gtest.h>

#include <zlib.h>

#include <cstdint>
#include <cstdlib>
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
    const size_t row = static_cast<size_t>(pic.width) * 4;
    const size_t expected = (row + 1) * static_cast<size_t>(pic.height);
    // One byte more than the image needs: a stream that holds more than the image shows.
    std::vector<uint8_t> raw(expected + 1);
    uLongf got = static_cast<uLongf>(raw.size());
    const int inflated = uncompress(raw.data(), &got, z.data(), static_cast<uLong>(z.size()));
    if (inflated != Z_OK) {
        ADD_FAILURE() << "the zlib stream does not inflate (zlib error " << inflated << ")";
        return {};
    }
    if (got != expected) {
        ADD_FAILURE() << "image data of the wrong size: " << got << " bytes, not " << expected;
        return {};
    }
    // Undoes each row's filter, against the row above (zeros above the first).
    std::vector<uint8_t> above(row, 0);
    for (int y = 0; y < pic.height; ++y) {
        const uint8_t* line = &raw[static_cast<size_t>(y) * (row + 1)];
        const uint8_t type = line[0];
        if (type > 4) {
            ADD_FAILURE() << "row " << y << " has filter " << int{type};
            return {};
        }
        std::vector<uint8_t> out(row);
        for (size_t i = 0; i < row; ++i) {
            const int left = i >= 4 ? out[i - 4] : 0, up = above[i];
            const int up_left = i >= 4 ? above[i - 4] : 0;
            int guess = 0;
            if (type == 1) guess = left;
            if (type == 2) guess = up;
            if (type == 3) guess = (left + up) / 2;
            if (type == 4) {
                const int p = left + up - up_left;
                const int pa = std::abs(p - left), pb = std::abs(p - up),
                          pc = std::abs(p - up_left);
                guess = pa <= pb && pa <= pc ? left : pb <= pc ? up : up_left;
            }
            out[i] = static_cast<uint8_t>(line[1 + i] + guess);
        }
        pic.rgba.insert(pic.rgba.end(), out.begin(), out.end());
        above = std::move(out);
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
