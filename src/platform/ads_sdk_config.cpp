// Reading the simulated ads SDK's configuration file.
// Needs: JSON text and the file's name for messages.
// Gives: an AdsSdkConfig, or an AdsSdkConfigError whose message starts with the file name and
// then names the field (`units["ID"].show`), so a typo in content is found without a debugger.
// How: parse with nlohmann/json, then walk the object; unknown keys are errors because a
// misspelt key would otherwise silently mean "fill".
// Threading: runs on the caller's thread and touches no shared state.

#include "platform/ads_sdk_config.hpp"
#include "engine/file_text.hpp"

#include <cmath>
#include <nlohmann/json.hpp>

namespace engine {

namespace {

using nlohmann::json;

class Reader {
  public:
    explicit Reader(std::string_view source) : source_(source) {}

    [[noreturn]] void fail(const std::string& field, const std::string& what) const {
        std::string where = field.empty() ? std::string(source_) : source_ + ": " + field;
        throw AdsSdkConfigError(where + ": " + what);
    }

    void only_keys(const json& object, const std::string& field,
                   std::initializer_list<std::string_view> allowed) const {
        for (const auto& [key, value] : object.items()) {
            bool known = false;
            for (auto name : allowed) known = known || key == name;
            if (!known) fail(join(field, key), "unknown key");
        }
    }

    double latency(const json& object, std::string_view key, double fallback) const {
        auto it = object.find(key);
        if (it == object.end()) return fallback;
        if (!it->is_number()) fail(std::string(key), "expected a number of seconds");
        double seconds = it->get<double>();
        if (!is_valid_latency(seconds)) fail(std::string(key), "expected seconds >= 0");
        return seconds;
    }

    std::optional<std::string> text(const json& object, std::string_view key,
                                    const std::string& field) const {
        auto it = object.find(key);
        if (it == object.end()) return std::nullopt;
        if (!it->is_string()) fail(join(field, key), "expected a string");
        return it->get<std::string>();
    }

    // "fill"/"ok" gives false, "fail" true, an absent key false.
    bool fails(const json& unit, std::string_view key, std::string_view ok,
               const std::string& field) const {
        auto word = text(unit, key, field);
        if (!word || *word == ok) return false;
        if (*word == "fail") return true;
        fail(join(field, key),
             "expected \"" + std::string(ok) + "\" or \"fail\", got \"" + *word + "\"");
    }

    AdUnitOutcome unit(const json& value, const std::string& field) const {
        if (!value.is_object()) fail(field, "expected an object");
        only_keys(value, field, {"load", "show", "message"});
        auto message = text(value, "message", field);
        AdUnitOutcome outcome;
        if (fails(value, "load", "fill", field))
            outcome.load_error = message.value_or(std::string(kDefaultLoadError));
        if (fails(value, "show", "ok", field))
            outcome.show_error = message.value_or(std::string(kDefaultShowError));
        return outcome;
    }

    static std::string join(const std::string& field, std::string_view key) {
        return field.empty() ? std::string(key) : field + "." + std::string(key);
    }

  private:
    std::string source_;
};

}  // namespace

bool is_valid_latency(double seconds) {
    return std::isfinite(seconds) && seconds >= 0;
}

AdsSdkConfig parse_ads_sdk_config(std::string_view json_text, std::string_view source) {
    Reader reader(source);
    json root;
    try {
        root = json::parse(json_text.begin(), json_text.end());
    } catch (const json::exception& e) {  // parse_error, or out_of_range for a number like 1e999
        reader.fail("", std::string("not valid JSON (") + e.what() + ")");
    }
    if (!root.is_object()) reader.fail("", "expected a JSON object at the top level");
    reader.only_keys(root, "", {"init_latency", "load_latency", "units"});

    AdsSdkConfig config;
    config.init_latency = reader.latency(root, "init_latency", config.init_latency);
    config.load_latency = reader.latency(root, "load_latency", config.load_latency);
    if (auto units = root.find("units"); units != root.end()) {
        if (!units->is_object()) reader.fail("units", "expected an object of ad unit ids");
        for (const auto& [id, value] : units->items()) {
            if (id.empty()) reader.fail("units", "an ad unit id is empty");
            config.units[id] = reader.unit(value, "units[\"" + id + "\"]");
        }
    }
    return config;
}

AdsSdkConfig load_ads_sdk_config(const std::filesystem::path& file) {
    return parse_ads_sdk_config(read_file<AdsSdkConfigError>(file), file.string());
}

}  // namespace engine
