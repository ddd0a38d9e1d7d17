// Ad objects of the simulated mobile ads SDK.
// Needs: AdsSdkCore. Gives: the handles, each forwarding to the core with its ad's id; the
// typed on_<event> functions adapt a handler to the one shape the dispatcher raises.
// Threading: no state of their own beyond the id; the core's lock guards the ad, and every
// handler runs on the SDK thread with that lock released (ads_sdk_ads.hpp).

#include "platform/ads_sdk_ads.hpp"

#include <utility>

#include "platform/ads_sdk.hpp"
#include "platform/ads_sdk_core.hpp"

namespace engine {

namespace {

// An empty handler stays empty, so that attaching it attaches nothing.
AdEventHandler plain(std::function<void()> handler) {
    // Without this test the lambda below would wrap the empty function in a non-empty one, which
    // attach() would accept and which would throw when the event is raised.
    if (!handler) return {};
    return [handler = std::move(handler)](const AdEventData&) { handler(); };
}

// The handler receives a reference into the event data, so it must copy whatever it keeps after it
// returns.
AdEventHandler with_error(std::function<void(const AdError&)> handler) {
    if (!handler) return {};
    return [handler = std::move(handler)](const AdEventData& data) { handler(data.error); };
}

// The slot follows from the size alone: a medium rectangle counts as LargeBanner, every other size
// as Banner.
AdKind banner_kind(AdSize size) {
    return size == AdSize::medium_rectangle() ? AdKind::LargeBanner : AdKind::Banner;
}

}  // namespace

AdHandle::AdHandle(std::shared_ptr<AdsSdkCore> core, AdId id, std::string ad_unit_id)
    : core_(std::move(core)), id_(id), ad_unit_id_(std::move(ad_unit_id)) {}

// The id is exchanged for 0 because moving an integer only copies it, and the emptied handle would
// still test true.
AdHandle::AdHandle(AdHandle&& other) noexcept
    : core_(std::move(other.core_)),
      id_(std::exchange(other.id_, 0)),
      ad_unit_id_(std::move(other.ad_unit_id_)) {}

AdHandle& AdHandle::operator=(AdHandle&& other) noexcept {
    // On self-assignment destroy() would end the very ad that is to be kept.
    if (this != &other) {
        destroy();
        core_ = std::move(other.core_);
        id_ = std::exchange(other.id_, 0);
        ad_unit_id_ = std::move(other.ad_unit_id_);
    }
    return *this;
}

// AdsSdk befriends AdHandle but not the derived kinds, so they reach the core through here. The
// shared pointer keeps the core alive after the AdsSdk is gone.
std::shared_ptr<AdsSdkCore> AdHandle::core_of(AdsSdk& sdk) {
    return sdk.core_;
}

bool AdHandle::is_loaded() const {
    return core_ && core_->is_loaded(id_);
}

void AdHandle::detach(HandlerId id) {
    if (core_) core_->detach(id_, id);
}

void AdHandle::detach_all() {
    if (core_) core_->detach_all(id_);
}

void AdHandle::destroy() {
    // The core must hear of it while the id is still known. Clearing both members afterwards makes
    // a second call, such as the one from the destructor, do nothing; the ad unit id stays
    // readable.
    if (core_) core_->destroy(id_);
    core_.reset();
    id_ = 0;
}

HandlerId AdHandle::attach(AdEventKind kind, std::function<void(const AdEventData&)> handler) {
    // Returns 0, the id of no handler, for an empty handle or an empty function, so a caller can
    // tell that nothing was attached.
    if (!core_ || !handler) return 0;
    return core_->attach(id_, kind, std::move(handler));
}

void AdHandle::load_request(const AdRequest& request) {
    if (core_) core_->load(id_, request);
}

void AdHandle::show_fullscreen() {
    if (core_) core_->show_fullscreen(id_);
}

BannerView::BannerView(AdsSdk& sdk, std::string ad_unit_id, AdSize size, AdPosition position)
    : AdHandle(core_of(sdk), 0, std::move(ad_unit_id)), size_(size), position_(position) {
    // The base starts with id 0 and takes the unit id first, since create() needs it. By now the
    // parameter has been moved from, so the member is the one to pass.
    id_ = core_->create(banner_kind(size), ad_unit_id_, size, position);
}

void BannerView::show() {
    if (core_) core_->set_banner_visible(id_, true);
}

void BannerView::hide() {
    if (core_) core_->set_banner_visible(id_, false);
}

FullScreenAd::FullScreenAd(AdsSdk& sdk, std::string ad_unit_id, AdKind kind)
    : AdHandle(core_of(sdk), 0, std::move(ad_unit_id)) {
    // Size and position are fillers for the create() call shared with banners; a full-screen ad
    // has no slot.
    id_ = core_->create(kind, ad_unit_id_, {}, AdPosition::Top);
}

void AppOpenAd::load(AdsSdk& sdk, std::string ad_unit_id, ScreenOrientation orientation,
                     const AdRequest& request, AppOpenLoadCallback on_complete) {
    // No handle exists yet at this point: the caller first gets one, or an error, through
    // on_complete.
    core_of(sdk)->load_app_open(ad_unit_id, orientation, request, std::move(on_complete));
}

// --- events --------------------------------------------------------------------------------

HandlerId AdHandle::on_loaded(std::function<void()> handler) {
    return attach(AdEventKind::Loaded, plain(std::move(handler)));
}

HandlerId AdHandle::on_failed_to_load(std::function<void(const AdError&)> handler) {
    return attach(AdEventKind::FailedToLoad, with_error(std::move(handler)));
}

HandlerId AdHandle::on_opening(std::function<void()> handler) {
    return attach(AdEventKind::Opening, plain(std::move(handler)));
}

// An app-open ad's on_presented() also attaches here, and its on_dismissed() goes through
// on_closed().
HandlerId AdHandle::on_shown(std::function<void()> handler) {
    return attach(AdEventKind::Shown, plain(std::move(handler)));
}

HandlerId AdHandle::on_failed_to_show(std::function<void(const AdError&)> handler) {
    return attach(AdEventKind::FailedToShow, with_error(std::move(handler)));
}

HandlerId AdHandle::on_user_earned_reward(std::function<void(const Reward&)> handler) {
    // Tested before wrapping, as in plain(), because the lambda itself is never empty and attach()
    // could not tell.
    if (!handler) return 0;
    return attach(
        AdEventKind::EarnedReward,
        [handler = std::move(handler)](const AdEventData& data) { handler(data.reward); });
}

HandlerId AdHandle::on_closed(std::function<void()> handler) {
    return attach(AdEventKind::Closed, plain(std::move(handler)));
}

HandlerId AdHandle::on_impression_recorded(std::function<void()> handler) {
    return attach(AdEventKind::Impression, plain(std::move(handler)));
}

HandlerId AdHandle::on_paid(std::function<void(const AdValue&)> handler) {
    // Same early test as for the reward: an empty handler gives 0 and attaches nothing.
    if (!handler) return 0;
    return attach(AdEventKind::Paid,
                  [handler = std::move(handler)](const AdEventData& data) { handler(data.value); });
}

}  // namespace engine
