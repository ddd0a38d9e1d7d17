#pragma once
// The ad facade: the only way game code reaches ads. Every operation writes its log line
// ("Tuvo Plugin::" and the message) and then forwards to the ad provider, asked afresh on
// every call. With no provider, each operation writes its line(s) and does nothing else: no
// ad shows, a rewarded request runs its no-video action, an initialisation callback never
// runs. Class-wide only, main thread only.

#include <string_view>

#include "core/ad_provider.hpp"

namespace curbside {

class TuvoAdsManager {
  public:
    TuvoAdsManager() = delete;

    static void InitializeAds(bool consent, AdCallback callBack = {});
    static void ShowBannerAd(BannerSize size, BannerPosition position);
    static void HideBannerAd();
    static void ShowRectBanner(BannerSize size, BannerPosition position);
    static void HideLargeBanner();
    // Shows only when the provider has one loaded; asking starts a load otherwise.
    static void ShowInterstitialAd();
    // A video available: the provider keeps `callback` for the reward. None available (or no
    // provider): `noVideoAvailable` runs at once, `callback` is dropped.
    static void ShowRewardedAd(AdCallback callback, AdCallback noVideoAvailable = {});
    static void log(std::string_view msg);

    // Where the facade finds its provider. The ad layer installs the ad manager's lookup at
    // start-up, next to its registration, so the dependency runs from ads/ to core/ only; a
    // program without the ad layer has no provider. Tests put a fake provider behind the
    // facade with setProviderLookup; nullptr puts the installed lookup back.
    using ProviderLookup = AdProvider* (*)();
    static void installProviderLookup(ProviderLookup lookup);
    static void setProviderLookup(ProviderLookup lookup);
};

}  // namespace curbside
