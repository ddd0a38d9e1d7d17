// The ad manager's lifetime and lookup, its state before initialisation, the load chain that
// every ad kind shares, consent and a second initialisation.

#include "ads/ad_mob_manager.hpp"

#include <gtest/gtest.h>

#include "ads/ads_test_support.hpp"
#include "engine/device_headless.hpp"

namespace curbside::testing {
namespace {

using engine::AdKind;

// Covers what happens before and around a manager's first load: which instance is recorded, what
// calls do before initialisation, and how a load chain walks its list of ids. The fixture adds
// nothing to AdsRun, so a test picks add_manager() to see the uninitialised state or
// ready_manager() to start with loaded ads. Initialisation takes one latency, then starts the
// interstitial and rewarded chains; a failed id leads to a request for the next one, and a success
// or the end of the list clears the loading flag. Waits are therefore sums of latencies plus a
// little time for handling events.
class AdMobManagerTest : public AdsRun {};

// Looks the ad manager up in its own creation step, which runs before the manager's.
class EarlyLookup : public engine::Component {
  public:
    // Stays null if the creation step did not run or the lookup found nothing, so comparing it
    // with the manager's address covers both.
    AdProvider* found = nullptr;
    void awake() override { found = AdMobManager::sharedManager(); }
};

TEST_F(AdMobManagerTest, ASecondManagerDestroysItselfAndTheFirstKeepsItsAds) {
    AdMobManager& first = ready_manager();
    // The id tells whether this very ad survives; a replacement would also report itself as loaded
    // but carry another id.
    engine::AdId loaded = first.interstitial.id();
    ASSERT_TRUE(first.interstitial.is_loaded());
    add_manager("LaterSceneCopy");
    // Gives the second manager's destruction a frame to take effect before the objects are
    // counted.
    frames(1);
    EXPECT_EQ(AdMobManager::sharedManager(), &first);
    int managers = 0;
    // Walks the whole world because sharedManager() gives one manager at most and could not reveal
    // a duplicate.
    rt.world().for_each_object([&](engine::Object& o) {
        if (o.get_component<AdMobManager>()) ++managers;
    });
    EXPECT_EQ(managers, 1);
    EXPECT_EQ(first.interstitial.id(), loaded);
    EXPECT_TRUE(first.interstitial.is_loaded());
    EXPECT_TRUE(first.object().kept_across_loads());
}

TEST_F(AdMobManagerTest, TheLookupBeforeTheCreationStepRecordsTheManager) {
    auto& device = dynamic_cast<engine::HeadlessDevice&>(rt.device());
    EXPECT_EQ(AdMobManager::sharedManager(), nullptr) << "no manager yet";
    engine::Object& o = rt.world().create_object("Ads");
    // Inactive, so adding components does not run their creation steps. Otherwise the probe would
    // look before the manager had been added.
    o.set_active(false);
    EarlyLookup& probe = o.add_component<EarlyLookup>();
    AdMobManager& m = o.add_component<AdMobManager>();
    // Setting up the device is part of recording the manager, and neither the lookup nor the
    // creation step has reached it yet.
    EXPECT_FALSE(device.screen_never_sleeps());
    o.set_active(true);  // the probe's creation step runs first
    EXPECT_EQ(probe.found, &m);
    EXPECT_TRUE(device.screen_never_sleeps());
    EXPECT_TRUE(o.kept_across_loads());
    // The manager was recorded by the probe's lookup before its own creation step. If that step
    // took every recorded manager for a rival, it would destroy its own object here.
    frames(1);
    EXPECT_FALSE(o.destroy_pending()) << "the creation step found itself recorded";
    EXPECT_EQ(AdMobManager::live(), &m);
}

TEST_F(AdMobManagerTest, BeforeInitialisationRequestsOnlyWriteTheirLine) {
    AdMobManager& m = add_manager();
    // Puts both slots in the status a show would change, so the checks at the end can tell whether
    // one did.
    m.bannerStatus = BannerStatus::Hiding;
    m.largeBannerStatus = BannerStatus::Hiding;
    // An empty `expected` means the call must write nothing at all, as for the hides.
    struct Case {
        const char* what;
        std::function<void()> call;
        Lines expected;
    };
    const std::vector<Case> cases = {
        {"banner",
         [&] { m.ShowBannerAd(BannerSize::SmartBanner, BannerPosition::Top); },
         {mgr("BannerShow! AdMob is Not Initialized yet.")}},
        {"large banner",
         [&] { m.ShowLargeBannerAd(BannerSize::MediumRectangle, BannerPosition::BottomRight); },
         {mgr("LargeBannerShow! AdMob is Not Initialized yet.")}},
        {"banner load",
         [&] { m.LoadBannerAd(BannerSize::SmartBanner, BannerPosition::Top); },
         {mgr("BannerLoad! AdMob is Not Initialized yet.")}},
        {"interstitial load",
         [&] { m.LoadInterstitialAd(); },
         {mgr("InterstitialLoad! AdMob is Not Initialized yet.")}},
        {"rewarded fallback",
         [&] { m.LoadRewardedAd(1); },
         {mgr("RewardedLoad! AdMob is Not Initialized yet.")}},
        {"interstitial available",
         [&] { EXPECT_FALSE(m.isInterstitialAdAvailable()); },
         {mgr("isInterstitialAvailable! AdMob is Not Initialized yet.")}},
        {"rewarded available",
         [&] { EXPECT_FALSE(m.isRewardedAdAvailable()); },
         {mgr("RewaredAvailable! AdMob is Not Initialized yet.")}},
        {"interstitial show",
         [&] { m.ShowInterstitialAd(); },
         {mgr("InterstitialShow! AdMob is Not Initialized yet.")}},
        {"rewarded show",
         [&] { m.ShowRewardedAd([] { FAIL() << "no reward"; }); },
         {mgr("RewardedShow! AdMob is Not Initialized yet.")}},
        {"hides",
         [&] {
             // The three hides share one case, since they must all be silent and any line from one
             // of them would fail it.
             m.HideBannerAd();
             m.HideLargeBannerAd();
             m.HideAllBannerAds();
         },
         {}},
    };
    // lines_of() clears the log before each call, so a case sees only its own lines.
    for (const Case& c : cases) EXPECT_EQ(lines_of(c.call), c.expected) << c.what;
    EXPECT_EQ(m.bannerStatus, BannerStatus::Hiding) << "a show before initialisation sets nothing";
    EXPECT_EQ(m.largeBannerStatus, BannerStatus::Hiding);
    for (AdKind k : {AdKind::Banner, AdKind::LargeBanner, AdKind::Interstitial, AdKind::Rewarded})
        EXPECT_EQ(requests(k), Lines{}) << engine::ad_kind_name(k);
}

TEST_F(AdMobManagerTest, InitialisationLoadsTheFullScreenKindsThenRunsTheCallback) {
    AdMobManager& m = add_manager();
    int called = 0;
    Lines lines = lines_of([&] {
        TuvoAdsManager::InitializeAds(false, [&] {
            ++called;
            // Checked inside the callback because afterwards the flags could not show which came
            // first.
            EXPECT_TRUE(m.isInterLoading && m.isRewardedLoading) << "both chains started first";
        });
    });
    // The static front's two lines enclose the manager's, and all three are written before
    // initialisation completes.
    EXPECT_EQ(lines, (Lines{"Tuvo Plugin::Initialize Calling", mgr("InitializationCalling"),
                            "Tuvo Plugin::Initialize Called"}));
    // 0.45 s is 27 frames, three short of the latency; the 6 frames that follow carry the run past
    // the 30th.
    seconds(kLatency - 0.05);
    EXPECT_FALSE(m.IsInitialized());
    EXPECT_EQ(lines_of([&] { seconds(0.1); }), Lines{mgr("Initialization Successful")});
    EXPECT_TRUE(m.IsInitialized());
    EXPECT_EQ(called, 1);
    EXPECT_EQ(requests(AdKind::Interstitial), Lines{"inter-0 npa=1"});
    EXPECT_EQ(requests(AdKind::Rewarded), Lines{"rewarded-0 npa=1"});
    EXPECT_EQ(requests(AdKind::Banner), Lines{}) << "banners load only on request";
}

// The chain is shared: each kind falls back through its ids in order with its own names.
struct ChainCase {
    // Also the stem of the test's unit ids, such as "banner-a".
    const char* kind_name;
    AdKind kind;
    // Pointers to members let one loop read the matching list, flag and index of a manager for
    // every kind, as in m.*c.ids.
    std::vector<std::string> AdMobManager::*ids;
    bool AdMobManager::*loading;
    int32_t AdMobManager::*index;
    // The SDK's error text follows directly, so the prefix must keep its trailing space.
    const char* failure_prefix;
    // Null also marks the kinds whose chain initialisation starts, so the test calls first_attempt
    // only where this is set.
    const char* request_line;  // banners only
    std::function<void(AdMobManager&)> first_attempt;
};

const std::vector<ChainCase>& chain_cases() {
    // Two entries keep c_str() pointers into the request constants; these stay valid because the
    // strings are const and live as long as the program.
    static const std::vector<ChainCase> cases = {
        {"interstitial", AdKind::Interstitial, &AdMobManager::interID,
         &AdMobManager::isInterLoading, &AdMobManager::interIndex,
         "HandleFailedToReceiveInterstitialAd event received with message: ", nullptr,
         [](AdMobManager& m) { m.LoadInterstitialAd(); }},
        {"rewarded", AdKind::Rewarded, &AdMobManager::rewardedID, &AdMobManager::isRewardedLoading,
         &AdMobManager::rewardedIndex, "HandleRewardedAdFailedToLoad event received with message: ",
         nullptr, [](AdMobManager& m) { m.LoadRewardedAd(); }},
        {"banner", AdKind::Banner, &AdMobManager::bannerID, &AdMobManager::isBannerLoading,
         &AdMobManager::bannerIndex,
         "HandleFailedToReceiveBannerAd event received with message: ", kBannerRequest.c_str(),
         [](AdMobManager& m) { m.ShowBannerAd(BannerSize::SmartBanner, BannerPosition::Top); }},
        {"large banner", AdKind::LargeBanner, &AdMobManager::BigBannerID,
         &AdMobManager::isBigBannerLoading, &AdMobManager::BigBannerIndex,
         "HandleFailedToReceiveLargeBannerAd event received with message: ",
         kLargeBannerRequest.c_str(),
         [](AdMobManager& m) {
             m.ShowLargeBannerAd(BannerSize::MediumRectangle, BannerPosition::BottomRight);
         }},
    };
    return cases;
}

TEST_F(AdMobManagerTest, EveryKindFallsBackThroughItsIdsInOrder) {
    AdMobManager& m = add_manager();
    for (const ChainCase& c : chain_cases()) {
        std::string a = std::string(c.kind_name) + "-a", b = std::string(c.kind_name) + "-b",
                    z = std::string(c.kind_name) + "-c";
        // Must come before initialisation, which starts chains from these lists. For "banner" the
        // ids are banner-a and banner-b, which fail with different messages, and banner-c, which
        // loads.
        m.*c.ids = {a, b, z};
        sdk().set_unit_fail(a, "No fill");
        sdk().set_unit_fail(b, "Timeout");
    }
    TuvoAdsManager::InitializeAds(false);  // starts the two full-screen chains
    // 33 frames complete the initialisation and leave the two full-screen loads just begun, so the
    // banners started next run almost in step with them.
    seconds(kLatency + 0.05);
    for (const ChainCase& c : chain_cases())
        if (c.request_line) c.first_attempt(m);
    for (const ChainCase& c : chain_cases()) {
        SCOPED_TRACE(c.kind_name);
        std::string k = c.kind_name;
        EXPECT_TRUE(m.*c.loading);
        EXPECT_EQ(requests(c.kind), Lines{k + "-a npa=1"});
    }
    // 45 frames lie between the first failure, about 30 frames after a request, and the second,
    // about 60 after it. All four chains are then waiting on their second id.
    seconds(kLatency + 0.25);  // every first id has failed, no second one yet
    for (const ChainCase& c : chain_cases()) {
        SCOPED_TRACE(c.kind_name);
        EXPECT_TRUE(m.*c.loading) << "the flag stays set through the fallback";
        EXPECT_EQ(m.*c.index, 1);
        EXPECT_EQ(count(mgr(std::string(c.failure_prefix) + "No fill")), 1);
    }
    // 60 more frames make about 105 since the banners were requested, past the 90 or so that three
    // loads in a row take.
    seconds(2 * kLatency);
    for (const ChainCase& c : chain_cases()) {
        SCOPED_TRACE(c.kind_name);
        std::string k = c.kind_name;
        EXPECT_FALSE(m.*c.loading) << "cleared when the third id loads";
        EXPECT_EQ(m.*c.index, 2);
        // The log is not cleared during this test, so a count of 1 means the message was written
        // once in the whole run.
        EXPECT_EQ(count(mgr(std::string(c.failure_prefix) + "Timeout")), 1);
        EXPECT_EQ(requests(c.kind), (Lines{k + "-a npa=1", k + "-b npa=1", k + "-c npa=1"}));
        if (c.request_line) {
            EXPECT_EQ(count(c.request_line), 3);
        }
    }
    EXPECT_TRUE(m.interstitial.is_loaded());
    EXPECT_TRUE(m.rewardedAd.is_loaded());
    EXPECT_TRUE(sdk().banner_on_screen(AdKind::Banner));
    EXPECT_TRUE(sdk().banner_on_screen(AdKind::LargeBanner));
}

TEST_F(AdMobManagerTest, WhenEveryIdFailsTheChainEndsUntilTheNextFirstAttempt) {
    AdMobManager& m = add_manager();
    m.interID = {"a", "b", "c"};
    for (const char* id : {"a", "b", "c"}) sdk().set_unit_fail(id, "No fill");
    TuvoAdsManager::InitializeAds(false);
    // One latency for initialisation and three for the failing loads, with 0.1 s spare for the
    // frames that handle the events.
    seconds(4 * kLatency + 0.1);
    EXPECT_FALSE(m.isInterLoading);
    EXPECT_EQ(
        count(mgr("HandleFailedToReceiveInterstitialAd event received with message: No fill")), 3);
    // Five seconds would fit ten more loads, so a chain that restarted itself would show in the
    // count.
    seconds(5);
    EXPECT_EQ(requests(AdKind::Interstitial).size(), 3u) << "no retry by itself";
    sdk().set_unit_fill("a");
    EXPECT_FALSE(m.isInterstitialAdAvailable());  // a new first attempt, from id 0
    EXPECT_EQ(m.interIndex, 0);
    // Only "a" fills now, and it is enough: the new chain begins at the first id, not at "c" where
    // the last one ended.
    seconds(kLatency + 0.05);
    EXPECT_EQ(requests(AdKind::Interstitial), (Lines{"a npa=1", "b npa=1", "c npa=1", "a npa=1"}));
    EXPECT_TRUE(m.isInterstitialAdAvailable());
}

TEST_F(AdMobManagerTest, AnEmptyIdListMakesNoAttempt) {
    AdMobManager& m = add_manager();
    // With no id there is no load and so no event to clear the flag; a flag set here would look
    // like a chain in flight.
    m.interID.clear();
    TuvoAdsManager::InitializeAds(false);
    seconds(kLatency + 0.05);
    EXPECT_FALSE(m.isInterLoading);
    // The question would normally start a first attempt, yet with an empty list it adds no request
    // either.
    EXPECT_FALSE(m.isInterstitialAdAvailable());
    EXPECT_EQ(requests(AdKind::Interstitial), Lines{});
    // The rewarded chain has its own list and starts as usual.
    EXPECT_EQ(requests(AdKind::Rewarded), Lines{"rewarded-0 npa=1"});
}

TEST_F(AdMobManagerTest, ConsentDecidesTheNpaExtraOfLoadsStartedAfterIt) {
    AdMobManager& m = ready_manager(false);
    EXPECT_FALSE(m.consent);
    // Consent is stored within the call, so the next line can see it without running a frame.
    TuvoAdsManager::InitializeAds(true);
    EXPECT_TRUE(m.consent);
    // The manager still counts as initialised from the first time, so the show is accepted and
    // already carries the new consent.
    m.ShowBannerAd(BannerSize::SmartBanner, BannerPosition::Top);  // before the completion
    seconds(kLatency + 0.05);
    EXPECT_EQ(requests(AdKind::Banner), Lines{"banner-0 npa=0"});
    // The first entry was requested under the old consent, the second after the new initialisation
    // completed.
    EXPECT_EQ(requests(AdKind::Interstitial), (Lines{"inter-0 npa=1", "inter-0 npa=0"}));
}

TEST_F(AdMobManagerTest, ASecondInitialisationReplacesLoadedAds) {
    AdMobManager& m = ready_manager(false);
    // Remembered because a fresh ad in the same slot can be told from the old one only by its id.
    engine::AdId inter = m.interstitial.id(), rewarded = m.rewardedAd.id();
    ASSERT_TRUE(m.interstitial.is_loaded() && m.rewardedAd.is_loaded());
    m.interIndex = 1;  // as if a chain had moved on
    TuvoAdsManager::InitializeAds(true);
    // 33 frames: the second initialisation is done after about 30, and the loads it starts still
    // have most of their latency ahead.
    seconds(kLatency + 0.05);
    EXPECT_NE(m.interstitial.id(), inter) << "the loaded interstitial was destroyed";
    EXPECT_NE(m.rewardedAd.id(), rewarded);
    EXPECT_EQ(m.interIndex, 0);
    EXPECT_TRUE(m.isInterLoading && m.isRewardedLoading);
    EXPECT_FALSE(m.isInterstitialAdAvailable()) << "the new one is still loading";
    // Brings the total to 63 frames, just past the two latencies that initialisation and load need
    // one after the other.
    seconds(kLatency);
    EXPECT_TRUE(m.isInterstitialAdAvailable());
    EXPECT_EQ(requests(AdKind::Rewarded), (Lines{"rewarded-0 npa=1", "rewarded-0 npa=0"}));
}

}  // namespace
}  // namespace curbside::testing
