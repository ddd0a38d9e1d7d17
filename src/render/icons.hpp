#pragma once
// The icons every screen draws, by name, as glyphs of two icon fonts from Debian: Material
// Icons (fonts-material-design-icons-iconfont) for the game's own pictures and Fork Awesome
// (fonts-fork-awesome) for the social networks' marks. The coin (gold, with its edge and shine)
// and the disc (a plain round) are drawn by the UI kit itself (ui_kit.hpp), not glyphs.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace render {

enum class IconFont { Material, Brands, Drawn };

struct IconGlyph {
    IconFont font = IconFont::Material;
    char32_t code = 0;  // in that font; 0 for a drawn one
};

// The icon of that name ("play", "coin", "facebook"), or none for a name the set lacks.
std::optional<IconGlyph> icon_glyph(std::string_view name);
// Every name icon_glyph() knows, for the checks of the content and of the fonts.
const std::vector<std::string>& icon_names();

// The glyph as UTF-8, for the text atlas of its font.
std::string utf8(char32_t code);

}  // namespace render
