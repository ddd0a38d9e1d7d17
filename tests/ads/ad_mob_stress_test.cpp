// The ad manager driven from the main thread while the SDK's thread raises randomised events
// at the same time: no data race (run under ThreadSanitizer by CI), every reward callback on the
// main thread, and never more callbacks than rewards earned.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <thread>

#include "ads/ads_test_support.hpp"

namespace curbside::testing {
namespace {

TEST(AdMobStress, RandomSdkEventsWhileTheMainThreadDrivesTheManager) {
    engine::AdsSdkConfig config;
    config.init_latency = 0.002;
    config.load_latency = 0.002;
    engine::Runtime rt{engine::RunConfig{}};
    AdsService& ads = AdsService::install(rt, config);
    engine::AdsSdk& sdk = ads.sdk();

    // Events handled on the main thread, counted by the log lines their handlers write.
    int events = 0;
    int earned = 0;
    rt.log().add_sink([&](std::string_view line) {
        if (line.ends_with("event received") ||
            line.find("event received with message") != std::string_view::npos)
            ++events;
        if (line == mgr("HandleRewardedAdRewarded event received")) ++earned;
    });

    engine::Object& o = rt.world().create_object("AdMobManager");
    AdMobManager& m = o.add_component<AdMobManager>();
    const std::vector<std::string> units = {"u0", "u1", "u2"};
    m.interID = m.rewardedID = m.bannerID = m.BigBannerID = units;

    const std::thread::id main = std::this_thread::get_id();
    int callbacks = 0;
    int off_main = 0;
    AdCallback reward = [&] {
        ++callbacks;
        if (std::this_thread::get_id() != main) ++off_main;
    };

    std::mt19937 rng(20261223);
    auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
    double t = 0;
    TuvoAdsManager::InitializeAds(false);
    for (int step = 0; events < 10000 && step < 400000; ++step) {
        if (step % 1000 == 0) rt.log().clear();  // the sink has counted them
        switch (pick(14)) {
            case 0:
                TuvoAdsManager::ShowInterstitialAd();
                break;
            case 1:
                TuvoAdsManager::ShowRewardedAd(reward);
                break;
            case 2:
                TuvoAdsManager::ShowBannerAd(BannerSize::SmartBanner, BannerPosition::Top);
                break;
            case 3:
                TuvoAdsManager::HideBannerAd();
                break;
            case 4:
                TuvoAdsManager::ShowRectBanner(BannerSize::MediumRectangle,
                                               BannerPosition::BottomRight);
                break;
            case 5:
                TuvoAdsManager::HideLargeBanner();
                break;
            case 6:
                sdk.close_fullscreen();
                break;
            case 7:
                sdk.user_earned_reward();
                break;
            case 8:
                pick(2) ? sdk.tap_banner() : sdk.return_from_banner();
                break;
            case 9:
                if (pick(2))
                    sdk.set_unit_fail(units[pick(3)], "No fill");
                else
                    sdk.set_unit_fill(units[pick(3)]);
                break;
            case 10:
                sdk.set_load_latency(pick(4) * 0.001);
                break;
            case 11:
                if (pick(20) == 0) TuvoAdsManager::InitializeAds(pick(2) == 1);
                break;
            default:
                // The SDK thread delivers what falls due while the main thread goes on.
                t = std::max(t, sdk.now()) + 0.001 * (1 + pick(3));
                sdk.advance_to(t);
                if (pick(3) == 0) rt.run_frame(kFrame);  // handles what was posted
                break;
        }
    }
    rt.run_frame(kFrame);
    rt.run_frame(kFrame);
    EXPECT_GE(events, 10000);
    EXPECT_EQ(off_main, 0) << "a reward callback ran off the main thread";
    EXPECT_LE(callbacks, earned);
    EXPECT_GT(callbacks, 0) << "the run should have paid some rewards";
}

}  // namespace
}  // namespace curbside::testing
