#pragma once
// The ad manager: the one component through which the game shows banners, interstitials and
// rewarded videos on the mobile ads SDK, behind the ad facade (TuvoAdsManager).
//
// Threading: SDK events are posted to the main thread (AdsService) and every change of the
// manager's state happens there. An SDK handler only posts its event, tagged with the ad it
// came from; on the main thread the event is dropped when the manager has since replaced or
// destroyed that ad (as if its handlers had been detached in time) or has itself been destroyed.
// So no state here is shared with the SDK's thread, no lock guards it, and the reward callback,
// like every call into game code, runs on the main thread: the earned-reward event sets
// `isRewarded` and the per-frame step (update) takes it.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/ad_provider.hpp"
#include "engine/component.hpp"
#include "engine/handle.hpp"
#include "platform/ads_sdk.hpp"

namespace curbside {

enum class BannerStatus : int32_t { Showing = 0, Hiding = 1 };

class AdMobManager : public engine::Component, public AdProvider {
  public:
    // The four ad kinds the manager holds one of each.
    enum class Slot { Banner, LargeBanner, Interstitial, Rewarded };

    static engine::ComponentRef<AdMobManager> adManager;  // the one live ad manager, or none
    AdCallback RewardHandle;  // reward callback of the rewarded video being shown
    std::vector<std::string> interID;
    std::vector<std::string> bannerID;
    std::vector<std::string> BigBannerID;
    std::vector<std::string> rewardedID;
    engine::InterstitialAd interstitial;
    engine::BannerView bannerView;
    engine::BannerView largeBannerView;
    engine::RewardedAd rewardedAd;
    BannerStatus bannerStatus = BannerStatus::Showing;
    BannerStatus largeBannerStatus = BannerStatus::Showing;
    bool consent = false;
    bool isInitialized = false;  // never cleared
    bool isRewarded = false;     // a reward earned and not yet delivered
    int32_t interIndex = 0;
    int32_t rewardedIndex = 0;
    int32_t bannerIndex = 0;
    int32_t BigBannerIndex = 0;
    bool isInterLoading = false;
    bool isRewardedLoading = false;
    bool isBannerLoading = false;
    bool isBigBannerLoading = false;
    // Size and position of each banner chain, reused by its fallback attempts.
    BannerSize bannerAdSize = BannerSize::SmartBanner;
    BannerPosition bannerAdPosition = BannerPosition::Top;
    BannerSize largeBannerAdSize = BannerSize::MediumRectangle;
    BannerPosition largeBannerAdPosition = BannerPosition::BottomRight;

    // The manager of the running scenes, or nullptr when they hold none. A manager found here
    // for the first time is recorded and kept across scene loads.
    static AdProvider* sharedManager();
    static AdMobManager* live() { return adManager.get(); }
    static void log(std::string_view msg);
    bool IsInitialized() const { return isInitialized; }

    void awake() override;
    void update() override;  // reward delivery

    // AdProvider.
    void initializeAds(bool consent, AdCallback callBack) override;
    void ShowBannerAd(BannerSize size, BannerPosition position) override;
    void HideBannerAd() override;
    void ShowLargeBannerAd(BannerSize size, BannerPosition position) override;
    void HideLargeBannerAd() override;
    bool isInterstitialAdAvailable() override;
    bool isRewardedAdAvailable() override;
    void ShowInterstitialAd() override;
    void ShowRewardedAd(AdCallback callBack) override;
    // Scripts and scene bindings have no callback to give.
    void initializeAds(bool consent) { initializeAds(consent, {}); }
    void ShowRewardedAd() { ShowRewardedAd({}); }
    void HideAllBannerAds();

    // The load chains: a first attempt starts at the first id unless a chain is in flight; a
    // fallback attempt tries the id at `index`.
    void LoadBannerAd(BannerSize size, BannerPosition position);
    void LoadBannerAd(int32_t index, BannerSize size, BannerPosition position);
    void LoadLargeBannerAd(BannerSize size, BannerPosition position);
    void LoadLargeBannerAd(int32_t index, BannerSize size, BannerPosition position);
    void LoadInterstitialAd();
    void LoadInterstitialAd(int32_t index);
    void LoadRewardedAd();
    void LoadRewardedAd(int32_t index);

  private:
    struct Chain;  // one kind's ids, index, loading flag and messages
    Chain chain(Slot slot);
    engine::AdHandle& handle(Slot slot);
    void first_attempt(Slot slot);
    void fallback_attempt(Slot slot, int32_t index);
    void release(Slot slot);  // detaches this manager's handlers and destroys the ad held
    void create_and_load(Slot slot, const std::string& id);
    void chain_loaded(Slot slot);
    void chain_failed(Slot slot, const engine::AdError& error);
    engine::AdRequest request() const;
    void hide_banner_slot(Slot slot);  // the held banner goes, ending any chain
    // A banner slot's placement and what the game last asked of it.
    struct BannerSlot {
        BannerSize& size;
        BannerPosition& position;
        BannerStatus& status;
        bool& loading;
    };
    BannerSlot banner_slot(Slot slot);
    void show_banner(Slot slot, BannerSize size, BannerPosition position);
    // A first attempt (no index) or the fallback to that index of the slot's ids.
    void load_banner(Slot slot, std::optional<int32_t> index, BannerSize size,
                     BannerPosition position);
    void keep_alive_across_loads();

    // On the main thread: does the manager still hold the ad `ad` in `slot`?
    std::function<bool()> still_holds(Slot slot, engine::AdId ad);
    void log_request_line(Slot slot);

    void attach_banner_handlers(Slot slot);
    void attach_interstitial_handlers();
    void attach_rewarded_handlers();

    void banner_loaded(Slot slot);
    void banner_failed(Slot slot, const engine::AdError& error);
    void give_reward();

    std::shared_ptr<int> alive_ = std::make_shared<int>(0);  // expires with the manager
};

}  // namespace curbside
