// The generator's procedural textures (all PNG, 8-bit sRGB).
// Façades are drawn white-walled so that a material's colour factor tints the walls pastel
// while the window panes stay dark; one texture tile is one window module of one floor.
#pragma once

#include <string>

#include "image.hpp"

namespace artgen {

// Metres one façade tile covers: across (one window bay) and down (one floor).
constexpr float kBayWidth = 3.0f;
constexpr float kFloorHeight = 3.5f;

Image facade_texture(int variant);  // 0 office bands, 1 flats with sills, 2 shop glass
Image roof_texture();
Image checker_texture();  // the taxi band
Image sign_texture(const std::string& text, Rgb8 ground, Rgb8 ink, int width, int height);
Image driver_skin(int index);  // the showroom driver's three outfits, one atlas each
Image figure_atlas();          // passengers and pedestrians share one atlas
Image grass_texture();
Image water_texture();
Image chevron_texture();  // the fail zone's floor
Image dirt_texture();
Image wood_texture();

// Where each body part of a figure lies in a figure atlas (texture space, 0..1).
struct AtlasRegions {
    static constexpr float kHeadU = 0.0f, kHeadV = 0.0f;    // 0.5 x 0.25: face and hair
    static constexpr float kTorsoU = 0.5f, kTorsoV = 0.0f;  // 0.5 x 0.5: shirt or jacket
    static constexpr float kLegsU = 0.0f, kLegsV = 0.5f;    // 0.5 x 0.5: trousers, shoes at bottom
    static constexpr float kArmsU = 0.5f, kArmsV = 0.5f;    // 0.5 x 0.5: sleeves, hands at bottom
    static constexpr float kSkinU = 0.0f, kSkinV = 0.25f;   // 0.5 x 0.25: plain skin
};

}  // namespace artgen
