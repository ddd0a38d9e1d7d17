#pragma once
// Ad objects of the simulated mobile ads SDK: banner views, interstitials, rewarded ads and
// app-open ads, each a move-only handle to an ad that the SDK keeps.
// Needs: an AdsSdk (ads_sdk.hpp) to create them.
// Gives: load with a request, is_loaded, show, hide (banners), destroy, and event handlers
// attached with on_<event>(handler), which returns an id that detach(id) takes. Destroying the
// handle destroys the ad. Handles may outlive their AdsSdk; they then do nothing.
// Threading: a handle object is used by one thread at a time, but the ad it names may be
// loaded, shown, destroyed and have handlers attached or detached from any thread, the SDK's
// own included. Every handler runs on the SDK's thread, never while the SDK's lock is held, so it
// may call back into the SDK. After detach(id), detach_all() or destroy() returns, no further call
// of those handlers begins; one already running on the SDK thread is not waited for (so the
// caller may hold a lock that its handlers take). A handler that must not act for an ad its owner
// has replaced can compare id() with the ad its owner holds now.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "platform/ads_sdk_types.hpp"

namespace engine {

class AdsSdk;
class AdsSdkCore;
enum class AdEventKind : int;
struct AdEventData;

using AdId = std::uint64_t;       // unique per SDK, never reused; 0 is no ad
using HandlerId = std::uint64_t;  // unique per SDK, never reused; 0 is no handler

// What the handles share: identity, loading, handlers and destruction. An empty handle
// (default-made, moved from or destroyed) ignores every call and reports nothing loaded.
class AdHandle {
  public:
    explicit operator bool() const { return id_ != 0; }
    AdId id() const { return id_; }
    const std::string& ad_unit_id() const { return ad_unit_id_; }

    // Loaded: a fill has arrived (the loaded event is raised right after) and, for full-screen
    // ads, the ad has not been shown since: a shown ad is used up until it is loaded again.
    bool is_loaded() const;
    void detach(HandlerId id);
    void detach_all();
    // The ad leaves the screen at once, its pending events are dropped and no handler of it is
    // called again. Later calls do nothing.
    void destroy();

  protected:
    // Only the four kinds below are made, moved and destroyed, each as itself (the two
    // full-screen kinds through FullScreenAd).
    AdHandle() = default;
    ~AdHandle() { destroy(); }
    AdHandle(AdHandle&& other) noexcept;
    AdHandle& operator=(AdHandle&& other) noexcept;  // destroys the ad held before
    AdHandle(std::shared_ptr<AdsSdkCore> core, AdId id, std::string ad_unit_id);
    static std::shared_ptr<AdsSdkCore> core_of(AdsSdk& sdk);
    HandlerId attach(AdEventKind kind, std::function<void(const AdEventData&)> handler);
    void load_request(const AdRequest& request);
    void show_fullscreen();

    // Every event any kind raises, attached one way; each kind makes public those it raises
    // (an app-open ad under names of its own).
    HandlerId on_loaded(std::function<void()> handler);
    HandlerId on_failed_to_load(std::function<void(const AdError&)> handler);
    HandlerId on_opening(std::function<void()> handler);
    HandlerId on_shown(std::function<void()> handler);
    HandlerId on_failed_to_show(std::function<void(const AdError&)> handler);
    HandlerId on_user_earned_reward(std::function<void(const Reward&)> handler);
    HandlerId on_closed(std::function<void()> handler);
    HandlerId on_impression_recorded(std::function<void()> handler);
    HandlerId on_paid(std::function<void(const AdValue&)> handler);

    std::shared_ptr<AdsSdkCore> core_;
    AdId id_ = 0;
    std::string ad_unit_id_;
};

// A banner shows itself once loaded (hide() and show() toggle it) until it is destroyed.
// Loading again replaces the ad: the slot is empty until the new one arrives.
class BannerView : public AdHandle {
  public:
    BannerView() = default;
    BannerView(AdsSdk& sdk, std::string ad_unit_id, AdSize size, AdPosition position);

    void load(const AdRequest& request) { load_request(request); }
    void show();
    void hide();
    AdSize size() const { return size_; }
    AdPosition position() const { return position_; }

    using AdHandle::on_closed;  // the user came back from it
    using AdHandle::on_failed_to_load;
    using AdHandle::on_loaded;
    using AdHandle::on_opening;  // the user tapped the banner

  private:
    AdSize size_;
    AdPosition position_ = AdPosition::Top;
};

// Full-screen, loaded by request; shown, it stays on screen until the user closes it. Events
// of one show, in order: opening and shown, then closed; or failed to show alone.
class FullScreenAd : public AdHandle {
  public:
    void load(const AdRequest& request) { load_request(request); }
    // Fails (failed-to-show event) unless loaded; a loaded ad is used up even if its show fails.
    void show() { show_fullscreen(); }

    using AdHandle::on_closed;
    using AdHandle::on_failed_to_load;
    using AdHandle::on_failed_to_show;
    using AdHandle::on_loaded;
    using AdHandle::on_opening;
    using AdHandle::on_shown;

  protected:
    FullScreenAd() = default;
    FullScreenAd(AdsSdk& sdk, std::string ad_unit_id, AdKind kind);
};

class InterstitialAd : public FullScreenAd {
  public:
    InterstitialAd() = default;
    InterstitialAd(AdsSdk& sdk, std::string ad_unit_id)
        : FullScreenAd(sdk, std::move(ad_unit_id), AdKind::Interstitial) {}
};

// An interstitial that pays a reward when the user watches it to the end: the user-earned-
// reward event comes at most once per show, before closed, and only if the user earned it.
class RewardedAd : public FullScreenAd {
  public:
    RewardedAd() = default;
    RewardedAd(AdsSdk& sdk, std::string ad_unit_id)
        : FullScreenAd(sdk, std::move(ad_unit_id), AdKind::Rewarded) {}

    using AdHandle::on_user_earned_reward;
};

class AppOpenAd;
// Exactly one of the two is set: a loaded ad, or the error of the failed load.
using AppOpenLoadCallback = std::function<void(AppOpenAd ad, std::optional<AdError> error)>;

// Loaded by the SDK and handed over in the completion callback. Events of one show, in order:
// presented, impression recorded, paid, then dismissed; or failed to present alone.
class AppOpenAd : public AdHandle {
  public:
    AppOpenAd() = default;

    // The callback runs on the SDK thread once the load completes. A handle it drops
    // destroys the ad.
    static void load(AdsSdk& sdk, std::string ad_unit_id, ScreenOrientation orientation,
                     const AdRequest& request, AppOpenLoadCallback on_complete);

    void show() { show_fullscreen(); }

    HandlerId on_presented(std::function<void()> handler) { return on_shown(std::move(handler)); }
    HandlerId on_dismissed(std::function<void()> handler) { return on_closed(std::move(handler)); }
    HandlerId on_failed_to_present(std::function<void(const AdError&)> handler) {
        return on_failed_to_show(std::move(handler));
    }
    using AdHandle::on_impression_recorded;
    using AdHandle::on_paid;

  private:
    friend class AdsSdkCore;
    AppOpenAd(std::shared_ptr<AdsSdkCore> core, AdId id, std::string ad_unit_id)
        : AdHandle(std::move(core), id, std::move(ad_unit_id)) {}
};

}  // namespace engine
