/*
 * Keeps one ads configuration for the whole script and mirrors every change made to it into the
 * SDK of the running game, if one runs. Each setter writes the stored copy first and then looks
 * for the live service, so a setting given before launch waits in the copy until install() hands
 * it over. The query function stores nothing and reads the live service afresh on every call,
 * answering zero, "false" or "none" when there is no service.
 */
#include "app/scenario/scenario_ads.hpp"

#include <system_error>

#include "ads/ads_service.hpp"
#include "platform/ads_sdk.hpp"

namespace scenario {

using curbside::AdsService;

AdsSetup::AdsSetup(const std::filesystem::path& content_dir) {
    std::filesystem::path file = content_dir / "ads_sdk.json";
    std::error_code ec;
    // An empty folder is ruled out first, as the joined path would then be a bare file name looked
    // up in the working directory. With the error code passed in, a path that cannot be examined
    // counts as absent and the default configuration stays.
    if (!content_dir.empty() && std::filesystem::exists(file, ec))
        config_ = engine::load_ads_sdk_config(file);
}

void AdsSetup::set_init_latency(double seconds) {
    config_.init_latency = seconds;
    if (AdsService* s = AdsService::find()) s->sdk().set_init_latency(seconds);
}

void AdsSetup::set_load_latency(double seconds) {
    config_.load_latency = seconds;
    if (AdsService* s = AdsService::find()) s->sdk().set_load_latency(seconds);
}

void AdsSetup::set_unit_load(const std::string& unit, std::optional<std::string> error) {
    // An empty optional wipes the stored error, so the unit fills again in later runs too.
    config_.units[unit].load_error = error;
    AdsService* s = AdsService::find();
    if (!s) return;
    if (error)
        s->sdk().set_unit_fail(unit, *error);
    else
        s->sdk().set_unit_fill(unit);
}

void AdsSetup::set_unit_show_error(const std::string& unit, std::string error) {
    config_.units[unit].show_error = error;
    if (AdsService* s = AdsService::find()) s->sdk().set_unit_show_fail(unit, error);
}

void AdsSetup::install(engine::Runtime& runtime) const {
    AdsService::install(runtime, config_);
}

std::optional<std::string> ads_query(std::string_view query, std::string_view kind_word) {
    AdsService* service = AdsService::find();
    if (query == "ad-on-screen") {
        // The kind word is not looked at here, so this query may pass an empty one.
        auto on = service ? service->sdk().fullscreen_on_screen() : std::nullopt;
        return on ? std::string(engine::ad_kind_name(on->kind)) : "none";
    }
    auto kind = engine::parse_ad_kind(kind_word);
    if (!kind) return std::nullopt;
    if (query == "banner-on-screen") {
        if (*kind != engine::AdKind::Banner && *kind != engine::AdKind::LargeBanner)
            return std::nullopt;
        return service && service->sdk().banner_on_screen(*kind) ? "true" : "false";
    }
    if (query == "ads-shown")
        return std::to_string(service ? service->sdk().shown_count(*kind) : 0);
    // ads-requests
    std::string text;
    if (service)
        for (const auto& record : service->sdk().requests(*kind))
            text += (text.empty() ? "" : " | ") + engine::to_string(record);
    return text.empty() ? "none" : text;
}

}  // namespace scenario
