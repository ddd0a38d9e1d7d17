#include "textures.hpp"

#include <cmath>

namespace artgen {

Image facade_texture(int variant) {
    // 128 x 128 px covers kBayWidth x kFloorHeight metres.
    const Rgb8 wall{250, 250, 248, 255};
    const Rgb8 glass = hex("#33485E");
    const Rgb8 glass_hi = hex("#6F8FAE");
    const Rgb8 frame = hex("#D6D2CA");
    Image img(128, 128, wall);
    img.speckle(0.03f, 11 + variant);
    if (variant == 0) {
        // Office: a continuous window band with mullions, a darker spandrel under it.
        img.rect(0, 30, 128, 66, glass);
        img.rect(0, 30, 128, 10, glass_hi);
        for (int x = 0; x < 128; x += 32) img.rect(x, 30, 4, 66, frame);
        img.rect(0, 104, 128, 10, hex("#BDB7AD"));
    } else if (variant == 1) {
        // Flats: one window per bay with a sill and a lighter upper pane.
        img.rect(30, 28, 68, 66, frame);
        img.rect(36, 34, 56, 54, glass);
        img.rect(36, 34, 56, 14, glass_hi);
        img.rect(62, 34, 4, 54, frame);
        img.rect(26, 94, 76, 8, hex("#B8B2A8"));
    } else {
        // Shop front: a tall glass bay with a door frame.
        img.rect(8, 16, 112, 104, glass);
        img.rect(8, 16, 112, 22, glass_hi);
        img.rect(60, 16, 8, 104, frame);
        img.rect(0, 120, 128, 8, hex("#9A948A"));
    }
    return img;
}

Image roof_texture() {
    Image img(128, 128, hex("#9A9893"));
    img.speckle(0.08f, 21);
    for (int i = 0; i < 128; i += 32) img.rect(i, 0, 2, 128, hex("#8A8883"));
    return img;
}

Image checker_texture() {
    Image img(32, 32, hex("#111111"));
    img.rect(0, 0, 16, 16, hex("#F4F4F4"));
    img.rect(16, 16, 16, 16, hex("#F4F4F4"));
    return img;
}

Image sign_texture(const std::string& text, Rgb8 ground, Rgb8 ink, int width, int height) {
    Image img(width, height, ground);
    img.rect(0, 0, width, 4, ink);
    img.rect(0, height - 4, width, 4, ink);
    int scale = std::max(
        1, std::min((width - 16) / std::max(1, Image::text_width(text, 1)), (height - 16) / 7));
    int w = Image::text_width(text, scale);
    img.text(text, (width - w) / 2, (height - 7 * scale) / 2, scale, ink);
    return img;
}

namespace {

// Paints a figure atlas: face, skin, and the outfit regions in the given colours and pattern.
Image atlas(Rgb8 top, Rgb8 top_accent, Rgb8 trousers, Rgb8 skin, Rgb8 hair, int pattern) {
    Image img(256, 256, skin);
    // Head region (0..128, 0..64): hair band on top, face below with eyes and a smile.
    img.rect(0, 0, 128, 64, skin);
    img.rect(0, 0, 128, 18, hair);
    img.rect(40, 28, 10, 10, hex("#1E1E1E"));
    img.rect(78, 28, 10, 10, hex("#1E1E1E"));
    img.rect(50, 48, 28, 5, hex("#8A3A3A"));
    // Torso (128..256, 0..128).
    img.rect(128, 0, 128, 128, top);
    if (pattern == 0) {  // racing stripes
        img.rect(176, 0, 12, 128, top_accent);
        img.rect(196, 0, 12, 128, top_accent);
    } else if (pattern == 1) {  // checks
        for (int y = 0; y < 128; y += 32)
            for (int x = 128 + ((y / 32) % 2) * 16; x < 256; x += 32)
                img.rect(x, y, 16, 16, top_accent);
    } else if (pattern == 2) {  // dots
        for (int y = 12; y < 128; y += 28)
            for (int x = 140; x < 256; x += 28) img.disc(float(x), float(y), 6, top_accent);
    } else {  // plain with a collar
        img.rect(160, 0, 64, 10, top_accent);
    }
    // Legs (0..128, 128..256), shoes at the bottom.
    img.rect(0, 128, 128, 128, trousers);
    img.rect(0, 232, 128, 24, hex("#2A2622"));
    // Arms (128..256, 128..256): sleeves, hands at the bottom.
    img.rect(128, 128, 128, 128, top);
    if (pattern == 0) img.rect(128, 176, 128, 10, top_accent);
    img.rect(128, 224, 128, 32, skin);
    return img;
}

}  // namespace

Image driver_skin(int index) {
    switch (index) {
        case 0:
            return atlas(hex("#D7263D"), hex("#F4F4F4"), hex("#2B2D42"), hex("#E8B895"),
                         hex("#3B2A20"), 0);
        case 1:
            return atlas(hex("#1B6CA8"), hex("#F5C542"), hex("#3A3A3A"), hex("#C68E6A"),
                         hex("#161616"), 1);
        default:
            return atlas(hex("#2E9E4F"), hex("#F2F2F2"), hex("#5B4636"), hex("#8D5B3E"),
                         hex("#D9B45A"), 2);
    }
}

Image figure_atlas() {
    // A neutral outfit: figures' colour factors tint the whole figure, so the shirt is white.
    return atlas(hex("#F4F4F4"), hex("#DADADA"), hex("#5A6170"), hex("#E3B28E"), hex("#4A3426"), 3);
}

Image grass_texture() {
    Image img(128, 128, hex("#7DBA5A"));
    img.speckle(0.10f, 31);
    return img;
}

Image water_texture() {
    Image img(128, 128, hex("#3A8FD1"));
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x) {
            // Ripple crests: a few bands bent by a sine, repeating seamlessly every tile.
            float s = std::sin((y + 6.0f * std::sin(x * 6.2831853f / 64.0f)) * 6.2831853f / 32.0f);
            if (s > 0.93f)
                img.set(x, y, hex("#8CC6F0"));
            else if (s > 0.80f)
                img.set(x, y, hex("#5BA8E0"));
        }
    return img;
}

Image chevron_texture() {
    Image img(64, 64, hex("#E63946"));
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            if (((x + std::abs(y - 32)) / 16) % 2 == 0) img.set(x, y, hex("#FFFFFF"));
    return img;
}

Image dirt_texture() {
    Image img(128, 128, hex("#B08D5E"));
    img.speckle(0.14f, 41);
    return img;
}

Image wood_texture() {
    Image img(64, 64, hex("#9C7048"));
    for (int y = 0; y < 64; y += 8) img.rect(0, y, 64, 1, hex("#7A5434"));
    img.speckle(0.06f, 51);
    return img;
}

}  // namespace artgen
