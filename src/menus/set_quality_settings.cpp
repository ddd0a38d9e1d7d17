#include "menus/set_quality_settings.hpp"

#include <array>

#include "engine/device.hpp"
#include "engine/reflection.hpp"
#include "engine/runtime.hpp"

namespace curbside {

namespace {
// Highest memory size (MB) of each quality level; above the last one the level is 3.
constexpr std::array<int32_t, 3> kMemoryCeilings = {1024, 2048, 3072};
}  // namespace

int32_t SetQualitySettings::qualityForMemory(int32_t memory_mb) {
    int32_t level = 0;
    while (level < static_cast<int32_t>(kMemoryCeilings.size()) &&
           memory_mb > kMemoryCeilings[level])
        ++level;
    return level;
}

void SetQualitySettings::SetQuality() {
    engine::Device& device = engine::device();
    device.set_quality_level(qualityForMemory(device.system_memory_mb()), true);
}

void SetQualitySettings::start() {
    SetQuality();
}

static const engine::Register<SetQualitySettings> registration("SetQualitySettings", [](auto& t) {
    t.static_op("SetQuality", &SetQualitySettings::SetQuality);
});

}  // namespace curbside
