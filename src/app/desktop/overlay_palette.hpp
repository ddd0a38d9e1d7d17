#pragma once
// The colours the window's own overlay screens (Controls on F1, Options on F2) share with the
// UI kit's panels: the dark backdrop over the game, the warm panel, its ink, the cells, the
// chosen cell in the primary orange and the secondary blue. sRGB, 0..1.

#include "engine/color.hpp"

namespace app::overlay {

constexpr engine::Color rgb(int hex, float alpha = 1) {
    return {static_cast<float>((hex >> 16) & 0xFF) / 255.0f,
            static_cast<float>((hex >> 8) & 0xFF) / 255.0f, static_cast<float>(hex & 0xFF) / 255.0f,
            alpha};
}

inline constexpr engine::Color kBackdrop = rgb(0x14171F, 0.85f);
inline constexpr engine::Color kPanel = rgb(0xFFF8EC);
inline constexpr engine::Color kInk = rgb(0x1E2430);
inline constexpr engine::Color kCell = rgb(0xE9E1D2);
inline constexpr engine::Color kChosen = rgb(0xFF9F1C);
inline constexpr engine::Color kSecondary = rgb(0x2B4C7E);

}  // namespace app::overlay
