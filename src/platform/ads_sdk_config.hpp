#pragma once
// Configuration of the simulated mobile ads SDK: latencies and per-ad-unit outcomes.
// Needs: the text of a JSON file such as content/ads_sdk.json:
//     { "init_latency": 0.5, "load_latency": 0.5,
//       "units": { "ID": {"load": "fill"}, "ID2": {"load": "fail", "message": "No fill"},
//                  "ID3": {"show": "fail", "message": "Ad failed to show"} } }
// Every key is optional; latencies are seconds on the SDK's clock (default 0.5); "load" is
// "fill" or "fail", "show" is "ok" or "fail"; "message" is the error text of whichever fails.
// Ad unit ids not listed fill and show.
// Gives: a plain definition (AdsSdkConfig) or an AdsSdkConfigError naming the file and field.
// Threading: plain values; the SDK copies the definition and guards its copy with its lock.

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace engine {

struct AdUnitOutcome {
    std::optional<std::string> load_error;  // every load of the unit fails with this message
    std::optional<std::string> show_error;  // every show of the unit fails with this message
    friend bool operator==(const AdUnitOutcome&, const AdUnitOutcome&) = default;
};

struct AdsSdkConfig {
    double init_latency = 0.5;  // seconds from initialize() to its completion
    double load_latency = 0.5;  // seconds from a load request to its loaded / failed event
    std::map<std::string, AdUnitOutcome, std::less<>> units;
};

// Message texts used when the file says "fail" without a "message".
inline constexpr std::string_view kDefaultLoadError = "No fill";
inline constexpr std::string_view kDefaultShowError = "The ad failed to show";

class AdsSdkConfigError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Reads a configuration; `source` names the file in error messages ("content/ads_sdk.json:
// units["ID"].load: expected "fill" or "fail", got "maybe""). Throws AdsSdkConfigError.
AdsSdkConfig parse_ads_sdk_config(std::string_view json_text, std::string_view source);
AdsSdkConfig load_ads_sdk_config(const std::filesystem::path& file);

// A latency is a finite number of seconds, 0 or more.
bool is_valid_latency(double seconds);

}  // namespace engine
