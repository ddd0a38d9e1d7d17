#pragma once
// Picks the engine's graphics quality level from the device's memory size, each time its
// object is first activated (so the scene holding it decides whether a quality chosen in the
// menu survives a return to that scene). Nothing is stored.

#include <cstdint>

#include "engine/component.hpp"

namespace curbside {

class SetQualitySettings : public engine::Component {
  public:
    // The quality level for a system memory size in MB: 0 up to 1024, 1 up to 2048, 2 up to
    // 3072, 3 above.
    static int32_t qualityForMemory(int32_t memory_mb);
    // Applies that level to the device, expensive changes at once.
    static void SetQuality();

    void start() override;
};

}  // namespace curbside
