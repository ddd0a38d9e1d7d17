// Stress for the simulated ads SDK: many random operations from the main thread while handlers
// on the SDK thread act too, as the ad managers' do (reload after a failure or a close, destroy
// a banner that has just loaded, close or reward what is on screen, tap and come back).
// Built with -fsanitize=thread it finds data races and lock-order faults; with
// address,undefined it finds ads or handlers used after they were freed. The operations follow
// a fixed seed but their interleaving with the SDK thread does not, so every check here holds
// for any interleaving: callbacks run on the SDK thread; no callback for an ad destroyed before
// the last sync; each ad's events come in an order its state allows; requests are recorded
// once per load; what the test saw go on screen agrees with the SDK once it has synced.
// The test's own lock is taken before the SDK's, never after: the SDK calls handlers unlocked.

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <mutex>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <variant>
#include <vector>

#include "platform/ads_sdk.hpp"

namespace engine {
namespace {

constexpr int kOperations = 20000;
constexpr int kSlots = 8;
constexpr int kHandlerReloads = 3;  // per chain, as an ad manager's id list would bound it
const std::array<std::string, 4> kUnits = {"a", "b", "c", "d"};

enum class Ev { Loaded, Failed, Opening, Shown, FailedToShow, Closed, Reward, Impression, Paid };
constexpr int kEvCount = 9;

using AnyAd = std::variant<std::monostate, BannerView, InterstitialAd, RewardedAd, AppOpenAd>;

AdHandle* handle_of(AnyAd& slot) {
    return std::visit(
        [](auto& ad) -> AdHandle* {
            if constexpr (std::is_same_v<std::decay_t<decltype(ad)>, std::monostate>) {
                return nullptr;
            } else {
                return &ad;
            }
        },
        slot);
}

class AdsSdkStress : public ::testing::Test {
  protected:
    // What the test knows of one ad. Guarded by mutex_.
    struct Track {
        AdKind kind = AdKind::Banner;
        int loads = 0;        // requests made
        int load_events = 0;  // loaded or failed-to-load delivered
        int reloads = 0;      // made by handlers since the last main-thread load
        bool on_screen = false;
        bool expect_shown = false;  // opening delivered; shown must come next
        int app_open_step = 0;      // presented, impression, paid: which comes next
        bool earned = false;
        bool opened = false;  // banner tapped, user not yet back
        bool watched = true;  // false once its handlers were detached: events go unseen
    };

    static AdsSdkConfig config() {
        AdsSdkConfig config;
        config.init_latency = 0.05;
        config.load_latency = 0.05;
        config.units["b"].load_error = "No fill";
        config.units["c"].show_error = "Player crashed";
        return config;
    }

    void violate(const std::string& what, AdId id) {
        if (violations_.size() < 20)
            violations_.push_back(what + " (ad " + std::to_string(id) + ")");
    }

    int slot_of(AdId id) {
        for (int i = 0; i < kSlots; ++i) {
            AdHandle* h = handle_of(slots_[i]);
            if (h && h->id() == id) return i;
        }
        return -1;
    }

    // Everything a handler sees, on the SDK thread.
    void event(AdId id, Ev ev) {
        std::lock_guard lock(mutex_);
        ++counts_[static_cast<int>(ev)];
        if (std::this_thread::get_id() != sdk_.thread_id())
            violate("callback off the SDK thread", id);
        if (destroyed_.contains(id)) violate("callback after destroy", id);
        auto it = tracks_.find(id);
        if (it == tracks_.end()) return violate("callback for an unknown ad", id);
        Track& t = it->second;
        bool banner = t.kind == AdKind::Banner || t.kind == AdKind::LargeBanner;
        if (t.expect_shown && ev != Ev::Shown) violate("opening not followed by shown", id);
        if (t.app_open_step == 1 && ev != Ev::Impression) violate("no impression", id);
        if (t.app_open_step == 2 && ev != Ev::Paid) violate("no paid event", id);

        switch (ev) {
            case Ev::Loaded:
            case Ev::Failed:
                if (++t.load_events > t.loads) violate("more load events than loads", id);
                if (ev == Ev::Failed) reload(id, t);
                if (ev == Ev::Loaded && banner) act_on_loaded_banner(id);
                break;
            case Ev::Opening:
                if (banner) {
                    if (t.opened) violate("tapped twice", id);
                    t.opened = true;
                    if (coin(2)) sdk_.return_from_banner();
                } else {
                    if (t.on_screen) violate("opened while on screen", id);
                    t.on_screen = t.expect_shown = true;
                    t.earned = false;
                }
                break;
            case Ev::Shown:
                if (t.kind == AdKind::AppOpen) {
                    if (t.on_screen) violate("presented while on screen", id);
                    t.on_screen = true;
                    t.app_open_step = 1;
                } else if (!t.expect_shown) {
                    violate("shown without opening", id);
                }
                t.expect_shown = false;
                if (coin(2)) sdk_.user_earned_reward();
                if (coin(4)) sdk_.close_fullscreen();
                break;
            case Ev::Impression:
            case Ev::Paid:
                if (t.kind != AdKind::AppOpen || !t.on_screen)
                    violate("app-open event off screen", id);
                t.app_open_step = ev == Ev::Impression ? 2 : 0;
                break;
            case Ev::FailedToShow:
                break;
            case Ev::Reward:
                if (t.kind != AdKind::Rewarded || !t.on_screen || t.earned)
                    violate("reward not earned on screen", id);
                t.earned = true;
                break;
            case Ev::Closed:
                if (banner) {
                    if (!t.opened) violate("back without a tap", id);
                    t.opened = false;
                } else {
                    if (!t.on_screen) violate("closed while not on screen", id);
                    t.on_screen = false;
                    if (t.kind == AdKind::Interstitial) reload(id, t);
                }
                break;
        }
    }

    // Handlers act only if the slot still holds their ad, as an ad manager compares handles.
    void reload(AdId id, Track& t) {
        int slot = slot_of(id);
        if (slot < 0 || t.kind == AdKind::AppOpen || t.reloads >= kHandlerReloads) return;
        ++t.reloads;
        load(slot, t);
    }

    void act_on_loaded_banner(AdId id) {
        int slot = slot_of(id);
        if (slot < 0) return;
        if (coin(8)) {
            slots_[slot] = std::monostate{};  // destroyed on the SDK thread, inside its own event
            destroyed_.insert(id);
        } else if (coin(8)) {
            sdk_.tap_banner();
        }
    }

    bool coin(int sides) { return std::uniform_int_distribution<int>(1, sides)(sdk_rng_) == 1; }

    void load(int slot, Track& t) {
        ++t.loads;
        ++loads_by_kind_[static_cast<std::size_t>(t.kind)];
        AdRequest request = AdRequest::Builder().add_extra("npa", coin(2) ? "0" : "1").build();
        std::visit(
            [&](auto& ad) {
                if constexpr (requires { ad.load(request); }) ad.load(request);
            },
            slots_[slot]);
    }

    template <class Ad>
    void watch_loads(Ad& ad) {
        AdId id = ad.id();
        ad.on_loaded([this, id] { event(id, Ev::Loaded); });
        ad.on_failed_to_load([this, id](const AdError&) { event(id, Ev::Failed); });
    }
    template <class Ad>
    void watch_full_screen(Ad& ad) {
        AdId id = ad.id();
        ad.on_opening([this, id] { event(id, Ev::Opening); });
        ad.on_shown([this, id] { event(id, Ev::Shown); });
        ad.on_failed_to_show([this, id](const AdError&) { event(id, Ev::FailedToShow); });
        ad.on_closed([this, id] { event(id, Ev::Closed); });
    }
    void watch(AppOpenAd& ad) {
        AdId id = ad.id();
        ad.on_presented([this, id] { event(id, Ev::Shown); });
        ad.on_impression_recorded([this, id] { event(id, Ev::Impression); });
        ad.on_paid([this, id](const AdValue&) { event(id, Ev::Paid); });
        ad.on_failed_to_present([this, id](const AdError&) { event(id, Ev::FailedToShow); });
        ad.on_dismissed([this, id] { event(id, Ev::Closed); });
    }

    // Main-thread operations; each holds the test's lock while it calls into the SDK.
    void replace(int slot, AnyAd ad) {
        if (AdHandle* old = handle_of(slots_[slot])) destroyed_pending_.push_back(old->id());
        slots_[slot] = std::move(ad);
    }

    void create(int slot, int what, const std::string& unit) {
        AnyAd ad;
        AdKind kind = AdKind::Banner;
        switch (what) {
            case 0:
            case 1: {
                AdSize size = what == 0 ? AdSize::smart_banner() : AdSize::medium_rectangle();
                kind = what == 0 ? AdKind::Banner : AdKind::LargeBanner;
                BannerView& banner = ad.emplace<BannerView>(sdk_, unit, size, AdPosition::Top);
                watch_loads(banner);
                AdId id = banner.id();
                banner.on_opening([this, id] { event(id, Ev::Opening); });
                banner.on_closed([this, id] { event(id, Ev::Closed); });
                break;
            }
            case 2:
                kind = AdKind::Interstitial;
                watch_loads(ad.emplace<InterstitialAd>(sdk_, unit));
                watch_full_screen(std::get<InterstitialAd>(ad));
                break;
            default: {
                kind = AdKind::Rewarded;
                RewardedAd& video = ad.emplace<RewardedAd>(sdk_, unit);
                watch_loads(video);
                watch_full_screen(video);
                AdId id = video.id();
                video.on_user_earned_reward([this, id](const Reward&) { event(id, Ev::Reward); });
                break;
            }
        }
        tracks_[handle_of(ad)->id()].kind = kind;
        replace(slot, std::move(ad));
    }

    void load_app_open(int slot, const std::string& unit) {
        ++loads_by_kind_[static_cast<std::size_t>(AdKind::AppOpen)];
        AppOpenAd::load(sdk_, unit, ScreenOrientation::LandscapeLeft, AdRequest(),
                        [this, slot](AppOpenAd ad, std::optional<AdError>) {
                            std::lock_guard lock(mutex_);
                            if (!ad || handle_of(slots_[slot])) return;  // dropped: destroyed
                            Track& t = tracks_[ad.id()];
                            t.kind = AdKind::AppOpen;
                            t.loads = t.load_events = 1;
                            watch(ad);
                            slots_[slot] = std::move(ad);
                        });
    }

    void operate(std::mt19937& rng) {
        auto pick = [&rng](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
        int slot = pick(kSlots);
        const std::string& unit = kUnits[pick(kUnits.size())];
        std::lock_guard lock(mutex_);
        AdHandle* ad = handle_of(slots_[slot]);
        switch (mix_(rng)) {
            case 0:
                create(slot, pick(4), unit);
                break;
            case 1:
                replace(slot, std::monostate{});
                break;
            case 2:
                if (ad && tracks_[ad->id()].kind != AdKind::AppOpen) {
                    tracks_[ad->id()].reloads = 0;
                    load(slot, tracks_[ad->id()]);
                }
                break;
            case 3:  // as an ad manager asks: show if loaded, else (mostly) load
                std::visit(
                    [&](auto& a) {
                        if constexpr (std::is_same_v<std::decay_t<decltype(a)>, BannerView>) {
                            pick(2) ? a.show() : a.hide();
                        } else if constexpr (requires { a.show(); }) {
                            if (a.is_loaded() || pick(4) == 0) return a.show();
                            Track& t = tracks_[a.id()];
                            if (t.kind == AdKind::AppOpen) return;
                            t.reloads = 0;
                            load(slot, t);
                        }
                    },
                    slots_[slot]);
                break;
            case 4:
                if (auto* video = std::get_if<RewardedAd>(&slots_[slot]))
                    extra_ids_.push_back(video->on_closed([] {}));
                break;
            case 5:
                if (ad && !extra_ids_.empty()) ad->detach(extra_ids_[pick(extra_ids_.size())]);
                if (ad && pick(8) == 0) {
                    ad->detach_all();
                    tracks_[ad->id()].watched = false;
                }
                break;
            case 6:
                pick(2) ? sdk_.close_fullscreen() : sdk_.user_earned_reward();
                break;
            case 7:
                pick(2) ? sdk_.tap_banner() : sdk_.return_from_banner();
                break;
            case 8:
                switch (pick(8)) {
                    case 0:
                        sdk_.set_unit_fail(unit, "Timeout");
                        break;
                    case 1:
                        sdk_.set_unit_show_fail(unit, "Broken");
                        break;
                    case 2:
                    case 3:
                        sdk_.set_unit_show_ok(unit);
                        break;
                    case 4:
                        sdk_.set_load_latency(std::array{0.0, 0.01, 0.05, 0.2}[pick(4)]);
                        break;
                    default:
                        sdk_.set_unit_fill(unit);
                        break;
                }
                break;
            case 9:
                if (!ad) load_app_open(slot, unit);
                break;
            case 10:
                sdk_.initialize([this](const InitializationStatus&) {
                    std::lock_guard lock(mutex_);
                    ++initialized_;
                });
                break;
            case 11:
                (void)sdk_.fullscreen_on_screen();
                (void)sdk_.banners_on_screen();
                (void)sdk_.requests(AdKind::Interstitial);
                if (ad) (void)ad->is_loaded();
                break;
            default:
                now_ += std::uniform_real_distribution<double>(0, 0.1)(rng);
                break;
        }
    }

    void advance_and_maybe_sync(std::mt19937& rng) {
        sdk_.advance_to(now_);
        if (std::uniform_int_distribution<int>(0, 19)(rng) != 0) return;
        sdk_.sync();  // never with the test's lock held: handlers take it
        std::lock_guard lock(mutex_);
        destroyed_.insert(destroyed_pending_.begin(), destroyed_pending_.end());
        destroyed_pending_.clear();
    }

    // Guarded by mutex_ (declared first: outlives the SDK thread).
    std::mutex mutex_;
    std::map<AdId, Track> tracks_;
    std::set<AdId> destroyed_;             // before the last sync, or by a handler of its own
    std::vector<AdId> destroyed_pending_;  // since the last sync
    std::vector<std::string> violations_;
    std::array<int, kEvCount> counts_{};
    std::array<int, kAdKindCount> loads_by_kind_{};
    std::vector<HandlerId> extra_ids_;
    std::mt19937 sdk_rng_{20240611};
    int initialized_ = 0;
    double now_ = 0;  // main thread only
    // Weights of the main thread's operations, in the order of the switch in operate():
    // create, destroy, load, show or hide, attach, detach, close or reward, tap or return,
    // outcomes, app-open load, initialise, queries, advance the clock.
    std::discrete_distribution<int> mix_{3, 1, 3, 6, 1, 1, 4, 2, 1, 1, 0.5, 2, 6};

    AdsSdk sdk_{config()};
    std::array<AnyAd, kSlots> slots_;  // guarded by mutex_; destroyed before the SDK
};

TEST_F(AdsSdkStress, RandomOperationsAgainstTheSdkThreadKeepEveryInvariant) {
    std::mt19937 rng(1234567);
    for (int i = 0; i < kOperations; ++i) {
        operate(rng);
        advance_and_maybe_sync(rng);
    }
    now_ += 10;
    sdk_.advance_to(now_);
    sdk_.sync();

    std::lock_guard lock(mutex_);
    EXPECT_EQ(violations_, std::vector<std::string>{});
    for (int ev = 0; ev < kEvCount; ++ev)
        EXPECT_GT(counts_[ev], 0) << "event " << ev << " never ran";
    EXPECT_GT(initialized_, 0);
    for (AdKind kind : {AdKind::Banner, AdKind::LargeBanner, AdKind::Interstitial, AdKind::Rewarded,
                        AdKind::AppOpen}) {
        EXPECT_EQ(sdk_.requests(kind).size(),
                  static_cast<std::size_t>(loads_by_kind_[static_cast<std::size_t>(kind)]))
            << ad_kind_name(kind);
    }
    // Once synced, the test's view of the screen is the SDK's (for ads it still watches).
    int on_screen = 0;
    bool unwatched = false;
    for (auto& slot : slots_) {
        AdHandle* ad = handle_of(slot);
        if (!ad) continue;
        const Track& t = tracks_[ad->id()];
        unwatched = unwatched || !t.watched;
        if (t.watched && t.on_screen) ++on_screen;
    }
    EXPECT_LE(on_screen, 1);
    if (on_screen == 1 || !unwatched) {
        EXPECT_EQ(on_screen, sdk_.fullscreen_on_screen() ? 1 : 0);
    }
}

}  // namespace
}  // namespace engine
