/*
 * Turns RGBA pixels into the bytes of a PNG and puts them on disk. encode_png drives the work:
 * filtered_rows picks a filter for each row, zlib_stream deflates the result as one stream, and
 * put_chunk frames it between the header and end chunks. The data passes from step to step in byte
 * vectors, with no state kept between calls. write_png encodes first and touches the disk
 * afterwards, going through a temporary file so that the target name receives only a complete
 * write.
 */
#include "engine/png_writer.hpp"

#include <zlib.h>

#include <array>
#include <cassert>
#include <cstdlib>
#include <fstream>

namespace engine {

namespace {

constexpr size_t kBytesPerPixel = 4;
constexpr int kLevel = 6;  // zlib's default: most of level 9's size at a fraction of its time

// Highest byte first, the order PNG uses for its integers: 720 becomes 0, 0, 2, 208.
void put_u32(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v >> 24));
    out.push_back(static_cast<uint8_t>(v >> 16));
    out.push_back(static_cast<uint8_t>(v >> 8));
    out.push_back(static_cast<uint8_t>(v));
}

// Length, type, data, then the CRC of type and data.
void put_chunk(std::vector<uint8_t>& out, const char (&type)[5], std::span<const uint8_t> data) {
    put_u32(out, static_cast<uint32_t>(data.size()));
    // Marks the start of the type, because the CRC leaves out the length written just before it.
    size_t type_at = out.size();
    // The array has five chars for a four-letter type; stopping at 4 drops the terminating zero.
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    put_u32(out, crc32(std::span(out).subspan(type_at)));
}

// Predicts a byte from whichever neighbour lies closest to left + up - up_left. With left 10, up
// 20 and up_left 12, p is 18 and the distances are 8, 2 and 6, so up is chosen. Ties go to left,
// then up; a decoder repeats the same choice, so this order must stay.
uint8_t paeth(uint8_t left, uint8_t up, uint8_t up_left) {
    const int p = int{left} + int{up} - int{up_left};
    const int pa = std::abs(p - left), pb = std::abs(p - up), pc = std::abs(p - up_left);
    if (pa <= pb && pa <= pc) return left;
    return pb <= pc ? up : up_left;
}

// Row `line` through filter `type` into `out` (filter byte first); `above` is the row before,
// all zeros for the first.
void filter_row(int type, std::span<const uint8_t> line, std::span<const uint8_t> above,
                std::vector<uint8_t>& out) {
    out.clear();
    out.push_back(static_cast<uint8_t>(type));
    for (size_t i = 0; i < line.size(); ++i) {
        // The neighbour is the same channel of the previous pixel, four bytes back; the first
        // pixel of a row has none and uses 0.
        const uint8_t left = i >= kBytesPerPixel ? line[i - kBytesPerPixel] : 0;
        const uint8_t up = above[i];
        const uint8_t up_left = i >= kBytesPerPixel ? above[i - kBytesPerPixel] : 0;
        uint8_t guess = 0;
        switch (type) {
            case 1:
                guess = left;
                break;
            case 2:
                guess = up;
                break;
            case 3:
                // Added as int, so 200 and 100 give 150 instead of wrapping at 256 before the
                // halving.
                guess = static_cast<uint8_t>((int{left} + int{up}) / 2);
                break;
            case 4:
                guess = paeth(left, up, up_left);
                break;
            default:
                break;
        }
        // The difference wraps modulo 256 and the decoder's addition wraps back: 3 - 5 is stored
        // as 254, and 254 + 5 gives 3 again.
        out.push_back(static_cast<uint8_t>(line[i] - guess));
    }
}

// The filtered bytes read as signed: small magnitudes mean long runs of near-zero bytes.
uint64_t cost(const std::vector<uint8_t>& filtered) {
    uint64_t sum = 0;
    // Starts at 1 to skip the filter byte, which is no pixel data. A stored 254 reads as -2 and
    // adds 2.
    for (size_t i = 1; i < filtered.size(); ++i)
        sum += static_cast<uint64_t>(std::abs(static_cast<int8_t>(filtered[i])));
    return sum;
}

// Each row grows by its filter byte: a 2 by 2 picture has rows of 8 bytes and yields 18 bytes.
std::vector<uint8_t> filtered_rows(int width, int height, std::span<const uint8_t> rgba) {
    const size_t row = static_cast<size_t>(width) * kBytesPerPixel;
    std::vector<uint8_t> raw;
    raw.reserve((row + 1) * static_cast<size_t>(height));
    const std::vector<uint8_t> zeros(row, 0);
    std::vector<uint8_t> best, candidate;
    for (int y = 0; y < height; ++y) {
        auto line = rgba.subspan(static_cast<size_t>(y) * row, row);
        auto above = y == 0 ? std::span<const uint8_t>(zeros) : rgba.subspan((y - 1) * row, row);
        uint64_t best_cost = UINT64_MAX;
        for (int type = 0; type <= 4; ++type) {
            filter_row(type, line, above, candidate);
            // The first filter always beats the starting maximum, so best is filled anew for every
            // row; on a tie the lower filter number stays.
            if (uint64_t c = cost(candidate); c < best_cost) {
                best_cost = c;
                // Swapping avoids a copy; the old contents left in candidate are cleared by the
                // next filter_row.
                best.swap(candidate);
            }
        }
        raw.insert(raw.end(), best.begin(), best.end());
    }
    return raw;
}

std::vector<uint8_t> zlib_stream(std::span<const uint8_t> raw) {
    // Goes in as the room available and comes back from compress2 as the bytes written, hence the
    // resize below.
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    std::vector<uint8_t> z(size);
    const int result =
        compress2(z.data(), &size, raw.data(), static_cast<uLong>(raw.size()), kLevel);
    // compressBound is enough by definition and the only other failure is memory.
    if (result == Z_MEM_ERROR) throw std::bad_alloc();
    assert(result == Z_OK);
    z.resize(size);
    return z;
}

}  // namespace

// Passing an earlier result as `crc` continues it, so data may be summed in pieces.
uint32_t crc32(std::span<const uint8_t> bytes, uint32_t crc) {
    return static_cast<uint32_t>(::crc32_z(crc, bytes.data(), bytes.size()));
}

// Not needed by encode_png, since zlib ends its stream with this checksum itself.
uint32_t adler32(std::span<const uint8_t> bytes, uint32_t adler) {
    return static_cast<uint32_t>(::adler32_z(adler, bytes.data(), bytes.size()));
}

std::vector<uint8_t> encode_png(int width, int height, std::span<const uint8_t> rgba) {
    assert(width > 0 && height > 0);
    const size_t row = static_cast<size_t>(width) * kBytesPerPixel;
    assert(rgba.size() == row * static_cast<size_t>(height));
    (void)row;

    // The signature stands outside the chunk scheme, without length or CRC, so it is laid down
    // directly.
    std::vector<uint8_t> png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> header;
    put_u32(header, static_cast<uint32_t>(width));
    put_u32(header, static_cast<uint32_t>(height));
    header.insert(header.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA, deflate, filter 0, no interlace
    put_chunk(png, "IHDR", header);
    put_chunk(png, "IDAT", zlib_stream(filtered_rows(width, height, rgba)));
    put_chunk(png, "IEND", {});
    return png;
}

bool write_png(const std::filesystem::path& file, int width, int height,
               std::span<const uint8_t> rgba) {
    auto bytes = encode_png(width, height, rgba);
    auto partial = file;
    // Kept beside the target, so the rename stays within one directory.
    partial += ".partial";
    {
        // The inner block closes the stream before the file is renamed.
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        if (!out) {
            // Closed first because Windows may refuse to remove an open file.
            out.close();
            std::error_code ec;
            std::filesystem::remove(partial, ec);
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(partial, file, ec);
    if (!ec) return true;
    // The outcome of this cleanup is ignored; the caller gets false either way.
    std::filesystem::remove(partial, ec);
    return false;
}

}  // namespace engine
