#pragma once
// PNG files of the game's pictures (screenshots), compressed with zlib.
// Needs: 8-bit RGBA pixels, rows top to bottom.
// Gives: the bytes of a valid PNG (colour type 6, no interlace) and a file writer; the CRC-32
// and Adler-32 checksums the format is built from.
// How: each row gets the filter (none, sub, up, average, Paeth) whose output has the smallest
// sum of magnitudes, the usual guess at what deflates best; the filtered rows are one zlib
// stream at level 6. A 720p frame of the game is some tens of KB instead of 3.7 MB raw.

#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

namespace engine {

uint32_t crc32(std::span<const uint8_t> bytes, uint32_t crc = 0);
uint32_t adler32(std::span<const uint8_t> bytes, uint32_t adler = 1);

// `rgba` holds width * height * 4 bytes. Asserts on a size mismatch.
std::vector<uint8_t> encode_png(int width, int height, std::span<const uint8_t> rgba);

// Writes the PNG; answers false (and leaves no partial file behind) when it cannot.
bool write_png(const std::filesystem::path& file, int width, int height,
               std::span<const uint8_t> rgba);

}  // namespace engine
