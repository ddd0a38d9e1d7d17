// The simulated mobile ads SDK: latency on its own clock, delivery order, outcomes from the
// configuration and from overrides, single-use full-screen ads that stay on screen until closed,
// rewards only when earned, banners, app-open ads, request records, and destroy while events are
// in flight. Every test also checks, in TearDown, that every callback ran on the SDK thread.

#include "platform/ads_sdk.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <limits>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace engine {
namespace {

using Events = std::vector<std::string>;

// Callbacks append a line here, in delivery order, with the thread they ran on.
class Recorder {
  public:
    // The returned callback holds a plain pointer to this recorder and its own copy of the text,
    // so the recorder must outlive whatever may still run the callback. Tests declare it before
    // the SDK for that reason.
    std::function<void()> note(std::string what) {
        return [this, what] { add(what); };
    }
    // Joins the error's message to the label, so "failed" with the message "No fill" is recorded
    // as "failed: No fill".
    std::function<void(const AdError&)> note_error(std::string what) {
        return [this, what](const AdError& error) { add(what + ": " + error.message); };
    }
    void add(const std::string& what) {
        // Handlers append on the SDK thread while the test thread reads, so both vectors change
        // under one lock and keep one thread id per event.
        std::lock_guard lock(mutex_);
        events_.push_back(what);
        threads_.push_back(std::this_thread::get_id());
    }
    // Empties the event list as it returns it, so each check sees only what arrived since the last
    // take. The thread ids stay, which lets all_on cover the whole test.
    Events take() {
        std::lock_guard lock(mutex_);
        return std::exchange(events_, {});
    }
    // True when nothing has been recorded, so a test that expects no callbacks still passes.
    bool all_on(std::thread::id thread) const {
        std::lock_guard lock(mutex_);
        for (auto id : threads_) {
            if (id != thread) return false;
        }
        return true;
    }

  private:
    // Mutable so that the const all_on can lock it.
    mutable std::mutex mutex_;
    Events events_;
    std::vector<std::thread::id> threads_;
};

// The two latencies differ, so a test can tell which one applied. Each named unit gets a single
// error and keeps the default for its other step: "broken-show" still loads, then fails to show.
// Most times in the tests below follow from the load latency of 1.0.
AdsSdkConfig test_config() {
    AdsSdkConfig config;
    config.init_latency = 0.5;
    config.load_latency = 1.0;
    config.units["no-fill"].load_error = "No fill";
    config.units["broken-show"].show_error = "Player crashed";
    return config;
}

AdRequest npa(const char* value) {
    return AdRequest::Builder().add_extra("npa", value).build();
}

class AdsSdkTest : public ::testing::Test {
  protected:
    void TearDown() override {
        // Without this check, an SDK that ran callbacks directly on the test's thread could
        // satisfy the next one. Both run before the members are destroyed, so they cover callbacks
        // recorded up to this point.
        EXPECT_NE(sdk_.thread_id(), std::this_thread::get_id());
        EXPECT_TRUE(events_.all_on(sdk_.thread_id())) << "a callback ran off the SDK thread";
    }
    // Moves the SDK clock to `t` seconds and waits for what falls due.
    void at(double t) {
        // The order matters: advancing makes events due, and sync then waits until their handlers
        // have run. Swapped, the test could read the recorder too early.
        sdk_.advance_to(t);
        sdk_.sync();
    }
    // Relative to the SDK's present time. after(0) leaves the clock where it is and only waits for
    // callbacks already due.
    void after(double seconds) { at(sdk_.now() + seconds); }

    // Works only for a unit that fills and while the load latency is at most 1.0. Callers attach
    // their handlers afterwards, so the load itself leaves no line in the recorder.
    InterstitialAd loaded_interstitial(const std::string& unit) {
        InterstitialAd ad(sdk_, unit);
        ad.load(npa("1"));
        after(1.0);
        EXPECT_TRUE(ad.is_loaded());
        return ad;
    }
    // Attaches the show and close handlers only. Load events are left out, so tests that use this
    // see no "loaded" lines.
    void watch(InterstitialAd& ad, const std::string& name) {
        ad.on_opening(events_.note(name + " opening"));
        ad.on_shown(events_.note(name + " shown"));
        ad.on_failed_to_show(events_.note_error(name + " failed to show"));
        ad.on_closed(events_.note(name + " closed"));
    }

    Recorder events_;  // before sdk_: outlives the SDK thread
    AdsSdk sdk_{test_config()};
};

TEST_F(AdsSdkTest, InitializationCompletesAfterItsLatencyOnTheSdkClock) {
    sdk_.initialize([this](const InitializationStatus& status) {
        // A fatal failure returns from this handler before "initialized" is added, so the later
        // event check fails as well.
        ASSERT_FALSE(status.adapters.empty());
        for (const auto& [name, adapter] : status.adapters) EXPECT_TRUE(adapter.ready) << name;
        events_.add("initialized");
    });
    // Real time passing does not move the SDK clock.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // Just short of the configured 0.5, to pin the moment of completion from both sides.
    at(0.49);
    EXPECT_EQ(events_.take(), Events{});
    EXPECT_FALSE(sdk_.is_initialized());
    at(0.5);
    EXPECT_EQ(events_.take(), Events{"initialized"});
    EXPECT_TRUE(sdk_.is_initialized());
}

TEST_F(AdsSdkTest, LoadsCompleteByDueTimeAndLatencyChangesApplyToLaterRequests) {
    InterstitialAd slow(sdk_, "slow");
    InterstitialAd quick(sdk_, "quick");
    slow.on_loaded(events_.note("slow loaded"));
    quick.on_loaded(events_.note("quick loaded"));

    slow.load(npa("1"));  // due at 1.0
    // The request above keeps the latency of 1.0 it was made with. The next one is made at 0.5 and
    // takes the new value, so it is due at 0.5 + 0.25 = 0.75 and overtakes the first.
    sdk_.set_load_latency(0.25);
    at(0.5);
    quick.load(npa("1"));  // due at 0.75, before the earlier request
    at(0.74);
    EXPECT_EQ(events_.take(), Events{});
    EXPECT_FALSE(quick.is_loaded());
    at(0.75);
    EXPECT_EQ(events_.take(), Events{"quick loaded"});
    EXPECT_TRUE(quick.is_loaded());
    EXPECT_FALSE(slow.is_loaded());
    at(1.0);
    EXPECT_EQ(events_.take(), Events{"slow loaded"});
}

TEST_F(AdsSdkTest, ALaterLoadReplacesOneInFlight) {
    RewardedAd ad(sdk_, "unit");
    ad.on_loaded(events_.note("loaded"));
    ad.load(npa("1"));
    at(0.5);
    // The first request was due at 1.0. This one is due at 0.5 + 1.0 = 1.5 and cancels it, so
    // nothing arrives at 1.0 and a single "loaded" arrives at 1.5.
    ad.load(npa("0"));
    at(1.0);
    EXPECT_EQ(events_.take(), Events{});
    EXPECT_FALSE(ad.is_loaded());
    at(1.5);
    EXPECT_EQ(events_.take(), Events{"loaded"});
}

TEST_F(AdsSdkTest, EventsDueTogetherArriveInTheOrderScheduledAndHandlersInAttachOrder) {
    std::vector<InterstitialAd> ads;
    for (int i = 0; i < 4; ++i) ads.emplace_back(sdk_, "unit-" + std::to_string(i));
    // Handlers are attached in the order 2, 0, 0, 3 but loads are made in the order 3, 0, 2, so
    // the result shows that load order decides between ads. Within ad 0, attach order decides. Ad
    // 1 is not loaded and stays silent.
    ads[2].on_loaded(events_.note("2 loaded"));
    ads[0].on_loaded(events_.note("0 loaded, first handler"));
    ads[0].on_loaded(events_.note("0 loaded, second handler"));
    ads[3].on_loaded(events_.note("3 loaded"));
    // All three requests are made at time 0 and fall due together at 1.0, which leaves only the
    // scheduling order to separate them.
    for (int i : {3, 0, 2}) ads[i].load(npa("1"));
    at(1.0);
    EXPECT_EQ(events_.take(), (Events{"3 loaded", "0 loaded, first handler",
                                      "0 loaded, second handler", "2 loaded"}));
}

TEST_F(AdsSdkTest, SyncWaitsForEventsThatHandlersScheduleWithoutLatency) {
    sdk_.set_load_latency(0);
    // A fallback chain as the ad manager runs it: each failure loads the next unit at once.
    std::vector<std::string> units = {"no-fill", "no-fill", "no-fill", "fills"};
    std::vector<InterstitialAd> chain;
    // The chain is complete before any handler refers to it, so the later elements exist by the
    // time a failure reaches for them.
    for (const auto& unit : units) chain.emplace_back(sdk_, unit);
    for (std::size_t i = 0; i < chain.size(); ++i) {
        // Runs on the SDK thread while the test waits in sync. Only the first three units fail, so
        // i + 1 is at most 3; the last unit in the list must fill for that to hold.
        chain[i].on_failed_to_load([this, &chain, i](const AdError& error) {
            events_.add(std::to_string(i) + " failed: " + error.message);
            chain[i + 1].load(npa("0"));
        });
        chain[i].on_loaded(events_.note(std::to_string(i) + " loaded"));
    }
    chain[0].load(npa("0"));
    sdk_.sync();  // the clock stays at 0: everything here is due now
    EXPECT_EQ(events_.take(),
              (Events{"0 failed: No fill", "1 failed: No fill", "2 failed: No fill", "3 loaded"}));
}

TEST(AdsSdkOutcome, LoadOutcomeFollowsTheConfigurationThenOverrides) {
    struct Case {
        const char* name;
        const char* unit;
        // Null when the case relies on the configuration alone.
        std::function<void(AdsSdk&)> override_outcome;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"an unlisted unit fills", "anything", nullptr, "loaded"},
        {"a unit configured to fail", "no-fill", nullptr, "failed: No fill"},
        {"fill overrides the file", "no-fill", [](AdsSdk& s) { s.set_unit_fill("no-fill"); },
         "loaded"},
        {"fail with a message", "anything",
         [](AdsSdk& s) { s.set_unit_fail("anything", "Request timed out"); },
         "failed: Request timed out"},
        {"an override names one unit only", "anything",
         [](AdsSdk& s) { s.set_unit_fail("something-else", "x"); }, "loaded"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared before the SDK so it is destroyed after it. The handle below is declared last
        // and goes first.
        Recorder events;
        AdsSdk sdk(test_config());
        // Applied before the load, because a request takes its outcome when it is made.
        if (c.override_outcome) c.override_outcome(sdk);
        RewardedAd ad(sdk, c.unit);
        ad.on_loaded(events.note("loaded"));
        ad.on_failed_to_load(events.note_error("failed"));
        ad.load(npa("1"));
        sdk.advance_to(1.0);
        sdk.sync();
        EXPECT_EQ(events.take(), Events{c.expected});
        EXPECT_EQ(ad.is_loaded(), c.expected == "loaded");
        // These cases build their own SDK outside the fixture, so the thread check that TearDown
        // makes elsewhere is repeated here.
        EXPECT_TRUE(events.all_on(sdk.thread_id()));
    }
}

TEST_F(AdsSdkTest, AnOverrideDoesNotChangeALoadAlreadyInFlight) {
    BannerView banner(sdk_, "unit", AdSize::smart_banner(), AdPosition::Top);
    banner.on_loaded(events_.note("loaded"));
    banner.on_failed_to_load(events_.note_error("failed"));
    banner.load(npa("1"));
    // The first request already has its outcome and still loads. Only the second request, made
    // after this call, fails with the new message.
    sdk_.set_unit_fail("unit", "Network error");
    after(1.0);
    banner.load(npa("1"));
    after(1.0);
    EXPECT_EQ(events_.take(), (Events{"loaded", "failed: Network error"}));
}

TEST_F(AdsSdkTest, AShowThatFailsRaisesFailedToShowAndUsesTheAdUp) {
    sdk_.set_unit_show_fail("flaky", "No activity");
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"broken-show", "Player crashed"},  // from the configuration
        {"flaky", "No activity"},           // from an override
    };
    for (const auto& [unit, message] : cases) {
        SCOPED_TRACE(unit);
        InterstitialAd ad = loaded_interstitial(unit);
        watch(ad, "ad");
        ad.show();
        // The ad is used up as soon as show returns, before its event is delivered, and the screen
        // stays free. The event itself is waited for by after(0) below.
        EXPECT_FALSE(ad.is_loaded());
        EXPECT_EQ(sdk_.fullscreen_on_screen(), std::nullopt);
        after(0);
        EXPECT_EQ(events_.take(), Events{"ad failed to show: " + message});
    }
    // Two shows were tried and both failed, so the count covers only ads that reached the screen.
    EXPECT_EQ(sdk_.shown_count(AdKind::Interstitial), 0);

    // Lifts the override set at the top of the test, so the same unit now reaches the screen and
    // the count goes from 0 to 1.
    sdk_.set_unit_show_ok("flaky");
    InterstitialAd ad = loaded_interstitial("flaky");
    ad.show();
    EXPECT_EQ(sdk_.shown_count(AdKind::Interstitial), 1);
}

TEST_F(AdsSdkTest, AShownAdIsUsedUpUntilItIsLoadedAgain) {
    InterstitialAd ad(sdk_, "unit");
    watch(ad, "ad");
    ad.show();  // still loading
    ad.load(npa("1"));
    after(1.0);
    ad.show();
    EXPECT_FALSE(ad.is_loaded());
    sdk_.close_fullscreen();
    ad.show();
    sdk_.sync();
    // The three shows end differently: the one before any load is not ready, the loaded one opens,
    // and the one after the close is refused as already shown. Which error is given depends on
    // whether the ad has been shown since its load.
    EXPECT_EQ(events_.take(),
              (Events{"ad failed to show: " + std::string(kAdNotReady), "ad opening", "ad shown",
                      "ad closed", "ad failed to show: " + std::string(kAdAlreadyShown)}));
    EXPECT_EQ(sdk_.shown_count(AdKind::Interstitial), 1);

    // A new load makes the same handle usable again, and its handlers stay attached.
    ad.load(npa("1"));
    after(1.0);
    ad.show();
    EXPECT_EQ(sdk_.shown_count(AdKind::Interstitial), 2);
}

TEST_F(AdsSdkTest, AFullScreenAdStaysOnScreenUntilTheUserClosesIt) {
    InterstitialAd first = loaded_interstitial("first");
    InterstitialAd second = loaded_interstitial("second");
    BannerView banner(sdk_, "banner", AdSize::smart_banner(), AdPosition::Top);
    banner.load(npa("1"));
    watch(first, "first");
    watch(second, "second");

    first.show();
    // Moves the SDK clock only, so the test does not really wait. It shows that no timer closes
    // the ad, and it also carries the banner past its load time, so the refused tap below is due
    // to the cover and not to a missing banner.
    after(1000);
    EXPECT_EQ(sdk_.fullscreen_on_screen()->ad_unit_id, "first");
    EXPECT_EQ(sdk_.fullscreen_on_screen()->kind, AdKind::Interstitial);
    second.show();  // covered by the first
    EXPECT_FALSE(sdk_.tap_banner()) << "the banner is covered";
    after(0);
    EXPECT_EQ(events_.take(), (Events{"first opening", "first shown",
                                      "second failed to show: " + std::string(kOtherAdOnScreen)}));

    // The screen changes during the call itself, so the checks on the next lines need no sync.
    // Only the "first closed" callback has to be waited for.
    EXPECT_TRUE(sdk_.close_fullscreen());
    EXPECT_EQ(sdk_.fullscreen_on_screen(), std::nullopt);
    EXPECT_FALSE(sdk_.close_fullscreen());
    after(0);
    EXPECT_EQ(events_.take(), Events{"first closed"});
}

TEST_F(AdsSdkTest, OnlyARewardedAdOnScreenEarnsItsRewardOncePerShow) {
    EXPECT_FALSE(sdk_.user_earned_reward()) << "nothing on screen";
    InterstitialAd interstitial = loaded_interstitial("inter");
    interstitial.show();
    EXPECT_FALSE(sdk_.user_earned_reward()) << "an interstitial pays nothing";
    sdk_.close_fullscreen();

    RewardedAd video(sdk_, "video");
    video.on_user_earned_reward([this](const Reward& reward) {
        // The cast gives "10" in the text; to_string on a floating-point amount would add
        // decimals.
        events_.add("earned " + std::to_string(static_cast<int>(reward.amount)) + " " +
                    reward.type);
    });
    video.on_closed(events_.note("closed"));
    // The first pass closes without a reward and the second earns one before closing. That gives
    // "closed", then "earned 10 coins" and "closed", and shows that a reload makes the reward
    // available again.
    for (bool watched_to_the_end : {false, true}) {
        video.load(npa("1"));
        after(1.0);
        video.show();
        if (watched_to_the_end) {
            EXPECT_TRUE(sdk_.user_earned_reward());
            EXPECT_FALSE(sdk_.user_earned_reward()) << "one reward per show";
        }
        sdk_.close_fullscreen();
        EXPECT_FALSE(sdk_.user_earned_reward()) << "closed";
        sdk_.sync();
    }
    EXPECT_EQ(events_.take(), (Events{"closed", "earned 10 coins", "closed"}));
    EXPECT_EQ(kSimulatedReward.type, "coins");
}

TEST_F(AdsSdkTest, ABannerShowsItselfOnceLoadedUntilHiddenOrDestroyed) {
    BannerView top(sdk_, "top", AdSize::smart_banner(), AdPosition::Top);
    BannerView rect(sdk_, "rect", AdSize::medium_rectangle(), AdPosition::BottomRight);
    top.load(npa("1"));
    EXPECT_FALSE(sdk_.banner_on_screen(AdKind::Banner)) << "not before it has loaded";
    after(1.0);
    // No show() was called: a banner goes on screen by itself when its load completes.
    EXPECT_TRUE(sdk_.banner_on_screen(AdKind::Banner));
    EXPECT_FALSE(sdk_.banner_on_screen(AdKind::LargeBanner));

    rect.load(npa("1"));
    after(1.0);
    top.hide();
    // Fatal on failure, because the next line reads element 0.
    ASSERT_EQ(sdk_.banners_on_screen().size(), 1u);
    BannerInfo shown = sdk_.banners_on_screen()[0];
    EXPECT_EQ(shown.kind, AdKind::LargeBanner);
    EXPECT_EQ(shown.size, AdSize::medium_rectangle());
    EXPECT_EQ(shown.position, AdPosition::BottomRight);

    top.show();
    EXPECT_TRUE(sdk_.banner_on_screen(AdKind::Banner));
    // Counts appearances, not loads: the top banner appeared once on loading and once when shown
    // again after hide, while the rectangle appeared once.
    EXPECT_EQ(sdk_.shown_count(AdKind::Banner), 2);
    EXPECT_EQ(sdk_.shown_count(AdKind::LargeBanner), 1);
    rect.destroy();
    EXPECT_FALSE(sdk_.banner_on_screen(AdKind::LargeBanner));

    // Same kind as the banner just destroyed, so the check below would catch either the old one
    // lingering or the failed one appearing.
    BannerView empty(sdk_, "no-fill", AdSize::medium_rectangle(), AdPosition::BottomRight);
    empty.load(npa("1"));
    after(1.0);
    EXPECT_FALSE(sdk_.banner_on_screen(AdKind::LargeBanner)) << "a failed banner shows nothing";
}

TEST_F(AdsSdkTest, TappingABannerOpensItAndComingBackClosesIt) {
    EXPECT_FALSE(sdk_.tap_banner()) << "no banner on screen";
    BannerView top(sdk_, "top", AdSize::smart_banner(), AdPosition::Top);
    BannerView rect(sdk_, "rect", AdSize::medium_rectangle(), AdPosition::BottomRight);
    // Iterates over pointers so the handlers attach to these two handles themselves; the address
    // then picks the name.
    for (auto* banner : {&top, &rect}) {
        std::string name = banner == &top ? "top" : "rect";
        banner->on_opening(events_.note(name + " opening"));
        banner->on_closed(events_.note(name + " closed"));
        banner->load(npa("1"));
    }
    after(1.0);
    EXPECT_FALSE(sdk_.return_from_banner()) << "not away";
    // With two banners on screen, the kind chooses which one is tapped. The tap below without a
    // kind reaches the top banner, as the recorded events show.
    EXPECT_TRUE(sdk_.tap_banner(AdKind::LargeBanner));
    // Only one banner can be open at a time, whichever is tapped, until return_from_banner brings
    // the user back.
    EXPECT_FALSE(sdk_.tap_banner()) << "already away in the tapped banner";
    EXPECT_TRUE(sdk_.return_from_banner());
    EXPECT_TRUE(sdk_.tap_banner());
    EXPECT_TRUE(sdk_.return_from_banner());
    sdk_.sync();
    EXPECT_EQ(events_.take(), (Events{"rect opening", "rect closed", "top opening", "top closed"}));
}

TEST_F(AdsSdkTest, AnAppOpenLoadHandsOverAnAdOrAnError) {
    // Starts empty and is filled on the SDK thread. The test reads it only after the sync inside
    // after(), when the callback has finished.
    AppOpenAd kept;
    auto on_complete = [this, &kept](AppOpenAd ad, std::optional<AdError> error) {
        if (error) return events_.add("error: " + error->message);
        EXPECT_TRUE(ad.is_loaded());
        events_.add("ad for " + ad.ad_unit_id());
        // The handle belongs to the callback, and an ad is destroyed with its handle, so it must
        // be moved out to stay usable after the callback returns.
        kept = std::move(ad);
    };
    AppOpenAd::load(sdk_, "no-fill", ScreenOrientation::LandscapeLeft, npa("1"), on_complete);
    AppOpenAd::load(sdk_, "open", ScreenOrientation::LandscapeLeft, npa("0"), on_complete);
    after(1.0);
    EXPECT_EQ(events_.take(), (Events{"error: No fill", "ad for open"}));

    // This ad exists only once its load has completed, so its handlers are attached after loading
    // and before show.
    kept.on_presented(events_.note("presented"));
    kept.on_impression_recorded(events_.note("impression"));
    kept.on_paid([this](const AdValue& value) {
        events_.add("paid " + value.currency_code + " " + std::to_string(value.value_micros));
    });
    kept.on_dismissed(events_.note("dismissed"));
    kept.show();
    EXPECT_EQ(sdk_.fullscreen_on_screen()->kind, AdKind::AppOpen);
    // Closing straight after show does not cut the sequence short: the presented, impression and
    // paid events are still delivered before the dismissed one.
    sdk_.close_fullscreen();
    sdk_.sync();
    EXPECT_EQ(events_.take(), (Events{"presented", "impression", "paid USD 1000", "dismissed"}));
    EXPECT_EQ(sdk_.shown_count(AdKind::AppOpen), 1);
}

TEST_F(AdsSdkTest, RequestsAreRecordedPerKindWithTheirNpaExtra) {
    BannerView top(sdk_, "top", AdSize::smart_banner(), AdPosition::Top);
    BannerView rect(sdk_, "rect", AdSize::medium_rectangle(), AdPosition::BottomRight);
    InterstitialAd inter(sdk_, "inter");
    RewardedAd video(sdk_, "video");
    top.load(npa("1"));
    rect.load(npa("0"));
    inter.load(npa("1"));
    // The same key is added twice and the later value wins, so this request is recorded as "inter
    // npa=0".
    inter.load(AdRequest::Builder().add_extra("npa", "1").add_extra("npa", "0").build());
    // A request without extras is recorded by its unit alone, with no npa text.
    video.load(AdRequest());
    // A null callback is accepted, and the request is still recorded.
    AppOpenAd::load(sdk_, "open", ScreenOrientation::LandscapeLeft, npa("1"), nullptr);

    // The clock has not moved and no load has completed, so this also shows that a request is
    // recorded when it is made.
    auto texts = [this](AdKind kind) {
        std::vector<std::string> out;
        for (const auto& record : sdk_.requests(kind)) out.push_back(to_string(record));
        return out;
    };
    EXPECT_EQ(texts(AdKind::Banner), Events{"top npa=1"});
    EXPECT_EQ(texts(AdKind::LargeBanner), Events{"rect npa=0"});
    EXPECT_EQ(texts(AdKind::Interstitial), (Events{"inter npa=1", "inter npa=0"}));
    EXPECT_EQ(texts(AdKind::Rewarded), Events{"video"});
    EXPECT_EQ(texts(AdKind::AppOpen), Events{"open npa=1"});
}

TEST_F(AdsSdkTest, NothingIsRaisedForAnAdDestroyedWithEventsInFlight) {
    // Destroyed through the handle, and by dropping the handle itself.
    InterstitialAd destroyed(sdk_, "unit");
    destroyed.on_loaded(events_.note("destroyed loaded"));
    destroyed.load(npa("1"));
    // Held by pointer so the test can choose the moment the handle's destructor runs, which must
    // cancel the load as destroy() does.
    auto dropped = std::make_unique<RewardedAd>(sdk_, "unit");
    dropped->on_loaded(events_.note("dropped loaded"));
    dropped->load(npa("1"));
    destroyed.destroy();
    dropped.reset();
    destroyed.destroy();  // a second destroy does nothing

    // Well past the due time of 1.0, so silence here means the events were dropped and not merely
    // late.
    after(2.0);
    EXPECT_EQ(events_.take(), Events{});

    // On screen: it leaves the screen at once, and no closed event follows.
    InterstitialAd on_screen = loaded_interstitial("unit");
    watch(on_screen, "on screen");
    on_screen.show();
    // Delivers the opening and shown events before the destroy, so anything recorded afterwards
    // could come only from the destroy.
    sdk_.sync();
    EXPECT_EQ(events_.take(), (Events{"on screen opening", "on screen shown"}));
    on_screen.destroy();
    EXPECT_EQ(sdk_.fullscreen_on_screen(), std::nullopt);
    EXPECT_FALSE(sdk_.close_fullscreen());
    after(1.0);
    EXPECT_EQ(events_.take(), Events{});
    EXPECT_FALSE(destroyed.is_loaded());
    EXPECT_FALSE(destroyed);
}

TEST_F(AdsSdkTest, AHandlerThatDestroysOrDetachesStopsTheHandlersAfterIt) {
    auto banner = std::make_unique<BannerView>(sdk_, "unit", AdSize::banner(), AdPosition::Top);
    banner->on_loaded([this, &banner] {
        events_.add("first destroys");
        // Destroys the ad while its own loaded event is being delivered. The second handler must
        // then be skipped, and the banner must not go on screen.
        banner.reset();  // the handle itself, from the SDK thread, mid-event
    });
    banner->on_loaded(events_.note("second"));
    banner->load(npa("1"));

    InterstitialAd inter(sdk_, "unit");
    // Captured by reference because the id is known only after the handler that uses it has been
    // attached. It has its real value well before the event runs.
    HandlerId second = 0;
    inter.on_loaded([this, &inter, &second] {
        events_.add("first detaches");
        // Skips only the handler that was detached. The third still runs, unlike after a destroy,
        // which stops all that remain.
        inter.detach(second);
    });
    second = inter.on_loaded(events_.note("detached"));
    inter.on_loaded(events_.note("third"));
    inter.load(npa("1"));
    after(1.0);
    EXPECT_EQ(events_.take(), (Events{"first destroys", "first detaches", "third"}));
    EXPECT_FALSE(sdk_.banner_on_screen(AdKind::Banner));
}

TEST_F(AdsSdkTest, AMovedHandleKeepsItsAdAndItsHandlers) {
    InterstitialAd source(sdk_, "unit");
    source.on_loaded(events_.note("loaded"));
    // Read before the move, because the source no longer refers to an ad afterwards.
    AdId id = source.id();
    source.load(npa("1"));
    // Done with the load in flight: the event must find its handlers through the ad and not
    // through the handle object they were attached with.
    InterstitialAd target = std::move(source);
    EXPECT_FALSE(source);
    EXPECT_EQ(target.id(), id);
    after(1.0);
    EXPECT_EQ(events_.take(), Events{"loaded"});
    EXPECT_TRUE(target.is_loaded());
}

TEST_F(AdsSdkTest, LatenciesMustBeFiniteAndNotNegative) {
    // NaN compares false with everything, so a test for "less than zero" alone would accept it;
    // infinity would pass that test too.
    for (double bad : {-0.1, std::numeric_limits<double>::infinity(),
                       std::numeric_limits<double>::quiet_NaN()}) {
        EXPECT_THROW(sdk_.set_load_latency(bad), std::invalid_argument) << bad;
        EXPECT_THROW(sdk_.set_init_latency(bad), std::invalid_argument) << bad;
    }
    AdsSdkConfig config;
    config.load_latency = -1;
    // The constructor checks a configuration built in code by the same rule, not only values given
    // to the setters.
    EXPECT_THROW(AdsSdk{config}, std::invalid_argument);
}

TEST(AdsSdkShutdown, HandlesThatOutliveTheSdkDoNothing) {
    // Outlives the SDK below, so a callback run during shutdown would be recorded and caught by
    // the last check.
    Recorder events;
    auto sdk = std::make_unique<AdsSdk>(test_config());
    auto banner = std::make_shared<BannerView>(*sdk, "unit", AdSize::banner(), AdPosition::Top);
    // A handler that owns its own ad: the SDK breaks the cycle when it stops.
    banner->on_loaded([banner, &events] { events.add("loaded " + banner->ad_unit_id()); });
    banner->load(npa("1"));
    InterstitialAd inter(*sdk, "unit");
    inter.on_loaded(events.note("inter loaded"));
    inter.load(npa("1"));
    sdk->initialize([&events](const InitializationStatus&) { events.add("initialized"); });
    // Two loads and the initialisation are still waiting on a clock that has not moved. Stopping
    // the SDK drops them without running any handler.
    sdk.reset();  // events still queued

    // From here on the handle refers to an SDK that is gone. Loading and showing must return
    // quietly, with no failed-to-show event.
    inter.load(npa("1"));
    inter.show();
    // An id of 0 means that no handler was attached.
    EXPECT_EQ(inter.on_loaded(events.note("late")), 0u);
    EXPECT_FALSE(inter.is_loaded());
    EXPECT_EQ(events.take(), Events{});
}

}  // namespace
}  // namespace engine
