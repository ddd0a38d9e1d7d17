// Fuzz target: the simulated ads SDK's configuration text.
// Every input must end in a configuration or an AdsSdkConfigError; a configuration read from
// it has valid latencies and no empty ad unit id.

#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/ads_sdk_config.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        const engine::AdsSdkConfig config = engine::parse_ads_sdk_config(text, "fuzz.json");
        if (!engine::is_valid_latency(config.init_latency) ||
            !engine::is_valid_latency(config.load_latency))
            abort();
        for (const auto& [id, outcome] : config.units)
            if (id.empty()) abort();
    } catch (const engine::AdsSdkConfigError&) {
    }
    return 0;
}
