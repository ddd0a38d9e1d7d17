#pragma once
// The simulated mobile ads SDK: the desktop and headless stand-in for the phone's ads SDK, with
// the same shape, so that the game's ad managers run unchanged.
// Needs: a configuration (ads_sdk_config.hpp, usually content/ads_sdk.json) and a program that
// calls advance_to() with its real time at every frame boundary.
// Gives: initialisation with a completion callback; banners, interstitials, rewarded and
// app-open ads (ads_sdk_ads.hpp) whose loads complete after a latency on the SDK clock with the
// outcome configured for their ad unit; the user's side (close, reward, tap, return); and what
// tests, scenarios and the front-end need to see (requests, shows, what is on screen).
// Threading: the SDK runs a thread of its own and raises every completion and event there, in
// due-time order and, at equal due times, in the order scheduled. One lock, the SDK's, guards
// all of its state: the clock, the event queue, the handlers, every ad, the outcomes and the
// records below; each call takes it briefly and never waits on the SDK thread (except sync()
// and the destructor, which joins it).
// Callbacks and handlers are never invoked while it is held, so they may call any SDK
// operation except sync() and the destructor. All operations may be called from any thread;
// advance_to() and sync() are meant for the program's main thread. The SDK never reads the wall
// clock: an event is due when advance_to() has moved the clock to its time.
// Use:
//     AdsSdk sdk(load_ads_sdk_config(content / "ads_sdk.json"));
//     sdk.initialize([](const InitializationStatus&) { /* on the SDK thread */ });
//     InterstitialAd ad(sdk, "ca-app-pub-3940256099942544/1033173712");
//     HandlerId loaded = ad.on_loaded([] { /* on the SDK thread */ });
//     ad.load(AdRequest::Builder().add_extra("npa", "1").build());
//     every frame: sdk.advance_to(real_seconds); and, to be deterministic, sdk.sync();

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/ads_sdk_ads.hpp"
#include "platform/ads_sdk_config.hpp"
#include "platform/ads_sdk_types.hpp"

namespace engine {

class AdsSdkCore;

// What a rewarded ad pays and what an app-open ad's paid event reports.
inline const Reward kSimulatedReward{"coins", 10};
inline const AdValue kSimulatedPaidValue{"USD", 1000};

// Messages of the failed-to-show events the SDK raises by itself.
inline constexpr std::string_view kAdNotReady = "The ad is not ready to be shown";
inline constexpr std::string_view kAdAlreadyShown = "The ad has already been shown";
inline constexpr std::string_view kOtherAdOnScreen = "Another full-screen ad is on screen";

// The full-screen ad on screen, for the front-end's label and the scenario queries.
struct FullscreenAdInfo {
    AdKind kind = AdKind::Interstitial;
    std::string ad_unit_id;
};

// A loaded, unhidden banner, for the front-end to draw in its slot.
struct BannerInfo {
    AdKind kind = AdKind::Banner;
    std::string ad_unit_id;
    AdSize size;
    AdPosition position = AdPosition::Top;
};

class AdsSdk {
  public:
    explicit AdsSdk(AdsSdkConfig config = {});
    // Stops the SDK thread: undelivered events are dropped, handlers released. Ad handles that
    // are still alive then do nothing. Not from an SDK callback.
    ~AdsSdk();
    AdsSdk(const AdsSdk&) = delete;
    AdsSdk& operator=(const AdsSdk&) = delete;

    // Completes init latency seconds later with the simulated adapter ready. May be called
    // again; every call completes once.
    void initialize(std::function<void(const InitializationStatus&)> on_complete);
    bool is_initialized() const;  // a completion has been delivered

    // The SDK clock, in seconds: set to the front-end's real time at each frame boundary. A
    // time before the current one is ignored.
    void advance_to(double seconds);
    double now() const;
    // Blocks until every event due at the current time has been delivered, including those
    // that their handlers schedule with no latency. Not from an SDK callback.
    void sync();
    std::thread::id thread_id() const;  // the thread every callback runs on

    // Outcomes, applying to loads and shows requested from now on. A latency must be a
    // finite number of seconds >= 0 (std::invalid_argument otherwise).
    void set_init_latency(double seconds);
    void set_load_latency(double seconds);
    void set_unit_fill(std::string_view ad_unit_id);
    void set_unit_fail(std::string_view ad_unit_id, std::string message);
    void set_unit_show_fail(std::string_view ad_unit_id, std::string message);
    void set_unit_show_ok(std::string_view ad_unit_id);

    // The user. Each answers whether it did anything.
    bool close_fullscreen();    // closes the full-screen ad on screen
    bool user_earned_reward();  // the rewarded ad on screen was watched to the end; once a show
    // Taps the first banner on screen (of that slot, if given) while no full-screen ad covers
    // the screen and the user is not already away in a tapped banner.
    bool tap_banner(std::optional<AdKind> slot = std::nullopt);
    bool return_from_banner();  // back from the tapped banner

    // What has happened so far.
    std::vector<AdRequestRecord> requests(AdKind kind) const;  // in request order
    int shown_count(AdKind kind) const;  // full-screen: shows; banners: times they came on screen
    std::optional<FullscreenAdInfo> fullscreen_on_screen() const;
    bool banner_on_screen(AdKind slot) const;           // Banner or LargeBanner
    std::vector<BannerInfo> banners_on_screen() const;  // in creation order

  private:
    friend class AdHandle;
    std::shared_ptr<AdsSdkCore> core_;
};

}  // namespace engine
