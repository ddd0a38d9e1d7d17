#pragma once
// The state of the simulated ads SDK: its ads, their outcomes, what the user does with them and
// what has happened so far. Internal to the SDK; one AdsSdk and all its ad handles share one
// AdsSdkCore, which lives as long as the last of them.
// Needs: a configuration, and the dispatcher's thread, clock and lock.
// Gives: the operations behind AdsSdk and the ad handles.
// How: calls change what is on screen at once (show, close, hide, destroy), so a program sees
// its own actions without waiting; loads and initialisations change state in an apply step on
// the SDK thread when they fall due, just before their event is raised. Every load bumps the
// ad's generation, so a completion of a load that a later one replaced is dropped.
// Threading: the dispatcher's lock guards every member below; each operation takes it and
// returns without waiting. No callback or handler runs while it is held, and user callables
// are released only after it is.

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ads_sdk.hpp"
#include "platform/ads_sdk_dispatch.hpp"

namespace engine {

class AdsSdkCore : public std::enable_shared_from_this<AdsSdkCore> {
  public:
    explicit AdsSdkCore(AdsSdkConfig config) : config_(std::move(config)) {}
    // Stops the SDK thread; the records stay readable and every later operation does nothing.
    void shutdown() { dispatcher_.stop(); }
    AdsDispatcher& dispatcher() { return dispatcher_; }

    void initialize(std::function<void(const InitializationStatus&)> on_complete);
    bool is_initialized() const;
    void set_init_latency(double seconds);
    void set_load_latency(double seconds);
    void set_load_error(std::string_view unit, std::optional<std::string> message);
    void set_show_error(std::string_view unit, std::optional<std::string> message);

    AdId create(AdKind kind, const std::string& unit, AdSize size, AdPosition position);
    void destroy(AdId id);
    HandlerId attach(AdId id, AdEventKind kind, AdEventHandler handler);
    void detach(AdId id, HandlerId handler);
    void detach_all(AdId id);
    void load(AdId id, const AdRequest& request);
    void load_app_open(const std::string& unit, ScreenOrientation orientation,
                       const AdRequest& request, AppOpenLoadCallback on_complete);
    bool is_loaded(AdId id) const;
    void show_fullscreen(AdId id);
    void set_banner_visible(AdId id, bool visible);

    bool close_fullscreen();
    bool user_earned_reward();
    bool tap_banner(std::optional<AdKind> slot);
    bool return_from_banner();

    std::vector<AdRequestRecord> requests(AdKind kind) const;
    int shown_count(AdKind kind) const;
    std::optional<FullscreenAdInfo> fullscreen_on_screen() const;
    std::vector<BannerInfo> banners_on_screen() const;

  private:
    using Lock = AdsDispatcher::Lock;

    struct Ad {
        AdKind kind = AdKind::Banner;
        std::string unit;
        AdSize size;
        AdPosition position = AdPosition::Top;
        ScreenOrientation orientation = ScreenOrientation::LandscapeLeft;
        bool loaded = false;    // a fill arrived and, for full-screen ads, was not shown since
        bool used = false;      // full-screen: shown since its last load
        bool visible = true;    // banners: not hidden
        bool rewarded = false;  // rewarded: the reward of the current show was earned
        std::uint64_t generation = 0;  // of the latest load
    };

    Lock lock() const { return Lock(dispatcher_.mutex()); }
    Ad* find(const Lock& lock, AdId id);
    const Ad* find(const Lock& lock, AdId id) const;
    bool on_screen(const Ad& ad) const;  // a loaded, unhidden banner
    std::optional<std::string> load_error(std::string_view unit) const;
    std::optional<std::string> show_error(std::string_view unit) const;
    AdId add(const Lock& lock, Ad ad);
    void record_request(const Lock& lock, const Ad& ad, const AdRequest& request);
    // Raises the event to the ad's handlers on the SDK thread as soon as it can.
    void raise_now(const Lock& lock, AdId id, AdEventKind kind, AdEventData data = {});
    void fail_to_show(const Lock& lock, AdId id, std::string_view message);
    // Apply steps, run on the SDK thread under the lock when a load falls due.
    std::optional<AdsDelivery> complete_load(AdId id, std::uint64_t generation,
                                             const std::optional<std::string>& error);
    std::optional<AdsDelivery> complete_app_open(AdId id, const std::optional<std::string>& error,
                                                 AppOpenLoadCallback& on_complete);

    AdsSdkConfig config_;
    std::map<AdId, Ad> ads_;  // live ads, in creation order
    AdId next_id_ = 1;
    std::array<std::vector<AdRequestRecord>, kAdKindCount> requests_;
    std::array<int, kAdKindCount> shown_{};
    AdId fullscreen_ = 0;     // the full-screen ad on screen
    AdId opened_banner_ = 0;  // the banner the user tapped and has not come back from
    bool initialized_ = false;
    // Last: destroyed first, so the SDK thread has stopped before the state it reads goes.
    AdsDispatcher dispatcher_;
};

}  // namespace engine
