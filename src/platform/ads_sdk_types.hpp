#pragma once
// Values of the simulated mobile ads SDK: ad kinds, banner sizes and screen positions, requests
// with extras, errors, rewards, paid values and the initialisation status.
// Needs: nothing.
// Gives: plain values that the SDK and its callers copy freely, plus the banner geometry the
// front-end draws with.
// Threading: values only; nothing here is shared between threads or guarded by the SDK's lock.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The kinds the SDK counts requests and shows for. A banner created with the medium-rectangle
// size counts as LargeBanner, a banner of any other size as Banner.
enum class AdKind { Banner, LargeBanner, Interstitial, Rewarded, AppOpen };
inline constexpr std::size_t kAdKindCount = 5;

// "banner", "large-banner", "interstitial", "rewarded", "app-open": the words scenarios use.
std::string_view ad_kind_name(AdKind kind);
std::optional<AdKind> parse_ad_kind(std::string_view name);

// A banner's size in screen units (dp on a phone, window pixels on the desktop).
struct AdSize {
    int width = 320;
    int height = 50;
    bool full_width = false;  // smart banner: the screen's width and a height the SDK picks

    static constexpr AdSize banner() { return {320, 50, false}; }
    static constexpr AdSize large_banner() { return {320, 100, false}; }
    static constexpr AdSize medium_rectangle() { return {300, 250, false}; }
    static constexpr AdSize leaderboard() { return {728, 90, false}; }
    static constexpr AdSize smart_banner() { return {0, 0, true}; }

    friend bool operator==(const AdSize&, const AdSize&) = default;
};

// Where a banner sits: Top and Bottom are centred horizontally, Center in both directions.
enum class AdPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };

// A rectangle in screen units, origin at the screen's top-left corner, y growing downwards.
struct AdScreenRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    friend bool operator==(const AdScreenRect&, const AdScreenRect&) = default;
};

// The smart banner's height for a screen height: 32 up to 400 units, 50 up to 720, else 90.
int smart_banner_height(int screen_height);
// The banner's rectangle on a screen of that size; a banner wider than the screen overhangs
// its right edge rather than moving left of 0.
AdScreenRect banner_rect(AdSize size, AdPosition position, int screen_width, int screen_height);

enum class ScreenOrientation { Portrait, LandscapeLeft, LandscapeRight };

// What an ad request carries: key-value extras (the ad manager sends "npa" only).
class AdRequest {
  public:
    using Extras = std::map<std::string, std::string, std::less<>>;

    class Builder {
      public:
        // A second value for the same key replaces the first.
        Builder& add_extra(std::string key, std::string value);
        AdRequest build() const { return AdRequest(extras_); }

      private:
        Extras extras_;
    };

    AdRequest() = default;
    std::optional<std::string> extra(std::string_view key) const;
    const Extras& extras() const { return extras_; }

  private:
    explicit AdRequest(Extras extras) : extras_(std::move(extras)) {}
    Extras extras_;
};

// Every failure the SDK reports carries a message for the log.
struct AdError {
    std::string message;
};

// What a rewarded ad watched to the end pays, as the ad network reports it.
struct Reward {
    std::string type;
    double amount = 0;
};

// The revenue of one paid event: an ISO 4217 currency code and millionths of that currency.
struct AdValue {
    std::string currency_code;
    std::int64_t value_micros = 0;
};

struct AdapterStatus {
    bool ready = false;
    std::string description;
};

// Handed to the initialisation callback: the state of each mediation adapter by class name.
struct InitializationStatus {
    std::map<std::string, AdapterStatus> adapters;
};

// One load request as the SDK received it.
struct AdRequestRecord {
    std::string ad_unit_id;
    std::string npa;  // the request's "npa" extra, empty when it had none
    friend bool operator==(const AdRequestRecord&, const AdRequestRecord&) = default;
};

// "ID npa=1", or just "ID" when the request had no npa extra.
std::string to_string(const AdRequestRecord& record);

}  // namespace engine
