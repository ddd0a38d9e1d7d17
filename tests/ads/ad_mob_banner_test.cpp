// The ad manager's banner slots: show, hide, a load that completes after a hide, a show while a
// chain is in flight, and the two slots side by side.

#include <gtest/gtest.h>

#include "ads/ads_test_support.hpp"

namespace curbside::testing {
namespace {

using engine::AdKind;

// Drives the small and the large banner slot of one manager against the simulated SDK and checks
// the log, the SDK's requests and what is on screen. The fixture builds its manager with
// ready_manager() before a test body starts, so initialisation is over, consent is off (hence
// npa=1 in the requests) and no banner has been asked for yet. A test then calls the static front
// or the manager itself and steps frames. A request leaves within the call, while its result shows
// only after the load latency has passed in frames.
class AdMobBannerTest : public AdsRun {
  protected:
    // The base class has already built the runtime and installed the SDK here, and this
    // initialiser needs both.
    AdMobManager& m = ready_manager();
    void show_top() { TuvoAdsManager::ShowBannerAd(BannerSize::SmartBanner, BannerPosition::Top); }
    // The medium rectangle lands in the large slot, whose state and requests are separate from
    // those show_top() touches.
    void show_rect() {
        TuvoAdsManager::ShowRectBanner(BannerSize::MediumRectangle, BannerPosition::BottomRight);
    }
};

TEST_F(AdMobBannerTest, AShownBannerAppearsOnceLoadedAndAHideRemovesIt) {
    EXPECT_EQ(lines_of([&] { show_top(); }),
              (Lines{"Tuvo Plugin::ShowBanner Called", kBannerRequest}));
    EXPECT_TRUE(m.isBannerLoading);
    EXPECT_FALSE(sdk().banner_on_screen(AdKind::Banner)) << "empty until it loads";
    // 0.55 s is 33 frames: 30 for the load and a few spare for the manager to handle the event.
    EXPECT_EQ(lines_of([&] { seconds(kLatency + 0.05); }),
              Lines{mgr("HandleBannerAdLoaded event received")});
    EXPECT_TRUE(sdk().banner_on_screen(AdKind::Banner));
    EXPECT_FALSE(m.isBannerLoading);
    TuvoAdsManager::HideBannerAd();
    EXPECT_FALSE(sdk().banner_on_screen(AdKind::Banner));
    EXPECT_EQ(m.bannerStatus, BannerStatus::Hiding);
    EXPECT_FALSE(m.bannerView) << "the slot holds no banner after a hide";
}

TEST_F(AdMobBannerTest, HideBeforeTheLoadCompletesLeavesNothingOnScreen) {
    show_top();
    // Five frames are well short of the 30 a load takes, so the hide meets a request still in
    // flight.
    frames(5);
    TuvoAdsManager::HideBannerAd();
    EXPECT_FALSE(m.isBannerLoading) << "the hide ends the chain";
    Lines later = lines_of([&] { seconds(2 * kLatency); });
    EXPECT_EQ(later, Lines{}) << "no event of the destroyed banner is handled";
    EXPECT_FALSE(sdk().banner_on_screen(AdKind::Banner));
    // An empty screen now would not rule out a banner that appeared briefly; the count does.
    EXPECT_EQ(sdk().shown_count(AdKind::Banner), 0);
}

TEST_F(AdMobBannerTest, ALoadCompletingWhileHidingIsHiddenAtOnce) {
    // Sets the status to Hiding first. The load below leaves it so, and the loaded handler then
    // hides the banner it has just received.
    TuvoAdsManager::HideBannerAd();
    m.LoadBannerAd(BannerSize::SmartBanner, BannerPosition::Top);  // a load without a show
    EXPECT_EQ(lines_of([&] { seconds(kLatency + 0.05); }),
              (Lines{mgr("HandleBannerAdLoaded event received"),
                     mgr("HandleBannerAdHide Call Received")}));
    EXPECT_FALSE(sdk().banner_on_screen(AdKind::Banner));
    EXPECT_FALSE(m.bannerView);
    EXPECT_EQ(m.bannerStatus, BannerStatus::Hiding);
}

TEST_F(AdMobBannerTest, AShowWhileAChainIsInFlightKeepsItsSizeAndPosition) {
    show_top();
    // Calls the manager directly, because the static front would write its own line and the log
    // could not be empty.
    Lines second =
        lines_of([&] { m.ShowBannerAd(BannerSize::MediumRectangle, BannerPosition::BottomRight); });
    EXPECT_EQ(second, Lines{}) << "only the status is set again";
    EXPECT_EQ(m.bannerAdSize, BannerSize::SmartBanner);
    EXPECT_EQ(m.bannerAdPosition, BannerPosition::Top);
    seconds(kLatency + 0.05);
    EXPECT_EQ(requests(AdKind::Banner), Lines{"banner-0 npa=1"});
    EXPECT_EQ(requests(AdKind::LargeBanner), Lines{}) << "no medium rectangle was requested";
    auto on = sdk().banners_on_screen();
    ASSERT_EQ(on.size(), 1u);
    EXPECT_EQ(on[0].position, engine::AdPosition::Top);
}

TEST_F(AdMobBannerTest, AShowWhileDisplayedReplacesTheBannerFromTheFirstId) {
    sdk().set_unit_fail("banner-0", "No fill");
    show_top();
    seconds(2 * kLatency + 0.05);  // banner-1 on screen
    ASSERT_TRUE(sdk().banner_on_screen(AdKind::Banner));
    EXPECT_EQ(m.bannerIndex, 1);
    // The new show starts again at banner-0, which must fill now or the chain would fall back to
    // banner-1 as before.
    sdk().set_unit_fill("banner-0");
    show_top();
    EXPECT_FALSE(sdk().banner_on_screen(AdKind::Banner)) << "the displayed one is destroyed";
    EXPECT_EQ(m.bannerIndex, 0);
    seconds(kLatency + 0.05);
    EXPECT_TRUE(sdk().banner_on_screen(AdKind::Banner));
    EXPECT_EQ(requests(AdKind::Banner),
              (Lines{"banner-0 npa=1", "banner-1 npa=1", "banner-0 npa=1"}));
}

TEST_F(AdMobBannerTest, TwoFailingIdsLeaveAnEmptySlot) {
    sdk().set_unit_fail("banner-0", "No fill");
    sdk().set_unit_fail("banner-1", "Network error");
    Lines lines = lines_of([&] {
        show_top();
        seconds(2 * kLatency + 0.05);
    });
    // The second request line comes before the first failure message: the handler starts the
    // fallback before it writes its own line.
    EXPECT_EQ(lines,
              (Lines{"Tuvo Plugin::ShowBanner Called", kBannerRequest, kBannerRequest,
                     mgr("HandleFailedToReceiveBannerAd event received with message: No fill"),
                     mgr("HandleFailedToReceiveBannerAd event received with message: "
                         "Network error")}));
    EXPECT_FALSE(m.isBannerLoading);
    EXPECT_FALSE(sdk().banner_on_screen(AdKind::Banner));
}

TEST_F(AdMobBannerTest, ThePauseSequenceLeavesOnlyTheLargeBanner) {
    show_top();
    seconds(kLatency + 0.05);
    show_rect();
    // Hides the small slot while the large one is still loading; that load must go on undisturbed.
    TuvoAdsManager::HideBannerAd();
    seconds(kLatency + 0.05);
    EXPECT_FALSE(sdk().banner_on_screen(AdKind::Banner));
    EXPECT_TRUE(sdk().banner_on_screen(AdKind::LargeBanner));
    auto on = sdk().banners_on_screen();
    ASSERT_EQ(on.size(), 1u);
    EXPECT_EQ(on[0].size, engine::AdSize::medium_rectangle());
    EXPECT_EQ(on[0].position, engine::AdPosition::BottomRight);
    m.HideAllBannerAds();
    EXPECT_TRUE(sdk().banners_on_screen().empty());
    EXPECT_EQ(m.largeBannerStatus, BannerStatus::Hiding);
}

TEST_F(AdMobBannerTest, ATapAndTheReturnAreOnlyLogged) {
    show_rect();
    seconds(kLatency + 0.05);
    ASSERT_TRUE(sdk().tap_banner());
    // The tap only raises the event; its handler writes the line in the next frame.
    EXPECT_EQ(lines_of([&] { frames(1); }), Lines{mgr("HandleLargeBannerAdOpened event received")});
    ASSERT_TRUE(sdk().return_from_banner());
    EXPECT_EQ(lines_of([&] { frames(1); }), Lines{mgr("HandleLargeBannerAdClosed event received")});
    EXPECT_TRUE(sdk().banner_on_screen(AdKind::LargeBanner));
}

}  // namespace
}  // namespace curbside::testing
