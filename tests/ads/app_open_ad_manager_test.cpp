// The app-open ad: loading at the first activation with fallback, the show at once, the top
// banner after dismissal, the consent extra and the single manager per run.

#include "ads/app_open_ad_manager.hpp"

#include <gtest/gtest.h>

#include "ads/ads_test_support.hpp"
#include "engine/store.hpp"

namespace curbside::testing {
namespace {

using engine::AdKind;

// Builds a full log line as the manager writes it. The tests compare whole lines, so the uneven
// spacing of the prefix has to match exactly.
std::string app(const std::string& msg) {
    return "TuvoPlugin:: AppOpenAdManager:: " + msg;
}

class AppOpenAdManagerTest : public AdsRun {
  protected:
    // Ids are set before the object becomes active, as a scene sets them.
    AppOpenAdManager& add_app_open(std::vector<std::string> ids = {"open-0", "open-1"},
                                   bool first_run_only = true) {
        engine::Object& o = rt.world().create_object("AppOpen");
        // Switched off before the component is added, so that the manager's first activation,
        // which sends the first request, comes at set_active(true) with the ids and firstRunOnly
        // already in place.
        o.set_active(false);
        AppOpenAdManager& a = o.add_component<AppOpenAdManager>();
        a.AppOpenID = std::move(ids);
        a.firstRunOnly = first_run_only;
        o.set_active(true);
        return a;
    }
};

TEST_F(AppOpenAdManagerTest, AFailedFirstIdFallsBackAndTheAdShowsAtOnce) {
    sdk().set_unit_fail("open-0", "No fill");
    AppOpenAdManager& a = add_app_open();
    // Two latencies because the ids are tried one after the other: open-1 is requested after
    // open-0 has failed. The extra 0.05 s leaves room for the frames that deliver the second
    // answer and show the ad.
    EXPECT_EQ(lines_of([&] { seconds(2 * kLatency + 0.05); }),
              (Lines{app("Failed to load the ad. (reason: No fill)"), app("AdLoaded Successfully"),
                     app("Functions Registered"), app("Show Ad Successfully Called"),
                     app("Displayed app open ad"), app("Recorded ad impression"),
                     app("Received paid event. (currency: USD, value: 1000")}));
    // It went in as true, so the show at once uses the flag up.
    EXPECT_FALSE(a.firstRunOnly);
    EXPECT_TRUE(a.isShowingAd);
    EXPECT_EQ(a.appOpenIndex, 1);
    ASSERT_TRUE(sdk().fullscreen_on_screen());
    EXPECT_EQ(sdk().fullscreen_on_screen()->kind, AdKind::AppOpen);
    EXPECT_EQ(requests(AdKind::AppOpen), (Lines{"open-0 npa=1", "open-1 npa=1"}));
}

TEST_F(AppOpenAdManagerTest, DismissalAsksForTheTopBannerOnceAndLoadsNoOtherAd) {
    AdMobManager& m = ready_manager();
    AppOpenAdManager& a = add_app_open();
    seconds(kLatency + 0.05);
    // Asserted because the lines below mean nothing unless an ad was really on screen. The manager
    // reacts to the closing in the next frame, hence the single frame inside lines_of.
    ASSERT_TRUE(sdk().close_fullscreen());
    EXPECT_EQ(lines_of([&] { frames(1); }),
              (Lines{app("Closed app open ad"), "Tuvo Plugin::ShowBanner Called", kBannerRequest}));
    EXPECT_FALSE(a.IsAdAvailable());
    EXPECT_FALSE(a.isShowingAd);
    EXPECT_EQ(m.bannerAdSize, BannerSize::SmartBanner);
    // A long wait, to give a second banner call or a new load the chance to appear in the counts
    // below.
    seconds(30);
    EXPECT_EQ(count("Tuvo Plugin::ShowBanner Called"), 1) << "counted since the dismissal";
    EXPECT_EQ(requests(AdKind::AppOpen).size(), 1u);
    EXPECT_TRUE(sdk().banner_on_screen(AdKind::Banner));
    a.ShowAdIfAvailable();
    EXPECT_EQ(count(app("IsAdAvailable: False")), 1);
}

TEST_F(AppOpenAdManagerTest, DismissedBeforeTheAdManagerIsReadyOnlyLogsTheBannerRequest) {
    // Added without ready_manager(), so the ad manager is still uninitialized when the ad closes
    // and the banner call ends in a log line.
    add_manager();
    add_app_open();
    seconds(kLatency + 0.05);
    sdk().close_fullscreen();
    EXPECT_EQ(lines_of([&] { frames(1); }),
              (Lines{app("Closed app open ad"), "Tuvo Plugin::ShowBanner Called",
                     mgr("BannerShow! AdMob is Not Initialized yet.")}));
}

TEST_F(AppOpenAdManagerTest, WithFirstRunOnlyClearedTheAdIsHeldUnshown) {
    AppOpenAdManager& a = add_app_open({"open-0"}, false);
    // Well past the load, so an ad that was going to show by itself would have done so. With the
    // flag false it stays loaded until a call to ShowAdIfAvailable.
    seconds(5);
    EXPECT_TRUE(a.IsAdAvailable());
    EXPECT_EQ(sdk().fullscreen_on_screen(), std::nullopt);
    EXPECT_EQ(sdk().shown_count(AdKind::AppOpen), 0);
    a.ShowAdIfAvailable();  // a scene may bind this
    frames(1);
    EXPECT_TRUE(a.isShowingAd);
    // With an ad already showing, the call returns before it logs its availability check, which
    // keeps the count at one.
    a.ShowAdIfAvailable();
    EXPECT_EQ(count(app("IsAdAvailable: True")), 1) << "one on screen already";
}

TEST_F(AppOpenAdManagerTest, EveryIdFailingEndsTheRunsAttempts) {
    sdk().set_unit_fail("open-0", "No fill");
    sdk().set_unit_fail("open-1", "Timeout");
    AppOpenAdManager& a = add_app_open();
    // Leaves time for a retry that must not come: two ids give exactly two requests and one
    // failure line for each.
    seconds(10);
    EXPECT_EQ(count(app("Failed to load the ad. (reason: No fill)")), 1);
    EXPECT_EQ(count(app("Failed to load the ad. (reason: Timeout)")), 1);
    EXPECT_EQ(requests(AdKind::AppOpen).size(), 2u);
    EXPECT_FALSE(a.IsAdAvailable());
    EXPECT_EQ(a.appOpenIndex, 1) << "never reset";
}

TEST_F(AppOpenAdManagerTest, AFailedPresentationDropsTheAdWithoutABanner) {
    sdk().set_unit_show_fail("open-0", "Window gone");
    AppOpenAdManager& a = add_app_open({"open-0"});
    seconds(kLatency + 0.05);
    EXPECT_EQ(count(app("Failed to present the ad (reason: Window gone)")), 1);
    EXPECT_FALSE(a.IsAdAvailable());
    // The banner belongs to a dismissal, and an ad that never got on screen was not dismissed.
    EXPECT_EQ(count("Tuvo Plugin::ShowBanner Called"), 0);
}

// One run per case, so this one makes its own.
TEST(AppOpenAdConsentTest, TheStoredConsentDecidesTheNpaExtra) {
    struct Case {
        std::optional<int> stored;
        const char* npa;
    };
    // Nothing stored and a stored 1 both send npa "1"; a stored 2 sends "0". A missing value
    // therefore counts like 1.
    for (const Case& c : {Case{std::nullopt, "1"}, Case{1, "1"}, Case{2, "0"}}) {
        engine::Runtime run{engine::RunConfig{}};
        AdsService& service = AdsService::install(run, test_config());
        // Has to be stored before the object is activated: the request goes out inside
        // set_active(true), and the test reads it without running a frame.
        if (c.stored) run.store().set_int("ConsentValue", *c.stored);
        engine::Object& o = run.world().create_object("AppOpen");
        o.set_active(false);
        o.add_component<AppOpenAdManager>().AppOpenID = {"open-0"};
        o.set_active(true);
        auto r = service.sdk().requests(AdKind::AppOpen);
        ASSERT_EQ(r.size(), 1u);
        EXPECT_EQ(r[0].npa, c.npa) << (c.stored ? *c.stored : -1);
    }
}

TEST_F(AppOpenAdManagerTest, ASecondCopyDestroysItselfBeforeLoading) {
    AppOpenAdManager& first = add_app_open();
    // The returned reference is dropped on purpose, since this copy is destroyed. Its id "other"
    // must not turn up among the requests, which shows that the check for an existing instance
    // comes before loading.
    add_app_open({"other"});
    frames(1);
    EXPECT_EQ(AppOpenAdManager::Instance(), &first);
    EXPECT_EQ(requests(AdKind::AppOpen), Lines{"open-0 npa=1"});
    EXPECT_TRUE(first.object().kept_across_loads());
}

}  // namespace
}  // namespace curbside::testing
