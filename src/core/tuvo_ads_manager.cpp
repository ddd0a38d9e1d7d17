#include "core/tuvo_ads_manager.hpp"

#include <string>

#include "engine/log.hpp"
#include "engine/reflection.hpp"

namespace curbside {

namespace {

// Both start as null before any dynamic initialisation, so the ad layer may install its lookup
// from its own static initialiser in whatever order the program's initialisers run.
TuvoAdsManager::ProviderLookup g_installed = nullptr;
TuvoAdsManager::ProviderLookup g_lookup = nullptr;

AdProvider* provider() {
    return g_lookup ? g_lookup() : nullptr;
}

}  // namespace

void TuvoAdsManager::installProviderLookup(ProviderLookup lookup) {
    if (g_lookup == g_installed) g_lookup = lookup;
    g_installed = lookup;
}

void TuvoAdsManager::setProviderLookup(ProviderLookup lookup) {
    g_lookup = lookup ? lookup : g_installed;
}

void TuvoAdsManager::log(std::string_view msg) {
    engine::log("Tuvo Plugin::" + std::string(msg));
}

void TuvoAdsManager::InitializeAds(bool consent, AdCallback callBack) {
    log("Initialize Calling");
    if (AdProvider* p = provider()) p->initializeAds(consent, std::move(callBack));
    log("Initialize Called");
}

void TuvoAdsManager::ShowBannerAd(BannerSize size, BannerPosition position) {
    log("ShowBanner Called");
    if (AdProvider* p = provider()) p->ShowBannerAd(size, position);
}

void TuvoAdsManager::HideBannerAd() {
    log("HideBanner Called");
    if (AdProvider* p = provider()) p->HideBannerAd();
}

void TuvoAdsManager::ShowRectBanner(BannerSize size, BannerPosition position) {
    log("ShowLargeBanner Called");
    if (AdProvider* p = provider()) p->ShowLargeBannerAd(size, position);
}

void TuvoAdsManager::HideLargeBanner() {
    log("HideLargeBanner Called");
    if (AdProvider* p = provider()) p->HideLargeBannerAd();
}

void TuvoAdsManager::ShowInterstitialAd() {
    log("InterstitialAd Called");
    // The provider's show asks availability again before it shows.
    if (AdProvider* p = provider(); p && p->isInterstitialAdAvailable()) p->ShowInterstitialAd();
}

void TuvoAdsManager::ShowRewardedAd(AdCallback callback, AdCallback noVideoAvailable) {
    log("RewardedAd Called");
    if (AdProvider* p = provider(); p && p->isRewardedAdAvailable()) {
        p->ShowRewardedAd(std::move(callback));
        return;
    }
    if (noVideoAvailable) noVideoAvailable();
}

// Scripts reach the operations without callbacks: a scene or a script has no action to give.
namespace {
void initialize_from_script(bool consent) {
    TuvoAdsManager::InitializeAds(consent);
}
void rewarded_from_script() {
    TuvoAdsManager::ShowRewardedAd({}, {});
}
void log_from_script(std::string msg) {
    TuvoAdsManager::log(msg);
}
}  // namespace

static const engine::Register<TuvoAdsManager> registration("TuvoAdsManager", [](auto& t) {
    t.static_op("InitializeAds", &initialize_from_script);
    t.static_op("ShowBannerAd", &TuvoAdsManager::ShowBannerAd);
    t.static_op("HideBannerAd", &TuvoAdsManager::HideBannerAd);
    t.static_op("ShowRectBanner", &TuvoAdsManager::ShowRectBanner);
    t.static_op("HideLargeBanner", &TuvoAdsManager::HideLargeBanner);
    t.static_op("ShowInterstitialAd", &TuvoAdsManager::ShowInterstitialAd);
    t.static_op("ShowRewardedAd", &rewarded_from_script);
    t.static_op("log", &log_from_script);
    // A fake provider a test put behind the facade does not outlive its run.
    t.reset_each_run([] { TuvoAdsManager::setProviderLookup(nullptr); });
});

}  // namespace curbside
