// The ad manager's interstitials and rewarded videos: availability that starts loads, shows,
// reloads after use, show failures, and the reward handed to the main thread.

#include <gtest/gtest.h>

#include <thread>

#include "ads/ads_test_support.hpp"

namespace curbside::testing {
namespace {

using engine::AdKind;

// Takes the interstitial and the rewarded video through show, close, failure and reload. The
// fixture's manager starts with both loaded, so a first show succeeds and the request lists
// already hold one entry per kind. A show request for an ad that is not loaded starts a load
// instead. SDK events are handled in the frame after they are raised; an earned reward then only
// sets isRewarded, and the following per-frame step runs the callback and starts the next load.
class AdMobFullscreenTest : public AdsRun {
  protected:
    AdMobManager& m = ready_manager();
    int rewards = 0;
    int no_video = 0;
    // A default thread id matches no running thread, so the later comparison also fails if the
    // callback did not run.
    std::thread::id reward_thread;

    AdCallback reward() {
        return [this] {
            ++rewards;
            reward_thread = std::this_thread::get_id();
        };
    }
    // The second callback runs at once when no video is loaded, so no_video counts the requests
    // that found nothing to show.
    void ask_rewarded() {
        TuvoAdsManager::ShowRewardedAd(reward(), [this] { ++no_video; });
    }
};

TEST_F(AdMobFullscreenTest, ThreeInterstitialRequestsWhileLoadingStartOneChain) {
    AdMobManager& fresh = m;
    TuvoAdsManager::InitializeAds(false);  // replaces the loaded interstitial
    // After 33 frames the second initialisation has completed and its interstitial load, about 30
    // frames long, is still in flight.
    seconds(kLatency + 0.05);
    ASSERT_TRUE(fresh.isInterLoading);
    for (int i = 0; i < 3; ++i) TuvoAdsManager::ShowInterstitialAd();
    EXPECT_EQ(sdk().fullscreen_on_screen(), std::nullopt);
    // One request is from the fixture and one from the second initialisation; the three shows
    // added none.
    EXPECT_EQ(requests(AdKind::Interstitial), (Lines{"inter-0 npa=1", "inter-0 npa=1"}));
    seconds(kLatency);
    EXPECT_EQ(requests(AdKind::Interstitial).size(), 2u);
}

TEST_F(AdMobFullscreenTest, AClosedInterstitialReloadsFromTheFirstIdAtOnce) {
    // The fixture leaves the index at 0, so without this the check for a reset to 0 would prove
    // nothing.
    m.interIndex = 1;
    TuvoAdsManager::ShowInterstitialAd();
    ASSERT_TRUE(sdk().fullscreen_on_screen());
    EXPECT_EQ(sdk().fullscreen_on_screen()->kind, AdKind::Interstitial);
    EXPECT_EQ(lines_of([&] { frames(1); }),
              Lines{mgr("HandleInterstitialAdOpened event received")});
    ASSERT_TRUE(sdk().close_fullscreen());
    EXPECT_EQ(lines_of([&] { frames(1); }),
              Lines{mgr("HandleInterstitialAdClosed event received")});
    EXPECT_TRUE(m.isInterLoading);
    EXPECT_EQ(m.interIndex, 0);
    EXPECT_EQ(requests(AdKind::Interstitial), (Lines{"inter-0 npa=1", "inter-0 npa=1"}));
    EXPECT_EQ(sdk().shown_count(AdKind::Interstitial), 1);
}

TEST_F(AdMobFullscreenTest, AFailedInterstitialShowLeavesTheNextRequestToReload) {
    // The load has already succeeded; only showing this unit fails.
    sdk().set_unit_show_fail("inter-0", "Player crashed");
    TuvoAdsManager::ShowInterstitialAd();
    frames(1);
    EXPECT_EQ(sdk().fullscreen_on_screen(), std::nullopt);
    Lines next = lines_of([] { TuvoAdsManager::ShowInterstitialAd(); });
    EXPECT_EQ(next, Lines{"Tuvo Plugin::InterstitialAd Called"}) << "nothing shows";
    EXPECT_TRUE(m.isInterLoading) << "the question started a new chain";
    EXPECT_EQ(requests(AdKind::Interstitial).size(), 2u);
}

TEST_F(AdMobFullscreenTest, AnEarnedRewardRunsTheCallbackOnceOnTheMainThreadAndReloads) {
    ask_rewarded();
    ASSERT_TRUE(sdk().fullscreen_on_screen());
    frames(1);
    ASSERT_TRUE(sdk().user_earned_reward());
    ASSERT_TRUE(sdk().close_fullscreen());
    EXPECT_EQ(lines_of([&] { frames(1); }), (Lines{mgr("HandleRewardedAdRewarded event received"),
                                                   mgr("HandleRewardedAdClosed event received")}));
    EXPECT_EQ(rewards, 0) << "delivered by the next per-frame step";
    EXPECT_TRUE(m.isRewarded);
    // The frame before handled the SDK events and set the flag; this one delivers the reward.
    EXPECT_EQ(lines_of([&] { frames(1); }), Lines{mgr("Giving Reward")});
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(reward_thread, std::this_thread::get_id());
    EXPECT_FALSE(m.isRewarded);
    EXPECT_TRUE(m.isRewardedLoading) << "a new chain from the first id";
    EXPECT_EQ(requests(AdKind::Rewarded), (Lines{"rewarded-0 npa=1", "rewarded-0 npa=1"}));
    // A further 60 frames would expose a second delivery if the flag had stayed set.
    seconds(1);
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(count(mgr("Giving Reward")), 1);
    EXPECT_EQ(no_video, 0);
}

TEST_F(AdMobFullscreenTest, AVideoClosedEarlyPaysNothingAndIsNotReloaded) {
    ask_rewarded();
    sdk().close_fullscreen();
    // A reload started by the close would appear in the request list well within this second.
    seconds(1);
    EXPECT_EQ(rewards, 0);
    EXPECT_EQ(requests(AdKind::Rewarded).size(), 1u);
    ask_rewarded();  // the used video no longer counts as loaded
    EXPECT_EQ(no_video, 1);
    // The added request comes from the second ask itself, which found no video and started a
    // chain.
    EXPECT_EQ(requests(AdKind::Rewarded).size(), 2u);
}

TEST_F(AdMobFullscreenTest, ANewShowRequestDropsARewardNotYetDelivered) {
    ask_rewarded();
    sdk().user_earned_reward();
    sdk().close_fullscreen();
    // Running a frame here would deliver the reward and leave nothing to drop.
    ads.settle();  // the events are handled; the delivery step comes with the next frame
    ASSERT_TRUE(m.isRewarded);
    // A new video before that step: asking loads one at once, the next request shows it.
    sdk().set_load_latency(0);
    ask_rewarded();
    EXPECT_EQ(no_video, 1);
    // With zero latency the new video finishes loading here without a frame, so isRewarded is not
    // consumed in between.
    ads.settle();
    int second = 0;
    TuvoAdsManager::ShowRewardedAd([&] { ++second; });
    EXPECT_FALSE(m.isRewarded);
    ASSERT_TRUE(sdk().fullscreen_on_screen());
    frames(1);
    EXPECT_EQ(count(mgr("Giving Reward")), 0) << "the earlier reward was dropped";
    sdk().user_earned_reward();
    sdk().close_fullscreen();
    // One frame handles the reward and close events, the second runs the callback.
    frames(2);
    EXPECT_EQ(second, 1) << "the new video's reward runs the new callback";
    EXPECT_EQ(rewards, 0);
}

TEST_F(AdMobFullscreenTest, AVideoShownWithoutACallbackStillReloadsAfterItsReward) {
    // Delivery has to cope with an empty callback: the log line and the reload do not depend on
    // having one.
    m.ShowRewardedAd({});
    sdk().user_earned_reward();
    sdk().close_fullscreen();
    frames(2);
    EXPECT_EQ(count(mgr("Giving Reward")), 1);
    EXPECT_TRUE(m.isRewardedLoading);
}

TEST_F(AdMobFullscreenTest, AFailedRewardedShowIsLogged) {
    sdk().set_unit_show_fail("rewarded-0", "Player crashed");
    ask_rewarded();
    EXPECT_EQ(lines_of([&] { frames(1); }),
              Lines{mgr("HandleRewardedAdFailedToShow event received with message: "
                        "Player crashed")});
    EXPECT_EQ(rewards, 0);
    EXPECT_EQ(no_video, 0) << "it was available when asked";
}

}  // namespace
}  // namespace curbside::testing
