#pragma once
// What the ad facade forwards to: the single ad manager of the running game. None of these
// report failure to the caller; an ad that is not ready is simply not shown.

#include <functional>

#include "core/banner_placement.hpp"

namespace curbside {

// A parameterless action handed to the ad layer; an empty one stands for "no callback".
using AdCallback = std::function<void()>;

class AdProvider {
  public:
    virtual ~AdProvider() = default;

    // `callBack` runs once the ads SDK reports that its initialisation is complete.
    virtual void initializeAds(bool consent, AdCallback callBack) = 0;
    virtual void ShowBannerAd(BannerSize size, BannerPosition position) = 0;
    virtual void HideBannerAd() = 0;
    virtual void ShowLargeBannerAd(BannerSize size, BannerPosition position) = 0;
    virtual void HideLargeBannerAd() = 0;
    // Yes only when a loaded ad of that kind is held. A no (once ads are initialised) starts
    // a load of that kind unless one is already in flight.
    virtual bool isInterstitialAdAvailable() = 0;
    virtual bool isRewardedAdAvailable() = 0;
    virtual void ShowInterstitialAd() = 0;
    // Keeps `callback` and runs it on the main thread after the user earned the reward; a
    // video closed early never runs it.
    virtual void ShowRewardedAd(AdCallback callback) = 0;
};

}  // namespace curbside
