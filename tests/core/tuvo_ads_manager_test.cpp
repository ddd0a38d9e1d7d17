// The ad facade: its log lines, and what it forwards to a provider and when.

#include "core/tuvo_ads_manager.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/log.hpp"
#include "engine/runtime.hpp"

namespace curbside {
namespace {

using Lines = std::vector<std::string>;

// Records each call as a log line, so that its place among the facade's lines shows.
class FakeProvider : public AdProvider {
  public:
    // What the two availability questions answer; a test flips them to pretend that an ad has
    // loaded.
    bool interstitial_loaded = false;
    bool rewarded_loaded = false;
    // Callbacks are stored and not run, so a test decides when the provider reports back and can
    // see whether one arrived at all.
    AdCallback kept_init;
    AdCallback kept_reward;

    void initializeAds(bool consent, AdCallback callBack) override {
        note(std::string("initializeAds ") + (consent ? "true" : "false"));
        kept_init = std::move(callBack);
    }
    void ShowBannerAd(BannerSize size, BannerPosition position) override {
        note("ShowBannerAd " + placement(size, position));
    }
    void HideBannerAd() override { note("HideBannerAd"); }
    void ShowLargeBannerAd(BannerSize size, BannerPosition position) override {
        note("ShowLargeBannerAd " + placement(size, position));
    }
    void HideLargeBannerAd() override { note("HideLargeBannerAd"); }
    bool isInterstitialAdAvailable() override {
        note("isInterstitialAdAvailable");
        return interstitial_loaded;
    }
    bool isRewardedAdAvailable() override {
        note("isRewardedAdAvailable");
        return rewarded_loaded;
    }
    void ShowInterstitialAd() override { note("ShowInterstitialAd"); }
    void ShowRewardedAd(AdCallback callback) override {
        note("ShowRewardedAd");
        kept_reward = std::move(callback);
    }

  private:
    // Writes to the current run's log, the same one the facade uses, so a runtime must be alive.
    // The prefix keeps these lines apart from the facade's own.
    static void note(const std::string& call) { engine::log("provider: " + call); }
    // Tells two values of each enum apart; any other size would read as MediumRectangle and any
    // other position as BottomRight.
    static std::string placement(BannerSize size, BannerPosition position) {
        return std::string(size == BannerSize::SmartBanner ? "SmartBanner" : "MediumRectangle") +
               (position == BannerPosition::Top ? " Top" : " BottomRight");
    }
};

// A global because the lookup lambdas capture nothing; changing it alters the answer without
// installing the lookup again.
FakeProvider* g_fake = nullptr;  // what the replaced lookup answers

class TuvoAdsManagerTest : public ::testing::Test {
  protected:
    engine::Runtime rt{engine::RunConfig{}};
    int no_video = 0;
    int rewarded = 0;
    int initialised = 0;

    // The test's FakeProvider was a local and is gone by now, so the lookup and the pointer are
    // both cleared before another test can reach it. This body runs while rt is still alive, since
    // members are destroyed after it.
    ~TuvoAdsManagerTest() override {
        TuvoAdsManager::setProviderLookup(nullptr);
        g_fake = nullptr;
    }

    // Clears the log first, so the result holds just the lines written during these calls, and
    // returns them as a copy that later calls cannot change.
    Lines lines_of(const std::function<void()>& calls) {
        rt.log().clear();
        calls();
        return rt.log().lines();
    }

    // Holds n by reference, so the counter must outlive the callback, which a provider may keep.
    // The fixture's members do.
    AdCallback count(int& n) {
        return [&n] { ++n; };
    }

    void use(FakeProvider& fake) {
        g_fake = &fake;
        TuvoAdsManager::setProviderLookup([]() -> AdProvider* { return g_fake; });
    }
};

TEST_F(TuvoAdsManagerTest, WithoutAnAdManagerEveryOperationOnlyLogs) {
    struct Case {
        const char* what;
        std::function<void()> call;
        Lines expected;
    };
    const std::vector<Case> cases = {
        {"initialise",
         [&] { TuvoAdsManager::InitializeAds(true, count(initialised)); },
         {"Tuvo Plugin::Initialize Calling", "Tuvo Plugin::Initialize Called"}},
        {"top banner",
         [] { TuvoAdsManager::ShowBannerAd(BannerSize::SmartBanner, BannerPosition::Top); },
         {"Tuvo Plugin::ShowBanner Called"}},
        {"hide banner", [] { TuvoAdsManager::HideBannerAd(); }, {"Tuvo Plugin::HideBanner Called"}},
        {"rectangle banner",
         [] {
             TuvoAdsManager::ShowRectBanner(BannerSize::MediumRectangle,
                                            BannerPosition::BottomRight);
         },
         {"Tuvo Plugin::ShowLargeBanner Called"}},
        {"hide rectangle",
         [] { TuvoAdsManager::HideLargeBanner(); },
         {"Tuvo Plugin::HideLargeBanner Called"}},
        {"interstitial",
         [] { TuvoAdsManager::ShowInterstitialAd(); },
         {"Tuvo Plugin::InterstitialAd Called"}},
        {"rewarded",
         [&] { TuvoAdsManager::ShowRewardedAd(count(rewarded), count(no_video)); },
         {"Tuvo Plugin::RewardedAd Called"}},
        {"rewarded without a no-video action",
         [&] { TuvoAdsManager::ShowRewardedAd(count(rewarded)); },
         {"Tuvo Plugin::RewardedAd Called"}},
        {"own line", [] { TuvoAdsManager::log("consent shown"); }, {"Tuvo Plugin::consent shown"}},
    };
    // Two cases ask for a rewarded video. The first passes a no-video action and the second passes
    // none, so the count of 1 below comes from the first, and the second shows that the action may
    // be left out.
    for (const Case& c : cases) EXPECT_EQ(lines_of(c.call), c.expected) << c.what;
    EXPECT_EQ(no_video, 1) << "the no-video action runs at once, exactly once";
    EXPECT_EQ(rewarded, 0);
    EXPECT_EQ(initialised, 0);
}

TEST_F(TuvoAdsManagerTest, BannersAndInitialisationAreForwardedBetweenTheirLines) {
    FakeProvider fake;
    use(fake);
    // The order is the point: initialising has a line on each side of the provider call, while the
    // banner operations further down log first and forward after.
    EXPECT_EQ(lines_of([&] { TuvoAdsManager::InitializeAds(false, count(initialised)); }),
              (Lines{"Tuvo Plugin::Initialize Calling", "provider: initializeAds false",
                     "Tuvo Plugin::Initialize Called"}));
    // Stops the test if no callback arrived, since the next line would call an empty one. A count
    // of 1 after that call shows the facade had not already run it.
    ASSERT_TRUE(fake.kept_init);
    fake.kept_init();
    EXPECT_EQ(initialised, 1);

    EXPECT_EQ(lines_of([] {
                  TuvoAdsManager::ShowBannerAd(BannerSize::SmartBanner, BannerPosition::Top);
                  TuvoAdsManager::ShowRectBanner(BannerSize::MediumRectangle,
                                                 BannerPosition::BottomRight);
                  TuvoAdsManager::HideBannerAd();
                  TuvoAdsManager::HideLargeBanner();
              }),
              (Lines{"Tuvo Plugin::ShowBanner Called", "provider: ShowBannerAd SmartBanner Top",
                     "Tuvo Plugin::ShowLargeBanner Called",
                     "provider: ShowLargeBannerAd MediumRectangle BottomRight",
                     "Tuvo Plugin::HideBanner Called", "provider: HideBannerAd",
                     "Tuvo Plugin::HideLargeBanner Called", "provider: HideLargeBannerAd"}));
}

TEST_F(TuvoAdsManagerTest, InterstitialShowsOnlyWhenOneIsLoaded) {
    FakeProvider fake;
    use(fake);
    // The provider is asked before anything is shown; while it answers false the list ends with
    // the question and no show call follows.
    EXPECT_EQ(lines_of([] { TuvoAdsManager::ShowInterstitialAd(); }),
              (Lines{"Tuvo Plugin::InterstitialAd Called", "provider: isInterstitialAdAvailable"}));
    fake.interstitial_loaded = true;
    EXPECT_EQ(lines_of([] { TuvoAdsManager::ShowInterstitialAd(); }),
              (Lines{"Tuvo Plugin::InterstitialAd Called", "provider: isInterstitialAdAvailable",
                     "provider: ShowInterstitialAd"}));
}

TEST_F(TuvoAdsManagerTest, RewardedVideoKeepsTheRewardOrRunsTheNoVideoAction) {
    FakeProvider fake;
    use(fake);
    EXPECT_EQ(lines_of([&] { TuvoAdsManager::ShowRewardedAd(count(rewarded), count(no_video)); }),
              (Lines{"Tuvo Plugin::RewardedAd Called", "provider: isRewardedAdAvailable"}));
    EXPECT_EQ(no_video, 1);
    EXPECT_FALSE(fake.kept_reward) << "the reward callback is dropped when no video is there";

    fake.rewarded_loaded = true;
    EXPECT_EQ(lines_of([&] { TuvoAdsManager::ShowRewardedAd(count(rewarded), count(no_video)); }),
              (Lines{"Tuvo Plugin::RewardedAd Called", "provider: isRewardedAdAvailable",
                     "provider: ShowRewardedAd"}));
    // Still 1 from the first half: with a video loaded the no-video action is not run.
    EXPECT_EQ(no_video, 1);
    EXPECT_EQ(rewarded, 0) << "the reward waits for the provider";
    ASSERT_TRUE(fake.kept_reward);
    fake.kept_reward();
    EXPECT_EQ(rewarded, 1);
}

TEST_F(TuvoAdsManagerTest, ProviderIsLookedUpAfreshOnEveryCall) {
    FakeProvider fake;
    use(fake);
    g_fake = nullptr;  // no ad manager yet
    EXPECT_EQ(lines_of([] { TuvoAdsManager::HideBannerAd(); }),
              Lines{"Tuvo Plugin::HideBanner Called"});
    g_fake = &fake;  // a later scene brought one
    // The lookup was not installed again, so the forwarded call shows that the earlier null answer
    // was not remembered.
    EXPECT_EQ(lines_of([] { TuvoAdsManager::HideBannerAd(); }),
              (Lines{"Tuvo Plugin::HideBanner Called", "provider: HideBannerAd"}));
}

// Uses no fixture, because that would hold a runtime of its own through the whole test, and here
// one run must end before the next begins.
TEST(TuvoAdsManagerRuns, AFakeProviderDoesNotOutliveItsRun) {
    FakeProvider fake;
    {
        engine::Runtime first{engine::RunConfig{}};
        g_fake = &fake;
        TuvoAdsManager::setProviderLookup([]() -> AdProvider* { return g_fake; });
    }
    // g_fake still points at a live object, so a lookup surviving from the first run would add a
    // provider line after HideBanner Called.
    engine::Runtime next{engine::RunConfig{}};
    next.log().clear();
    TuvoAdsManager::HideBannerAd();
    EXPECT_EQ(next.log().lines(), (Lines{"Tuvo Plugin::HideBanner Called"}));
    // No fixture destructor does this here, and fake is about to go out of scope.
    TuvoAdsManager::setProviderLookup(nullptr);
    g_fake = nullptr;
}

}  // namespace
}  // namespace curbside
