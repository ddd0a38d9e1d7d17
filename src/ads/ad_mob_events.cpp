// The ad manager's SDK handlers. Each one only posts its event to the main thread (see
// posted_handler.hpp), where the event is dropped if the manager has since replaced or
// destroyed the ad it came from; the bodies below therefore run on the main thread.

#include <string>

#include "ads/ad_mob_manager.hpp"
#include "ads/ads_service.hpp"
#include "ads/posted_handler.hpp"

namespace curbside {

using engine::AdError;
using Slot = AdMobManager::Slot;

// The returned check captures the ad's id by value but looks up the slot's handle each time it is
// called. If ad A's event is still queued when the slot moves on to ad B, the ids differ and the
// check answers false. It also captures the manager itself, so it must not be called once the
// manager is gone.
std::function<bool()> AdMobManager::still_holds(Slot slot, engine::AdId ad) {
    return [this, slot, ad] { return handle(slot).id() == ad; };
}

// The id is read here, once, so the new view must already be in its slot when this is called.
// Attached earlier, the handlers would carry the previous ad's id and the new banner's events
// would be dropped.
void AdMobManager::attach_banner_handlers(Slot slot) {
    AdsService& service = AdsService::get();
    engine::BannerView& view = slot == Slot::Banner ? bannerView : largeBannerView;
    auto still = still_holds(slot, view.id());
    bool large = slot == Slot::LargeBanner;
    // Loading does not settle visibility: banner_loaded checks the slot's status and hides the
    // banner again if the game asked for that meanwhile.
    view.on_loaded(posted_handler<>(service, alive_, still, [this, slot] { banner_loaded(slot); }));
    view.on_failed_to_load(posted_handler<AdError>(
        service, alive_, still, [this, slot](const AdError& e) { banner_failed(slot, e); }));
    view.on_opening(posted_handler<>(service, alive_, still, [large] {
        log(large ? "HandleLargeBannerAdOpened event received"
                  : "HandleBannerAdOpened event received");
    }));
    view.on_closed(posted_handler<>(service, alive_, still, [large] {
        log(large ? "HandleLargeBannerAdClosed event received"
                  : "HandleBannerAdClosed event received");
    }));
}

// As with banners, this must follow the assignment of the new ad, and be repeated for each
// replacement, because the handlers are tied to one id.
void AdMobManager::attach_interstitial_handlers() {
    AdsService& service = AdsService::get();
    auto still = still_holds(Slot::Interstitial, interstitial.id());
    interstitial.on_loaded(posted_handler<>(service, alive_, still, [this] {
        chain_loaded(Slot::Interstitial);
        log("HandleInterstitialAdLoaded event received");
    }));
    interstitial.on_failed_to_load(posted_handler<AdError>(
        service, alive_, still, [this](const AdError& e) { chain_failed(Slot::Interstitial, e); }));
    interstitial.on_opening(posted_handler<>(
        service, alive_, still, [] { log("HandleInterstitialAdOpened event received"); }));
    interstitial.on_closed(posted_handler<>(service, alive_, still, [this] {
        log("HandleInterstitialAdClosed event received");
        LoadInterstitialAd();  // no chain is in flight: the shown one goes, a new chain starts
    }));
}

// Unlike the interstitial, closing a rewarded ad starts no new load from these handlers.
void AdMobManager::attach_rewarded_handlers() {
    AdsService& service = AdsService::get();
    auto still = still_holds(Slot::Rewarded, rewardedAd.id());
    rewardedAd.on_loaded(posted_handler<>(service, alive_, still, [this] {
        chain_loaded(Slot::Rewarded);
        log("HandleRewardedAdLoaded event received");
    }));
    rewardedAd.on_failed_to_load(posted_handler<AdError>(
        service, alive_, still, [this](const AdError& e) { chain_failed(Slot::Rewarded, e); }));
    rewardedAd.on_opening(posted_handler<>(service, alive_, still,
                                           [] { log("HandleRewardedAdOpening event received"); }));
    rewardedAd.on_failed_to_show(
        posted_handler<AdError>(service, alive_, still, [](const AdError& e) {
            log("HandleRewardedAdFailedToShow event received with message: " + e.message);
        }));
    // The reward's contents are ignored, and the flag is a bool, so two events before the next
    // per-frame step count as one.
    rewardedAd.on_user_earned_reward(
        posted_handler<engine::Reward>(service, alive_, still, [this](const engine::Reward&) {
            log("HandleRewardedAdRewarded event received");
            isRewarded = true;  // delivered by the next per-frame step
        }));
    // Closing leaves isRewarded alone, so a reward earned just before the close is still
    // delivered.
    rewardedAd.on_closed(posted_handler<>(service, alive_, still,
                                          [] { log("HandleRewardedAdClosed event received"); }));
}

}  // namespace curbside
