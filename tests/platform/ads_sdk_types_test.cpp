// Values of the simulated ads SDK: the kind words scenarios use, request extras, and where a
// banner of each size and position sits on the screen.

#include "platform/ads_sdk_types.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace engine {
namespace {

TEST(AdsSdkTypes, KindWordsReadBackToTheirKind) {
    for (AdKind kind : {AdKind::Banner, AdKind::LargeBanner, AdKind::Interstitial, AdKind::Rewarded,
                        AdKind::AppOpen}) {
        EXPECT_EQ(parse_ad_kind(ad_kind_name(kind)), kind) << ad_kind_name(kind);
    }
    EXPECT_EQ(ad_kind_name(AdKind::LargeBanner), "large-banner");
    EXPECT_EQ(ad_kind_name(AdKind::AppOpen), "app-open");
    EXPECT_EQ(parse_ad_kind("Banner"), std::nullopt);
}

TEST(AdsSdkTypes, ARequestKeepsTheLastValueOfEachExtra) {
    AdRequest request = AdRequest::Builder()
                            .add_extra("npa", "0")
                            .add_extra("npa", "1")
                            .add_extra("a", "b")
                            .build();
    EXPECT_EQ(request.extra("npa"), "1");
    EXPECT_EQ(request.extra("missing"), std::nullopt);
    EXPECT_EQ(request.extras().size(), 2u);
    EXPECT_EQ(to_string(AdRequestRecord{"id", "1"}), "id npa=1");
    EXPECT_EQ(to_string(AdRequestRecord{"id", ""}), "id");
}

TEST(AdsSdkTypes, BannerRectanglesOnAScreen) {
    struct Case {
        AdSize size;
        AdPosition position;
        int screen_width, screen_height;
        AdScreenRect expected;
    };
    const std::vector<Case> cases = {
        // The smart banner spans the width; its height follows the screen's height.
        {AdSize::smart_banner(), AdPosition::Top, 1920, 1080, {0, 0, 1920, 90}},
        {AdSize::smart_banner(), AdPosition::Bottom, 800, 720, {0, 670, 800, 50}},
        {AdSize::smart_banner(), AdPosition::Top, 640, 400, {0, 0, 640, 32}},
        {AdSize::medium_rectangle(), AdPosition::BottomRight, 1920, 1080, {1620, 830, 300, 250}},
        {AdSize::medium_rectangle(), AdPosition::TopLeft, 1920, 1080, {0, 0, 300, 250}},
        {AdSize::banner(), AdPosition::Top, 1000, 500, {340, 0, 320, 50}},
        {AdSize::banner(), AdPosition::Center, 1000, 500, {340, 225, 320, 50}},
        {AdSize::banner(), AdPosition::TopRight, 1000, 500, {680, 0, 320, 50}},
        {AdSize::banner(), AdPosition::BottomLeft, 1000, 500, {0, 450, 320, 50}},
        // Wider than the screen: it overhangs the right edge instead of leaving the left.
        {AdSize::leaderboard(), AdPosition::BottomRight, 600, 400, {0, 310, 728, 90}},
    };
    for (const Case& c : cases) {
        AdScreenRect rect = banner_rect(c.size, c.position, c.screen_width, c.screen_height);
        EXPECT_EQ(rect, c.expected)
            << "position " << static_cast<int>(c.position) << " on " << c.screen_width << "x"
            << c.screen_height << ": got " << rect.x << "," << rect.y << " " << rect.width << "x"
            << rect.height;
    }
}

}  // namespace
}  // namespace engine
