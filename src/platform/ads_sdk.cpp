// The simulated mobile ads SDK: the public face of the state it shares with the ad handles.
// Needs: AdsSdkCore. Gives: AdsSdk, checking the latencies a caller passes in.
// Threading: every call forwards to the core, which takes the SDK's lock briefly; the SDK
// thread stops in the destructor, which must not run in an SDK callback (ads_sdk.hpp).

#include "platform/ads_sdk.hpp"

#include <sstream>
#include <stdexcept>

#include "platform/ads_sdk_core.hpp"

namespace engine {

namespace {

double checked_latency(double seconds, const char* what) {
    if (!is_valid_latency(seconds)) {
        std::ostringstream message;
        message << what << " must be a finite number of seconds >= 0, got " << seconds;
        throw std::invalid_argument(message.str());
    }
    return seconds;
}

}  // namespace

AdsSdk::AdsSdk(AdsSdkConfig config) {
    checked_latency(config.init_latency, "ads init latency");
    checked_latency(config.load_latency, "ads latency");
    core_ = std::make_shared<AdsSdkCore>(std::move(config));
}

AdsSdk::~AdsSdk() {
    core_->shutdown();
}

void AdsSdk::initialize(std::function<void(const InitializationStatus&)> on_complete) {
    core_->initialize(std::move(on_complete));
}

bool AdsSdk::is_initialized() const {
    return core_->is_initialized();
}

void AdsSdk::advance_to(double seconds) {
    core_->dispatcher().advance_to(seconds);
}

double AdsSdk::now() const {
    AdsDispatcher& dispatcher = core_->dispatcher();
    AdsDispatcher::Lock lock(dispatcher.mutex());
    return dispatcher.now(lock);
}

void AdsSdk::sync() {
    core_->dispatcher().sync();
}

std::thread::id AdsSdk::thread_id() const {
    return core_->dispatcher().thread_id();
}

void AdsSdk::set_init_latency(double seconds) {
    core_->set_init_latency(checked_latency(seconds, "ads init latency"));
}

void AdsSdk::set_load_latency(double seconds) {
    core_->set_load_latency(checked_latency(seconds, "ads latency"));
}

void AdsSdk::set_unit_fill(std::string_view ad_unit_id) {
    core_->set_load_error(ad_unit_id, std::nullopt);
}

void AdsSdk::set_unit_fail(std::string_view ad_unit_id, std::string message) {
    core_->set_load_error(ad_unit_id, std::move(message));
}

void AdsSdk::set_unit_show_fail(std::string_view ad_unit_id, std::string message) {
    core_->set_show_error(ad_unit_id, std::move(message));
}

void AdsSdk::set_unit_show_ok(std::string_view ad_unit_id) {
    core_->set_show_error(ad_unit_id, std::nullopt);
}

bool AdsSdk::close_fullscreen() {
    return core_->close_fullscreen();
}

bool AdsSdk::user_earned_reward() {
    return core_->user_earned_reward();
}

bool AdsSdk::tap_banner(std::optional<AdKind> slot) {
    return core_->tap_banner(slot);
}

bool AdsSdk::return_from_banner() {
    return core_->return_from_banner();
}

std::vector<AdRequestRecord> AdsSdk::requests(AdKind kind) const {
    return core_->requests(kind);
}

int AdsSdk::shown_count(AdKind kind) const {
    return core_->shown_count(kind);
}

std::optional<FullscreenAdInfo> AdsSdk::fullscreen_on_screen() const {
    return core_->fullscreen_on_screen();
}

bool AdsSdk::banner_on_screen(AdKind slot) const {
    for (const BannerInfo& banner : core_->banners_on_screen()) {
        if (banner.kind == slot) return true;
    }
    return false;
}

std::vector<BannerInfo> AdsSdk::banners_on_screen() const {
    return core_->banners_on_screen();
}

}  // namespace engine
