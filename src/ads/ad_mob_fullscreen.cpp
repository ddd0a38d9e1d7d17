// The ad manager's full-screen ads: availability questions that start a load when none is
// ready, the interstitial and rewarded shows, and the reward's hand-over to the main thread.

#include <exception>
#include <string>

#include "ads/ad_mob_manager.hpp"

namespace curbside {

bool AdMobManager::isInterstitialAdAvailable() {
    if (!isInitialized) {
        log("isInterstitialAvailable! AdMob is Not Initialized yet.");
        return false;
    }
    if (interstitial && interstitial.is_loaded()) return true;
    LoadInterstitialAd();  // does nothing while a chain is in flight
    return false;
}

bool AdMobManager::isRewardedAdAvailable() {
    if (!isInitialized) {
        log("RewaredAvailable! AdMob is Not Initialized yet.");
        return false;
    }
    if (rewardedAd && rewardedAd.is_loaded()) return true;
    LoadRewardedAd();
    return false;
}

void AdMobManager::ShowInterstitialAd() {
    if (!isInitialized) {
        log("InterstitialShow! AdMob is Not Initialized yet.");
        return;
    }
    try {
        if (isInterstitialAdAvailable()) interstitial.show();
    } catch (const std::exception& e) {
        log(std::string("InterstitialShow Failed! ") + e.what());
    }
}

void AdMobManager::ShowRewardedAd(AdCallback callBack) {
    isRewarded = false;  // a reward earned earlier and not yet delivered is dropped
    if (!isInitialized) {
        log("RewardedShow! AdMob is Not Initialized yet.");
        return;
    }
    try {
        if (isRewardedAdAvailable()) {
            RewardHandle = std::move(callBack);
            rewardedAd.show();
        }
    } catch (const std::exception& e) {
        log(std::string("RewardedVideoShow! ") + e.what());
    }
}

}  // namespace curbside
