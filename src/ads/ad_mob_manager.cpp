// The ad manager's lifetime, initialisation and the load chain that all four ad kinds share.
// Needs: the run's AdsService (the SDK and the main-thread mailbox).
// Gives: AdMobManager's lookup, creation step, initialisation, first and fallback attempts,
// per-frame reward delivery, and its registration.
// How: a chain tries the kind's ids in list order, one at a time: a failed load moves on to the
// next id at once and the chain ends at the first fill or after the last id; only a later
// first attempt starts a new one. Each kind's fields are reached through a Chain view so that
// the steps are written once.

#include "ads/ad_mob_manager.hpp"

#include <cassert>
#include <exception>
#include <string>

#include "ads/ads_service.hpp"
#include "ads/posted_handler.hpp"
#include "core/tuvo_ads_manager.hpp"
#include "engine/device.hpp"
#include "engine/log.hpp"
#include "engine/object.hpp"
#include "engine/reflection.hpp"
#include "engine/runtime.hpp"

namespace curbside {

using engine::AdError;
using Slot = AdMobManager::Slot;

// Set by awake() or sharedManager(), whichever runs first. Both treat a null get() as "no manager
// yet", so the reference must not be assigned elsewhere without also keeping the object across
// scene loads.
engine::ComponentRef<AdMobManager> AdMobManager::adManager;

namespace {

constexpr std::string_view kPrefix = "Tuvo Plugin:: AdMobManager:: ";

// A size other than MediumRectangle becomes a smart banner, so a new BannerSize value needs its
// own case here.
engine::AdSize sdk_size(BannerSize size) {
    return size == BannerSize::MediumRectangle ? engine::AdSize::medium_rectangle()
                                               : engine::AdSize::smart_banner();
}

// Two corners are mapped: BottomRight as itself and whatever else as Top.
engine::AdPosition sdk_position(BannerPosition position) {
    return position == BannerPosition::BottomRight ? engine::AdPosition::BottomRight
                                                   : engine::AdPosition::Top;
}

}  // namespace

// The references point straight into the manager's fields, so writing c.index or c.loading changes
// the manager itself. A Chain must not outlive the manager. The two message views refer to string
// literals and stay valid for the whole run.
struct AdMobManager::Chain {
    const std::vector<std::string>& ids;
    int32_t& index;
    bool& loading;
    std::string_view not_initialized;
    std::string_view failure_prefix;
};

// Built afresh for each step and cheap to make, as no id list is copied. An edit to the id lists
// between two attempts is therefore seen by the next step.
AdMobManager::Chain AdMobManager::chain(Slot slot) {
    switch (slot) {
        case Slot::Banner:
            return {bannerID, bannerIndex, isBannerLoading,
                    "BannerLoad! AdMob is Not Initialized yet.",
                    "HandleFailedToReceiveBannerAd event received with message: "};
        case Slot::LargeBanner:
            return {BigBannerID, BigBannerIndex, isBigBannerLoading,
                    "LargeBannerLoad! AdMob is Not Initialized yet.",
                    "HandleFailedToReceiveLargeBannerAd event received with message: "};
        case Slot::Interstitial:
            return {interID, interIndex, isInterLoading,
                    "InterstitialLoad! AdMob is Not Initialized yet.",
                    "HandleFailedToReceiveInterstitialAd event received with message: "};
        // Rewarded leaves the switch for the return below it, which gives the function a result on
        // every path.
        case Slot::Rewarded:
            break;
    }
    return {rewardedID, rewardedIndex, isRewardedLoading,
            "RewardedLoad! AdMob is Not Initialized yet.",
            "HandleRewardedAdFailedToLoad event received with message: "};
}

// Returns the common base of the four ad types, which is enough for release() to detach and
// destroy whichever kind is held. Creating and loading need the concrete types and go through
// create_and_load().
engine::AdHandle& AdMobManager::handle(Slot slot) {
    switch (slot) {
        case Slot::Banner:
            return bannerView;
        case Slot::LargeBanner:
            return largeBannerView;
        case Slot::Interstitial:
            return interstitial;
        case Slot::Rewarded:
            break;
    }
    return rewardedAd;
}

// --- lifetime --------------------------------------------------------------------------------

void AdMobManager::log(std::string_view msg) {
    engine::log(std::string(kPrefix) + std::string(msg));
}

void AdMobManager::keep_alive_across_loads() {
    // The root is kept rather than this object alone, so a manager nested under a parent survives
    // a scene change with its whole hierarchy.
    engine::world().keep_across_loads(*object().root());
    engine::device().set_screen_sleep(true);
}

// The recorded manager is the quick path. Otherwise the live objects are searched, which covers a
// caller that asks before awake() has run.
AdProvider* AdMobManager::sharedManager() {
    if (AdMobManager* m = adManager.get()) return m;
    // engine::world() is used below, so a call made while no game is running has to end here with
    // "no manager".
    if (!engine::has_runtime()) return nullptr;
    AdMobManager* found = nullptr;
    engine::world().for_each_object([&](engine::Object& o) {
        // The walk goes on after a match, so this test keeps the first manager found and skips the
        // rest. Inactive objects and those about to be destroyed are passed over, since recording
        // one would leave the game with a manager that does not run or soon disappears.
        if (found || o.destroy_pending() || !o.active_in_hierarchy()) return;
        AdMobManager* m = o.get_component<AdMobManager>();
        if (m && !m->destroyed()) found = m;
    });
    // A failed search stores an empty reference, so the next call searches again and can find a
    // manager from a scene loaded later.
    adManager = found ? found->ref<AdMobManager>() : engine::ComponentRef<AdMobManager>();
    if (found) found->keep_alive_across_loads();
    return found;
}

void AdMobManager::awake() {
    AdMobManager* recorded = adManager.get();
    // Three cases: nothing recorded, so this one takes the place; another object recorded, so this
    // one goes; or this very object recorded, because sharedManager() found it first and has
    // already set it up, so nothing is left to do.
    if (!recorded) {
        adManager = ref<AdMobManager>();
        keep_alive_across_loads();
    } else if (&recorded->object() != &object()) {
        // The whole object is destroyed, including its other components and children, not just
        // this component.
        engine::world().destroy(&object());  // a later scene's copy; the first one serves
    }
}

// --- initialisation --------------------------------------------------------------------------

void AdMobManager::initializeAds(bool consent_given, AdCallback callBack) {
    log("InitializationCalling");
    // Stored before the SDK call because request() reads it when each attempt is made. With
    // initializeAds(true) followed by initializeAds(false) before the first completion, both
    // completions load with consent false.
    consent = consent_given;
    AdsService& service = AdsService::get();
    // Every call completes once; each completion reloads under the consent of that moment.
    service.sdk().initialize(posted_handler<engine::InitializationStatus>(
        service, alive_, [] { return true; },
        [this, callBack = std::move(callBack)](const engine::InitializationStatus&) {
            log("Initialization Successful");
            // Must come before the two loads, as first_attempt() refuses to work until it is set.
            // Banners are not loaded here; they need a size and position from the caller.
            isInitialized = true;
            LoadInterstitialAd();
            LoadRewardedAd();
            if (callBack) callBack();
        }));
}

// "npa" set to "1" asks for non-personalised ads, so it is the inverse of consent. Being built per
// attempt, a consent change in the middle of a chain applies from the next id on.
engine::AdRequest AdMobManager::request() const {
    return engine::AdRequest::Builder().add_extra("npa", consent ? "0" : "1").build();
}

// --- the load chain --------------------------------------------------------------------------

void AdMobManager::release(Slot slot) {
    // Handlers come off before the ad is destroyed, so the destruction cannot report back to this
    // manager. The index and loading flag are left alone, because a fallback releases the failed
    // ad while its chain is still running.
    engine::AdHandle& held = handle(slot);
    if (!held) return;
    held.detach_all();
    held.destroy();
}

void AdMobManager::log_request_line(Slot slot) {
    if (slot == Slot::Banner)
        engine::log("<color=red>===================Banner Request==================</color>");
    else if (slot == Slot::LargeBanner)
        engine::log(
            "<color=red>===================Large Rectangele Banner "
            "Request==================</color>");
}

// Each case keeps the same order: store the new ad in its field, attach handlers, then load. The
// handlers check which ad the field holds, and attaching them after load() could miss an early
// event. Banner placement comes from the fields, so load_banner() must have stored it beforehand.
void AdMobManager::create_and_load(Slot slot, const std::string& id) {
    engine::AdsSdk& sdk = AdsService::get().sdk();
    switch (slot) {
        case Slot::Banner:
            bannerView =
                engine::BannerView(sdk, id, sdk_size(bannerAdSize), sdk_position(bannerAdPosition));
            attach_banner_handlers(slot);
            bannerView.load(request());
            return;
        case Slot::LargeBanner:
            largeBannerView = engine::BannerView(sdk, id, sdk_size(largeBannerAdSize),
                                                 sdk_position(largeBannerAdPosition));
            attach_banner_handlers(slot);
            largeBannerView.load(request());
            return;
        case Slot::Interstitial:
            interstitial = engine::InterstitialAd(sdk, id);
            attach_interstitial_handlers();
            interstitial.load(request());
            return;
        case Slot::Rewarded:
            rewardedAd = engine::RewardedAd(sdk, id);
            attach_rewarded_handlers();
            rewardedAd.load(request());
            return;
    }
}

// With ids {a, b, c}, this loads a at index 0 and sets loading. A failure moves to b at index 1,
// then to c at index 2; a failure there clears loading, and the next first attempt returns to
// index 0.
void AdMobManager::first_attempt(Slot slot) {
    Chain c = chain(slot);
    if (!isInitialized) {
        log(c.not_initialized);
        return;
    }
    if (c.loading) return;  // the chain in flight goes on
    // Drops the held ad even when it is loaded and unshown, so a caller wanting to keep a ready ad
    // has to check for it first, as the availability questions do.
    release(slot);
    c.index = 0;
    if (c.ids.empty()) return;  // a kind without ids never has an ad
    auto start = [&] {
        create_and_load(slot, c.ids[0]);
        // Set after the load call, so an exception leaves the flag false and a later first attempt
        // can try again. A completion cannot slip in between, because SDK events are posted and
        // handled later on the main thread.
        c.loading = true;
    };
    if (slot != Slot::Interstitial) {
        start();
        log_request_line(slot);
        return;
    }
    // An interstitial's exception is logged and ends here, while for the other kinds it passes to
    // the caller.
    try {
        start();
    } catch (const std::exception& e) {
        log(std::string("InterstitialAd Load Failed with errorr: ") + e.what());
    }
}

// Neither the stored index nor the loading flag is changed here; chain_failed() has already
// advanced the index when it calls this.
void AdMobManager::fallback_attempt(Slot slot, int32_t index) {
    Chain c = chain(slot);
    if (!isInitialized) {
        log(c.not_initialized);
        return;
    }
    // The indexed Load overloads pass on whatever number they are given, so it is checked before
    // use. This comes ahead of release(), so a bad index leaves the held ad in place.
    if (index < 0 || index >= static_cast<int32_t>(c.ids.size())) {
        log("no ad unit id at index " + std::to_string(index) + " (" +
            std::to_string(c.ids.size()) + " ids)");
        return;
    }
    release(slot);
    if (slot != Slot::Interstitial) {
        create_and_load(slot, c.ids[index]);
        log_request_line(slot);
        return;
    }
    try {
        create_and_load(slot, c.ids[index]);
    } catch (const std::exception& e) {
        log(std::string("InterstitialAd Load Failed with errorr: ") + e.what());
    }
}

void AdMobManager::chain_loaded(Slot slot) {
    // The index stays at the id that filled, for example 1 when the second id did, until a first
    // attempt resets it.
    chain(slot).loading = false;
}

void AdMobManager::chain_failed(Slot slot, const AdError& error) {
    Chain c = chain(slot);
    // The size is made signed before subtracting. With no ids this compares 0 < -1 and ends the
    // chain, where unsigned arithmetic would wrap to a huge limit.
    if (c.index < static_cast<int32_t>(c.ids.size()) - 1) {
        ++c.index;
        fallback_attempt(slot, c.index);
    } else {
        c.loading = false;  // every id failed: no ad until the next first attempt
    }
    // Logged after the fallback has started, so in the log the next request's lines come before
    // the failure that caused it.
    log(std::string(c.failure_prefix) + error.message);
}

void AdMobManager::load_banner(Slot slot, std::optional<int32_t> index, BannerSize size,
                               BannerPosition position) {
    // A first attempt while a chain is loading keeps the chain's placement; a fallback takes
    // the placement it is given.
    BannerSlot b = banner_slot(slot);
    // Before initialisation the attempt will be refused, so the placement is not stored either.
    // Example: while a Top chain is loading, a first attempt asking for BottomRight changes
    // nothing, and the remaining ids still load at Top.
    if (isInitialized && (index || !b.loading)) {
        b.size = size;
        b.position = position;
    }
    // Tests whether an index was given, not its value: index 0 is a fallback to the first id, not
    // a first attempt.
    if (index)
        fallback_attempt(slot, *index);
    else
        first_attempt(slot);
}

void AdMobManager::LoadBannerAd(BannerSize size, BannerPosition position) {
    load_banner(Slot::Banner, std::nullopt, size, position);
}

void AdMobManager::LoadBannerAd(int32_t index, BannerSize size, BannerPosition position) {
    load_banner(Slot::Banner, index, size, position);
}

void AdMobManager::LoadLargeBannerAd(BannerSize size, BannerPosition position) {
    load_banner(Slot::LargeBanner, std::nullopt, size, position);
}

void AdMobManager::LoadLargeBannerAd(int32_t index, BannerSize size, BannerPosition position) {
    load_banner(Slot::LargeBanner, index, size, position);
}

void AdMobManager::LoadInterstitialAd() {
    first_attempt(Slot::Interstitial);
}
void AdMobManager::LoadInterstitialAd(int32_t index) {
    fallback_attempt(Slot::Interstitial, index);
}
void AdMobManager::LoadRewardedAd() {
    first_attempt(Slot::Rewarded);
}
void AdMobManager::LoadRewardedAd(int32_t index) {
    fallback_attempt(Slot::Rewarded, index);
}

// --- per frame -------------------------------------------------------------------------------

void AdMobManager::update() {
    give_reward();
}

// Runs each frame and does nothing until the earned-reward event has set the flag, which puts the
// game's callback in the normal frame step.
void AdMobManager::give_reward() {
    if (!isRewarded) return;
    log("Giving Reward");
    // A copy is called because the callback may itself call ShowRewardedAd(), which assigns
    // RewardHandle and would destroy the function while it runs.
    AdCallback callback = RewardHandle;  // kept: the next successful show replaces it
    // Cleared before the call, so a callback that throws or re-enters does not get the same reward
    // paid again on the next frame.
    isRewarded = false;
    if (callback) callback();
    // Gets the next rewarded video ready; it does nothing if the callback has already started a
    // chain.
    LoadRewardedAd();
}

// --- registration ----------------------------------------------------------------------------

// An SDK ad object as a scenario reads it: the ad unit it was made for, or none.
static std::string handle_text(const engine::AdHandle& ad) {
    return ad ? ad.ad_unit_id() : "none";
}

// The ad facade finds the live ad manager through this lookup.
static const bool provider_installed =
    (TuvoAdsManager::installProviderLookup(&AdMobManager::sharedManager), true);

static const engine::Register<AdMobManager> registration("AdMobManager", [](auto& t) {
    t.static_member("adManager", &AdMobManager::adManager);
    // A callback has no readable value, so it shows as "set" or "none". It still reads "set" after
    // delivery, because give_reward() keeps the handle.
    t.text_field("RewardHandle", &AdMobManager::RewardHandle,
                 [](const AdCallback& c) { return std::string(c ? "set" : "none"); });
    t.field("interID", &AdMobManager::interID);
    t.field("bannerID", &AdMobManager::bannerID);
    t.field("BigBannerID", &AdMobManager::BigBannerID);
    t.field("rewardedID", &AdMobManager::rewardedID);
    t.text_field("interstitial", &AdMobManager::interstitial, handle_text);
    t.text_field("bannerView", &AdMobManager::bannerView, handle_text);
    t.text_field("largeBannerView", &AdMobManager::largeBannerView, handle_text);
    t.text_field("rewardedAd", &AdMobManager::rewardedAd, handle_text);
    // The names are listed in the order of BannerStatus's values, 0 for Showing and 1 for Hiding;
    // reordering either side mislabels the state.
    t.enum_field("bannerStatus", &AdMobManager::bannerStatus, {"Showing", "Hiding"});
    t.enum_field("largeBannerStatus", &AdMobManager::largeBannerStatus, {"Showing", "Hiding"});
    t.field("consent", &AdMobManager::consent);
    t.field("isInitialized", &AdMobManager::isInitialized);
    t.field("isRewarded", &AdMobManager::isRewarded);
    t.field("interIndex", &AdMobManager::interIndex);
    t.field("rewardedIndex", &AdMobManager::rewardedIndex);
    t.field("bannerIndex", &AdMobManager::bannerIndex);
    t.field("BigBannerIndex", &AdMobManager::BigBannerIndex);
    t.field("isInterLoading", &AdMobManager::isInterLoading);
    t.field("isRewardedLoading", &AdMobManager::isRewardedLoading);
    t.field("isBannerLoading", &AdMobManager::isBannerLoading);
    t.field("isBigBannerLoading", &AdMobManager::isBigBannerLoading);
    t.field("bannerAdSize", &AdMobManager::bannerAdSize);
    t.field("bannerAdPosition", &AdMobManager::bannerAdPosition);
    t.field("largeBannerAdSize", &AdMobManager::largeBannerAdSize);
    t.field("largeBannerAdPosition", &AdMobManager::largeBannerAdPosition);
    t.op("IsInitialized", &AdMobManager::IsInitialized);
    t.op("ShowBannerAd", &AdMobManager::ShowBannerAd);
    t.op("HideBannerAd", &AdMobManager::HideBannerAd);
    t.op("ShowLargeBannerAd", &AdMobManager::ShowLargeBannerAd);
    t.op("HideLargeBannerAd", &AdMobManager::HideLargeBannerAd);
    t.op("HideAllBannerAds", &AdMobManager::HideAllBannerAds);
    t.op("isInterstitialAdAvailable", &AdMobManager::isInterstitialAdAvailable);
    t.op("isRewardedAdAvailable", &AdMobManager::isRewardedAdAvailable);
    t.op("ShowInterstitialAd", &AdMobManager::ShowInterstitialAd);
    // The cast picks the overload without a callback, which passes an empty one on; give_reward()
    // then skips the call but still reloads.
    t.op("ShowRewardedAd", static_cast<void (AdMobManager::*)()>(&AdMobManager::ShowRewardedAd));
    t.op("initializeAds", static_cast<void (AdMobManager::*)(bool)>(&AdMobManager::initializeAds));
    t.op("LoadInterstitialAd",
         static_cast<void (AdMobManager::*)()>(&AdMobManager::LoadInterstitialAd));
    // Shares its name with the entry above and differs in its parameter: no argument starts a
    // chain, a number tries that one id.
    t.op("LoadInterstitialAd",
         static_cast<void (AdMobManager::*)(int32_t)>(&AdMobManager::LoadInterstitialAd));
    t.op("LoadRewardedAd", static_cast<void (AdMobManager::*)()>(&AdMobManager::LoadRewardedAd));
    t.op("LoadRewardedAd",
         static_cast<void (AdMobManager::*)(int32_t)>(&AdMobManager::LoadRewardedAd));
    // Only the overload taking a placement is bound for banners, so an indexed banner load is not
    // available by this name.
    t.op("LoadBannerAd", static_cast<void (AdMobManager::*)(BannerSize, BannerPosition)>(
                             &AdMobManager::LoadBannerAd));
    t.op("LoadLargeBannerAd", static_cast<void (AdMobManager::*)(BannerSize, BannerPosition)>(
                                  &AdMobManager::LoadLargeBannerAd));
    // The plus turns the lambda into a plain function pointer. It takes a std::string by value,
    // which stays alive while log() reads it through a view.
    t.static_op(
        "log", +[](std::string msg) { AdMobManager::log(msg); });
});

}  // namespace curbside
