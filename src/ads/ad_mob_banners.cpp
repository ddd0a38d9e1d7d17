// The ad manager's two banner slots: the top banner and the large (medium-rectangle) banner.
// A slot is shown by requesting a new banner, which the SDK displays once it has loaded, and
// hidden by destroying it; the slot's status remembers what the game asked for last, so that a
// load completing after a hide cannot leave a banner on screen.

#include <string>

#include "ads/ad_mob_manager.hpp"

namespace curbside {

using Slot = AdMobManager::Slot;

void AdMobManager::ShowBannerAd(BannerSize size, BannerPosition position) {
    if (!isInitialized) {
        log("BannerShow! AdMob is Not Initialized yet.");
        return;
    }
    bannerStatus = BannerStatus::Showing;
    LoadBannerAd(size, position);
}

void AdMobManager::ShowLargeBannerAd(BannerSize size, BannerPosition position) {
    if (!isInitialized) {
        log("LargeBannerShow! AdMob is Not Initialized yet.");
        return;
    }
    largeBannerStatus = BannerStatus::Showing;
    LoadLargeBannerAd(size, position);
}

void AdMobManager::hide_banner_slot(Slot slot) {
    engine::BannerView& view = slot == Slot::Banner ? bannerView : largeBannerView;
    if (!view) return;
    release(slot);
    view = engine::BannerView();  // the slot holds no banner until the next show
    (slot == Slot::Banner ? isBannerLoading : isBigBannerLoading) = false;  // ends any chain
}

void AdMobManager::HideBannerAd() {
    if (!isInitialized) return;
    hide_banner_slot(Slot::Banner);
    bannerStatus = BannerStatus::Hiding;
}

void AdMobManager::HideLargeBannerAd() {
    if (!isInitialized) return;
    hide_banner_slot(Slot::LargeBanner);
    largeBannerStatus = BannerStatus::Hiding;
}

void AdMobManager::HideAllBannerAds() {
    if (!isInitialized) return;
    hide_banner_slot(Slot::Banner);
    hide_banner_slot(Slot::LargeBanner);
    bannerStatus = BannerStatus::Hiding;
    largeBannerStatus = BannerStatus::Hiding;
}

void AdMobManager::banner_loaded(Slot slot) {
    bool large = slot == Slot::LargeBanner;
    chain_loaded(slot);
    log(large ? "HandleLargeBannerAdLoaded event received" : "HandleBannerAdLoaded event received");
    if ((large ? largeBannerStatus : bannerStatus) != BannerStatus::Hiding) return;
    // Hidden while it loaded: it goes before it is ever drawn.
    if (large)
        HideLargeBannerAd();
    else
        HideBannerAd();
    log(large ? "HandleLargeBannerAdHide Call Received" : "HandleBannerAdHide Call Received");
}

void AdMobManager::banner_failed(Slot slot, const engine::AdError& error) {
    // The fallback attempt reuses the chain's stored size and position.
    chain_failed(slot, error);
}

}  // namespace curbside
