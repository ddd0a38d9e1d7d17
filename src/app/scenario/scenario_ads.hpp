#pragma once
// The simulated ads SDK as a scenario sets it up: latencies and per-ad-unit outcomes start from
// the content's ads_sdk.json, follow the script's `ads` commands, last across relaunches and
// are handed to each run's SDK at launch; a command given while the game runs also reaches
// the running SDK at once.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/ads_sdk_config.hpp"

namespace engine {
class Runtime;
}

namespace scenario {

class AdsSetup {
  public:
    // Reads <content_dir>/ads_sdk.json when there is one. Throws engine::AdsSdkConfigError.
    explicit AdsSetup(const std::filesystem::path& content_dir);

    // Latencies are checked by the caller (engine::is_valid_latency).
    void set_init_latency(double seconds);
    void set_load_latency(double seconds);
    void set_unit_load(const std::string& unit, std::optional<std::string> error);
    void set_unit_show_error(const std::string& unit, std::string error);

    // Gives the run its ads SDK, configured as set up so far, before its first scene loads.
    void install(engine::Runtime& runtime) const;

  private:
    engine::AdsSdkConfig config_;
};

// Query answers about the running game's SDK (ads-requests, ads-shown, ad-on-screen,
// banner-on-screen); std::nullopt when `kind` names no ad kind the query takes.
std::optional<std::string> ads_query(std::string_view query, std::string_view kind);

}  // namespace scenario
