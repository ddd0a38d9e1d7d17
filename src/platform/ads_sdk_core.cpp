// The state of the simulated ads SDK.
// How: every operation takes the lock, finds the ad (a destroyed one is gone, so the call does
// nothing), changes state and schedules what the change raises. Operations after shutdown do
// nothing, so no callable is ever queued that would not be run.
// Threading: the dispatcher's lock guards all of it; apply steps run on the SDK thread with the
// lock held and never call out; user callables are released only after the lock is.

#include "platform/ads_sdk_core.hpp"

#include <cassert>
#include <utility>

namespace engine {

namespace {

// The result indexes requests_ and shown_, arrays of kAdKindCount entries, so each kind's numeric
// value must stay below that count.
std::size_t index(AdKind kind) {
    return static_cast<std::size_t>(kind);
}

bool is_banner(AdKind kind) {
    return kind == AdKind::Banner || kind == AdKind::LargeBanner;
}

AdEventData error_data(std::string message) {
    AdEventData data;
    data.error.message = std::move(message);
    return data;
}

// Leaves callback empty, which is what makes AdsDispatcher::raise look up the ad's handlers for
// this kind.
AdsDelivery event(AdId id, AdEventKind kind, AdEventData data = {}) {
    AdsDelivery delivery;
    delivery.ad = id;
    delivery.kind = kind;
    delivery.data = std::move(data);
    return delivery;
}

// Leaves ad at 0: raise runs a set callback and returns before it looks at any handler.
AdsDelivery completion(std::function<void()> callback) {
    AdsDelivery delivery;
    delivery.callback = std::move(callback);
    return delivery;
}

InitializationStatus simulated_status() {
    InitializationStatus status;
    status.adapters["engine.SimulatedAds"] = {true, "Ready"};
    return status;
}

}  // namespace

// Two nested steps: the outer one sets the flag under the lock, the inner one calls the user with
// the lock released. With a latency of 0.5 and a call at clock 2.0, both run once the clock
// reaches 2.5, and is_initialized() is already true inside the callback.
void AdsSdkCore::initialize(std::function<void(const InitializationStatus&)> on_complete) {
    Lock lock = this->lock();
    if (dispatcher_.stopped(lock)) return;
    auto apply = [this, done = std::move(on_complete)]() mutable -> std::optional<AdsDelivery> {
        initialized_ = true;
        return completion([done = std::move(done)] {
            if (done) done(simulated_status());
        });
    };
    dispatcher_.schedule(lock, config_.init_latency, std::move(apply));
}

bool AdsSdkCore::is_initialized() const {
    Lock lock = this->lock();
    return initialized_;
}

// Affects later initialize() calls only; one already queued keeps the due time computed when it
// was scheduled.
void AdsSdkCore::set_init_latency(double seconds) {
    Lock lock = this->lock();
    config_.init_latency = seconds;
}

void AdsSdkCore::set_load_latency(double seconds) {
    Lock lock = this->lock();
    config_.load_latency = seconds;
}

// An empty message makes the unit fill again. load() copies the error when the request is made, so
// a load already pending keeps its old outcome.
void AdsSdkCore::set_load_error(std::string_view unit, std::optional<std::string> message) {
    Lock lock = this->lock();
    config_.units[std::string(unit)].load_error = std::move(message);
}

// Read at the moment of showing, so this also changes the outcome of ads that are already loaded.
void AdsSdkCore::set_show_error(std::string_view unit, std::optional<std::string> message) {
    Lock lock = this->lock();
    config_.units[std::string(unit)].show_error = std::move(message);
}

AdId AdsSdkCore::create(AdKind kind, const std::string& unit, AdSize size, AdPosition position) {
    Lock lock = this->lock();
    Ad ad;
    ad.kind = kind;
    ad.unit = unit;
    ad.size = size;
    ad.position = position;
    return add(lock, std::move(ad));
}

// Queued events stay in the queue: a pending load finds no ad in complete_load and raises nothing,
// and other events find no handlers.
void AdsSdkCore::destroy(AdId id) {
    // Must be declared before the lock: locals are destroyed in reverse order, so the mutex is
    // released first.
    std::vector<SharedHandler> released;  // after the lock: captures may call back in
    Lock lock = this->lock();
    ads_.erase(id);
    released = dispatcher_.detach_all(lock, id);
    // No Closed event is raised here. A stale id would make every later show fail with
    // kOtherAdOnScreen until a close.
    if (fullscreen_ == id) fullscreen_ = 0;
    if (opened_banner_ == id) opened_banner_ = 0;
}

HandlerId AdsSdkCore::attach(AdId id, AdEventKind kind, AdEventHandler handler) {
    Lock lock = this->lock();
    // Refusing an unknown ad keeps the handler table free of entries that no destroy() would
    // remove.
    if (dispatcher_.stopped(lock) || !find(lock, id)) return 0;
    return dispatcher_.attach(lock, id, kind, std::move(handler));
}

void AdsSdkCore::detach(AdId id, HandlerId handler) {
    SharedHandler released;
    Lock lock = this->lock();
    released = dispatcher_.detach(lock, id, handler);
}

void AdsSdkCore::detach_all(AdId id) {
    std::vector<SharedHandler> released;
    Lock lock = this->lock();
    released = dispatcher_.detach_all(lock, id);
}

void AdsSdkCore::load(AdId id, const AdRequest& request) {
    Lock lock = this->lock();
    Ad* ad = find(lock, id);
    if (!ad || dispatcher_.stopped(lock)) return;
    assert(ad->kind != AdKind::AppOpen && "app-open ads are loaded with load_app_open");
    record_request(lock, *ad, request);
    // A banner that is reloaded leaves the screen until the new load fills.
    ad->loaded = false;
    ad->used = false;
    // With a latency of 0.5, loads at 1.0 and 1.2 get generations 1 and 2. The first falls due at
    // 1.5, no longer matches and is dropped; only the second, at 1.7, raises an event.
    std::uint64_t generation = ++ad->generation;
    auto apply = [this, id, generation, error = load_error(ad->unit)] {
        return complete_load(id, generation, error);
    };
    dispatcher_.schedule(lock, config_.load_latency, std::move(apply));
}

std::optional<AdsDelivery> AdsSdkCore::complete_load(AdId id, std::uint64_t generation,
                                                     const std::optional<std::string>& error) {
    auto it = ads_.find(id);
    if (it == ads_.end() || it->second.generation != generation) return std::nullopt;
    Ad& ad = it->second;
    if (error) return event(id, AdEventKind::FailedToLoad, error_data(*error));
    ad.loaded = true;
    // A visible banner counts as shown on each fill, reloads included; a hidden one is counted
    // later by set_banner_visible.
    if (is_banner(ad.kind) && ad.visible) ++shown_[index(ad.kind)];
    return event(id, AdEventKind::Loaded);
}

// The ad is stored at once, but the caller gets no id: the handle first appears in the completion
// callback. Each call makes a new ad that is loaded once, so no generation is needed.
void AdsSdkCore::load_app_open(const std::string& unit, ScreenOrientation orientation,
                               const AdRequest& request, AppOpenLoadCallback on_complete) {
    Lock lock = this->lock();
    if (dispatcher_.stopped(lock)) return;
    Ad ad;
    ad.kind = AdKind::AppOpen;
    ad.unit = unit;
    ad.orientation = orientation;
    record_request(lock, ad, request);
    AdId id = add(lock, std::move(ad));
    auto apply = [this, id, error = load_error(unit),
                  done = std::move(on_complete)]() mutable -> std::optional<AdsDelivery> {
        return complete_app_open(id, error, done);
    };
    dispatcher_.schedule(lock, config_.load_latency, std::move(apply));
}

std::optional<AdsDelivery> AdsSdkCore::complete_app_open(AdId id,
                                                         const std::optional<std::string>& error,
                                                         AppOpenLoadCallback& on_complete) {
    auto it = ads_.find(id);
    if (it == ads_.end()) return std::nullopt;  // no handle can destroy it before this; defensive
    if (error) {
        // No handle is ever made for a failed ad, so nothing else would remove it.
        ads_.erase(it);
        return completion([done = std::move(on_complete), error = AdError{*error}] {
            if (done) done(AppOpenAd(), error);
        });
    }
    it->second.loaded = true;
    // The handle is built inside the callback, which runs unlocked, because destroying the ad
    // takes the same non-recursive mutex. The captured shared pointer keeps the core alive until
    // then.
    return completion(
        [done = std::move(on_complete), core = shared_from_this(), id, unit = it->second.unit] {
            AppOpenAd ad(core, id, unit);  // destroys the ad unless the callback keeps it
            if (done) done(std::move(ad), std::nullopt);
        });
}

bool AdsSdkCore::is_loaded(AdId id) const {
    Lock lock = this->lock();
    const Ad* ad = find(lock, id);
    return ad && ad->loaded;
}

void AdsSdkCore::show_fullscreen(AdId id) {
    Lock lock = this->lock();
    Ad* ad = find(lock, id);
    if (!ad || dispatcher_.stopped(lock)) return;
    assert(!is_banner(ad->kind));
    if (!ad->loaded) return fail_to_show(lock, id, ad->used ? kAdAlreadyShown : kAdNotReady);

    ad->loaded = false;  // single use, whether or not the show succeeds
    ad->used = true;
    // The ad is already used up here: if B is shown while A is on screen, B fails with
    // kOtherAdOnScreen, and a second try gives kAdAlreadyShown until B is loaded again.
    if (fullscreen_ != 0) return fail_to_show(lock, id, kOtherAdOnScreen);
    if (auto error = show_error(ad->unit)) return fail_to_show(lock, id, *error);

    // The screen state changes before this call returns, while the events below are queued with
    // equal due times and so arrive in the order raised.
    fullscreen_ = id;
    ad->rewarded = false;
    ++shown_[index(ad->kind)];
    if (ad->kind == AdKind::AppOpen) {
        raise_now(lock, id, AdEventKind::Shown);
        raise_now(lock, id, AdEventKind::Impression);
        AdEventData paid;
        paid.value = kSimulatedPaidValue;
        raise_now(lock, id, AdEventKind::Paid, std::move(paid));
    } else {
        raise_now(lock, id, AdEventKind::Opening);
        raise_now(lock, id, AdEventKind::Shown);
    }
}

void AdsSdkCore::set_banner_visible(AdId id, bool visible) {
    Lock lock = this->lock();
    Ad* ad = find(lock, id);
    if (!ad) return;
    assert(is_banner(ad->kind));
    // Reads the old visibility, so it must come before the assignment. For a loaded banner, hide,
    // show, show adds one, not two.
    if (visible && !ad->visible && ad->loaded) ++shown_[index(ad->kind)];
    ad->visible = visible;
}

bool AdsSdkCore::close_fullscreen() {
    Lock lock = this->lock();
    if (fullscreen_ == 0 || dispatcher_.stopped(lock)) return false;
    // Cleared before the event is queued, so a Closed handler can show another ad straight away.
    AdId id = std::exchange(fullscreen_, 0);
    raise_now(lock, id, AdEventKind::Closed);
    return true;
}

bool AdsSdkCore::user_earned_reward() {
    Lock lock = this->lock();
    // With nothing on screen the id is 0, which matches no ad because ids start at 1.
    Ad* ad = find(lock, fullscreen_);
    if (!ad || ad->kind != AdKind::Rewarded || ad->rewarded || dispatcher_.stopped(lock))
        return false;
    // Allows one reward per show; show_fullscreen resets it.
    ad->rewarded = true;
    AdEventData earned;
    earned.reward = kSimulatedReward;
    raise_now(lock, fullscreen_, AdEventKind::EarnedReward, std::move(earned));
    return true;
}

bool AdsSdkCore::tap_banner(std::optional<AdKind> slot) {
    Lock lock = this->lock();
    if (fullscreen_ != 0 || opened_banner_ != 0 || dispatcher_.stopped(lock)) return false;
    // Ids only grow, so the oldest matching banner takes the tap; without a slot, either banner
    // kind matches.
    for (const auto& [id, ad] : ads_) {
        if (!on_screen(ad) || (slot && *slot != ad.kind)) continue;
        opened_banner_ = id;
        raise_now(lock, id, AdEventKind::Opening);
        return true;
    }
    return false;
}

bool AdsSdkCore::return_from_banner() {
    Lock lock = this->lock();
    if (opened_banner_ == 0 || dispatcher_.stopped(lock)) return false;
    AdId id = std::exchange(opened_banner_, 0);
    raise_now(lock, id, AdEventKind::Closed);
    return true;
}

std::vector<AdRequestRecord> AdsSdkCore::requests(AdKind kind) const {
    Lock lock = this->lock();
    // Returns a copy, since the lock is gone once the caller reads it.
    return requests_[index(kind)];
}

int AdsSdkCore::shown_count(AdKind kind) const {
    Lock lock = this->lock();
    return shown_[index(kind)];
}

std::optional<FullscreenAdInfo> AdsSdkCore::fullscreen_on_screen() const {
    Lock lock = this->lock();
    const Ad* ad = find(lock, fullscreen_);
    if (!ad) return std::nullopt;
    return FullscreenAdInfo{ad->kind, ad->unit};
}

std::vector<BannerInfo> AdsSdkCore::banners_on_screen() const {
    Lock lock = this->lock();
    std::vector<BannerInfo> banners;
    for (const auto& [id, ad] : ads_) {
        if (on_screen(ad)) banners.push_back({ad.kind, ad.unit, ad.size, ad.position});
    }
    return banners;
}

// The cast is sound because this overload runs on a non-const object. The pointer holds while the
// lock is held and the ad is not erased; adding other ads does not move it.
AdsSdkCore::Ad* AdsSdkCore::find(const Lock& lock, AdId id) {
    return const_cast<Ad*>(std::as_const(*this).find(lock, id));
}

const AdsSdkCore::Ad* AdsSdkCore::find(const Lock&, AdId id) const {
    auto it = ads_.find(id);
    return it == ads_.end() ? nullptr : &it->second;
}

bool AdsSdkCore::on_screen(const Ad& ad) const {
    return is_banner(ad.kind) && ad.loaded && ad.visible;
}

std::optional<std::string> AdsSdkCore::load_error(std::string_view unit) const {
    auto it = config_.units.find(unit);
    // A unit with no entry gives no error, so it fills.
    return it == config_.units.end() ? std::nullopt : it->second.load_error;
}

std::optional<std::string> AdsSdkCore::show_error(std::string_view unit) const {
    auto it = config_.units.find(unit);
    return it == config_.units.end() ? std::nullopt : it->second.show_error;
}

AdId AdsSdkCore::add(const Lock&, Ad ad) {
    AdId id = next_id_++;
    ads_.emplace(id, std::move(ad));
    return id;
}

void AdsSdkCore::record_request(const Lock&, const Ad& ad, const AdRequest& request) {
    // Recorded when requested, so loads that fail or are replaced count too; a missing "npa" extra
    // is stored as an empty string.
    requests_[index(ad.kind)].push_back({ad.unit, request.extra("npa").value_or("")});
}

void AdsSdkCore::raise_now(const Lock& lock, AdId id, AdEventKind kind, AdEventData data) {
    auto apply = [id, kind, data = std::move(data)] {
        return std::optional<AdsDelivery>(event(id, kind, data));
    };
    // A delay of 0 makes the event due at the current clock, so the SDK thread is woken without
    // advance_to. Callers must have ruled out a stopped dispatcher, which schedule asserts.
    dispatcher_.schedule(lock, 0, std::move(apply));
}

void AdsSdkCore::fail_to_show(const Lock& lock, AdId id, std::string_view message) {
    // The text is copied into the event because the view may point at a local of show_fullscreen
    // that is gone before delivery.
    raise_now(lock, id, AdEventKind::FailedToShow, error_data(std::string(message)));
}

}  // namespace engine
