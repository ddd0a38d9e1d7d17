// The ad manager's two banner slots: the top banner and the large (medium-rectangle) banner.
// A slot is shown by requesting a new banner, which the SDK displays once it has loaded, and
// hidden by destroying it; the slot's status remembers what the game asked for last, so that a
// load completing after a hide cannot leave a banner on screen.

#include <cassert>
#include <string>

#include "ads/ad_mob_manager.hpp"

namespace curbside {

using Slot = AdMobManager::Slot;

AdMobManager::BannerSlot AdMobManager::banner_slot(Slot slot) {
    assert(slot == Slot::Banner || slot == Slot::LargeBanner);
    if (slot == Slot::Banner)
        return {bannerAdSize, bannerAdPosition, bannerStatus, isBannerLoading};
    return {largeBannerAdSize, largeBannerAdPosition, largeBannerStatus, isBigBannerLoading};
}

void AdMobManager::show_banner(Slot slot, BannerSize size, BannerPosition position) {
    if (!isInitialized) {
        log(slot == Slot::Banner ? "BannerShow! AdMob is Not Initialized yet."
                                 : "LargeBannerShow! AdMob is Not Initialized yet.");
        return;
    }
    banner_slot(slot).status = BannerStatus::Showing;
    load_banner(slot, std::nullopt, size, position);
}

void AdMobManager::ShowBannerAd(BannerSize size, BannerPosition position) {
    show_banner(Slot::Banner, size, position);
}

void AdMobManager::ShowLargeBannerAd(BannerSize size, BannerPosition position) {
    show_banner(Slot::LargeBanner, size, position);
}

void AdMobManager::hide_banner_slot(Slot slot) {
    engine::BannerView& view = slot == Slot::Banner ? bannerView : largeBannerView;
    if (!view) return;
    release(slot);
    view = engine::BannerView();        // the slot holds no banner until the next show
    banner_slot(slot).loading = false;  // ends any chain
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
    if (banner_slot(slot).status != BannerStatus::Hiding) return;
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
