/*
 * Maps icon names to a font and a codepoint, and turns codepoints into the bytes that text drawing
 * takes. One constant table feeds both icon_glyph() and icon_names(), so a new row shows up in the
 * two at once. Rows marked Drawn have no codepoint, so a caller must look at the font before it
 * passes the code to utf8().
 */
#include "render/icons.hpp"

#include <algorithm>
#include <utility>

namespace render {

namespace {

// The name points at a string literal, so entries own nothing and stay valid for the whole run.
struct Entry {
    const char* name;
    IconGlyph glyph;
};

// Codepoints from the fonts' own tables (the Material font's _variables.scss, Fork Awesome's
// fork-awesome.css).
const Entry kIcons[] = {
    {"coin", {IconFont::Drawn, 0}},
    {"disc", {IconFont::Drawn, 0}},  // a plain round: the joystick's base and knob
    {"lock", {IconFont::Material, 0xe897}},
    {"play", {IconFont::Material, 0xe037}},
    {"pause", {IconFont::Material, 0xe034}},
    {"settings", {IconFont::Material, 0xe8b8}},
    {"info", {IconFont::Material, 0xe88e}},
    {"help", {IconFont::Material, 0xe887}},
    {"home", {IconFont::Material, 0xe88a}},
    {"restart", {IconFont::Material, 0xe042}},
    {"next", {IconFont::Material, 0xe5c8}},
    {"back", {IconFont::Material, 0xe5c4}},
    {"left", {IconFont::Material, 0xe5cb}},
    {"right", {IconFont::Material, 0xe5cc}},
    {"video", {IconFont::Material, 0xe63a}},
    {"star", {IconFont::Material, 0xe838}},
    {"sound", {IconFont::Material, 0xe050}},
    {"music", {IconFont::Material, 0xe405}},
    {"privacy", {IconFont::Material, 0xe9e0}},
    {"rate", {IconFont::Material, 0xe8dc}},
    {"close", {IconFont::Material, 0xe5cd}},
    {"check", {IconFont::Material, 0xe5ca}},
    {"gift", {IconFont::Material, 0xe8f6}},
    {"games", {IconFont::Material, 0xea28}},
    {"cart", {IconFont::Material, 0xe8cc}},
    {"apps", {IconFont::Material, 0xe5c3}},
    {"new", {IconFont::Material, 0xe031}},
    {"car", {IconFont::Material, 0xe531}},
    {"palette", {IconFont::Material, 0xe40a}},
    {"trophy", {IconFont::Material, 0xea23}},
    {"timer", {IconFont::Material, 0xe425}},
    {"medal", {IconFont::Material, 0xea3f}},       // military_tech: a medal on its ribbon
    {"accelerate", {IconFont::Material, 0xe5d8}},  // arrow_upward
    {"brake", {IconFont::Material, 0xe5db}},       // arrow_downward
    {"facebook", {IconFont::Brands, 0xf09a}},
    {"youtube", {IconFont::Brands, 0xf16a}},
    {"twitter", {IconFont::Brands, 0xf099}},
    {"google-plus", {IconFont::Brands, 0xf0d5}},
};

}  // namespace

// A linear search with an exact, case-sensitive match; if a name stood in the table twice, the
// first row would win. A drawn icon such as "coin" is still found, with code 0, and is not the
// same as no result.
std::optional<IconGlyph> icon_glyph(std::string_view name) {
    for (const Entry& e : kIcons)
        if (name == e.name) return e.glyph;
    return std::nullopt;
}

// Built on the first call and kept until the program ends, so the reference may be held. The names
// come in table order.
const std::vector<std::string>& icon_names() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (const Entry& e : kIcons) out.emplace_back(e.name);
        return out;
    }();
    return names;
}

// The ranges follow how many payload bits fit: 7 in one byte, 11 in two, 16 in three, and the rest
// in four. The argument must be a valid Unicode code point, as it is not checked here.
std::string utf8(char32_t c) {
    std::string out;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        // The case the font icons in the table take. 0xe897 splits into 0xe, 0x22 and 0x17, which
        // gives the bytes EE A2 97.
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    return out;
}

}  // namespace render
