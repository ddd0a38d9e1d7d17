// Values of the simulated mobile ads SDK: kind names, banner geometry, request extras.
// Threading: values only; nothing shared, nothing locked.

#include "platform/ads_sdk_types.hpp"

#include <algorithm>
#include <array>
#include <cassert>

namespace engine {

namespace {

// A word's place in the array is its AdKind's numeric value, and both functions below convert by
// that index. The enum, this list and kAdKindCount must therefore change together and in the same
// order.
constexpr std::array<std::string_view, kAdKindCount> kKindNames = {
    "banner", "large-banner", "interstitial", "rewarded", "app-open"};

}  // namespace

std::string_view ad_kind_name(AdKind kind) {
    auto index = static_cast<std::size_t>(kind);
    // Precondition: a kind cast from an integer must be below kAdKindCount.
    assert(index < kKindNames.size());
    return kKindNames[index];
}

// The match is exact and case-sensitive: "rewarded" gives Rewarded, "Rewarded" gives nullopt.
std::optional<AdKind> parse_ad_kind(std::string_view name) {
    for (std::size_t i = 0; i < kKindNames.size(); ++i) {
        if (kKindNames[i] == name) return static_cast<AdKind>(i);
    }
    return std::nullopt;
}

int smart_banner_height(int screen_height) {
    if (screen_height <= 400) return 32;
    if (screen_height <= 720) return 50;
    return 90;
}

AdScreenRect banner_rect(AdSize size, AdPosition position, int screen_width, int screen_height) {
    int width = size.full_width ? screen_width : size.width;
    // A smart banner's own size is 0 by 0, so both sides come from the screen: 1080 by 720 gives
    // 1080 by 50.
    int height = size.full_width ? smart_banner_height(screen_height) : size.height;
    int left = 0;
    // For a 320-wide banner on a 1080-wide screen, centre is 380 and right is 760. A 728-wide one
    // on 480 would get negative values, which the clamp turns into 0.
    int centre = std::max(0, (screen_width - width) / 2);
    int right = std::max(0, screen_width - width);
    int top = 0;
    int middle = std::max(0, (screen_height - height) / 2);
    int bottom = std::max(0, screen_height - height);

    switch (position) {
        case AdPosition::Top:
            return {centre, top, width, height};
        case AdPosition::Bottom:
            return {centre, bottom, width, height};
        case AdPosition::TopLeft:
            return {left, top, width, height};
        case AdPosition::TopRight:
            return {right, top, width, height};
        case AdPosition::BottomLeft:
            return {left, bottom, width, height};
        case AdPosition::BottomRight:
            return {right, bottom, width, height};
        case AdPosition::Center:
            return {centre, middle, width, height};
    }
    // Every enumerator returns above, so only a value outside the enum gets here.
    assert(false && "unknown AdPosition");
    return {};
}

AdRequest::Builder& AdRequest::Builder::add_extra(std::string key, std::string value) {
    extras_.insert_or_assign(std::move(key), std::move(value));
    return *this;
}

std::optional<std::string> AdRequest::extra(std::string_view key) const {
    // The map's std::less<> comparator lets find take the string_view without building a
    // std::string.
    auto it = extras_.find(key);
    if (it == extras_.end()) return std::nullopt;
    return it->second;
}

std::string to_string(const AdRequestRecord& record) {
    // The record keeps an absent npa and an empty one alike, so both print the bare id.
    if (record.npa.empty()) return record.ad_unit_id;
    return record.ad_unit_id + " npa=" + record.npa;
}

}  // namespace engine
