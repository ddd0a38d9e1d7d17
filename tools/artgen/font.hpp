// A 5 x 7 block font for signs painted into textures (capitals, digits, a few marks).
#pragma once

#include <array>
#include <cstdint>

namespace artgen {

constexpr int kGlyphCols = 5;
constexpr int kGlyphRows = 7;
using Glyph = std::array<std::uint8_t, kGlyphRows>;  // one row per byte, bit 4 = left column

// The glyph of `c`; lower case draws as upper case, anything unknown as a blank.
const Glyph& glyph(char c);

}  // namespace artgen
