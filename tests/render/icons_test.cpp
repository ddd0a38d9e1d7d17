// The icon set against the fonts it draws from: a wrong codepoint draws an empty box (or
// nothing) where the player expects a picture, so every name must be a glyph its font has.

#include <gtest/gtest.h>

#include <SDL_ttf.h>

#include <map>
#include <utility>

#include "render/icons.hpp"
#include "render/ui_kit.hpp"

namespace {

class IconFonts : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
        for (auto [font, file] : {std::pair{render::IconFont::Material, render::kIconFont},
                                  std::pair{render::IconFont::Brands, render::kBrandFont}}) {
            TTF_Font* f = TTF_OpenFont(file, 48);
            ASSERT_NE(f, nullptr) << file << ": " << TTF_GetError();
            fonts_[font] = f;
        }
    }
    void TearDown() override {
        for (auto& [font, f] : fonts_) TTF_CloseFont(f);
        TTF_Quit();
    }
    std::map<render::IconFont, TTF_Font*> fonts_;
};

TEST_F(IconFonts, EveryIconIsAGlyphOfItsFont) {
    for (const std::string& name : render::icon_names()) {
        auto g = render::icon_glyph(name);
        ASSERT_TRUE(g) << name;
        if (g->font == render::IconFont::Drawn) continue;
        EXPECT_TRUE(TTF_GlyphIsProvided32(fonts_[g->font], static_cast<Uint32>(g->code)))
            << name << " (U+" << std::hex << static_cast<uint32_t>(g->code) << ")";
    }
}

TEST_F(IconFonts, TheSetHasWhatTheScreensShow) {
    // The screens' pictures: the genre draws these as icons, never as letters.
    for (const char* name :
         {"coin",  "lock",    "play", "pause",    "settings", "info",    "help",
          "home",  "restart", "next", "back",     "video",    "star",    "sound",
          "music", "privacy", "rate", "facebook", "youtube",  "twitter", "google-plus"})
        EXPECT_TRUE(render::icon_glyph(name)) << name;
    EXPECT_FALSE(render::icon_glyph("II"));
}

TEST(UiFonts, TheKitsFacesOpen) {
    ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
    for (const char* file : {render::kDisplayFont, render::kTextFont}) {
        TTF_Font* f = TTF_OpenFont(file, 24);
        EXPECT_NE(f, nullptr) << file << ": " << TTF_GetError();
        if (f) TTF_CloseFont(f);
    }
    TTF_Quit();
}

}  // namespace
