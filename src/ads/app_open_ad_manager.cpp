// The app-open ad's single chain: load at the first activation, fall back through the ids on
// failure, show the first ad obtained, ask for the top banner when it is dismissed.
// Needs: the run's AdsService and the store's "ConsentValue".
// Gives: AppOpenAdManager's creation step, LoadAd, ShowAdIfAvailable and its event handlers.
// How: `appOpenIndex` only ever grows, so each id is tried at most once per run and nothing
// reloads after a dismissal.

#include "ads/app_open_ad_manager.hpp"

#include <string>

#include "ads/ads_service.hpp"
#include "ads/posted_handler.hpp"
#include "core/tuvo_ads_manager.hpp"
#include "engine/log.hpp"
#include "engine/object.hpp"
#include "engine/reflection.hpp"
#include "engine/runtime.hpp"
#include "engine/store.hpp"

namespace curbside {

engine::ComponentRef<AppOpenAdManager> AppOpenAdManager::instance;

void AppOpenAdManager::Debugger(std::string_view msg) {
    engine::log("TuvoPlugin:: AppOpenAdManager:: " + std::string(msg));
}

void AppOpenAdManager::awake() {
    if (instance) {
        engine::world().destroy(&object());  // a later scene's copy loads nothing
        return;
    }
    instance = ref<AppOpenAdManager>();
    engine::world().keep_across_loads(*object().root());
    LoadAd();
}

void AppOpenAdManager::LoadAd() {
    if (appOpenIndex < 0 || appOpenIndex >= static_cast<int32_t>(AppOpenID.size())) return;
    // Personalised only when the stored consent says 2.
    bool personalised = engine::store().get_int("ConsentValue", 0) == 2;
    engine::AdRequest request =
        engine::AdRequest::Builder().add_extra("npa", personalised ? "0" : "1").build();
    AdsService* service = &AdsService::get();
    std::weak_ptr<int> alive = alive_;
    engine::AppOpenAd::load(
        service->sdk(), AppOpenID[appOpenIndex], engine::ScreenOrientation::LandscapeLeft, request,
        [service, alive, this](engine::AppOpenAd loaded, std::optional<engine::AdError> error) {
            // Move-only: carried to the main thread in a shared holder; dropped, it destroys
            // the ad.
            auto held = std::make_shared<engine::AppOpenAd>(std::move(loaded));
            service->post([alive, this, held, error] {
                if (!alive.expired()) load_completed(std::move(*held), error);
            });
        });
}

void AppOpenAdManager::load_completed(engine::AppOpenAd loaded,
                                      const std::optional<engine::AdError>& error) {
    if (error) {
        Debugger("Failed to load the ad. (reason: " + error->message + ")");
        if (appOpenIndex < static_cast<int32_t>(AppOpenID.size()) - 1) {
            ++appOpenIndex;
            LoadAd();
        }
        return;
    }
    Debugger("AdLoaded Successfully");
    ad = std::move(loaded);
    if (firstRunOnly) {
        firstRunOnly = false;
        ShowAdIfAvailable();
    }
}

void AppOpenAdManager::ShowAdIfAvailable() {
    if (!ad || isShowingAd) {
        Debugger(std::string("IsAdAvailable: ") + (ad ? "True" : "False"));
        return;
    }
    Debugger("Functions Registered");
    AdsService& service = AdsService::get();
    engine::AdId shown = ad.id();
    auto still = [this, shown] { return ad.id() == shown; };
    ad.on_dismissed(posted_handler<>(service, alive_, still, [this] {
        Debugger("Closed app open ad");
        ad = engine::AppOpenAd();
        isShowingAd = false;
        TuvoAdsManager::ShowBannerAd(BannerSize::SmartBanner, BannerPosition::Top);
    }));
    ad.on_failed_to_present(
        posted_handler<engine::AdError>(service, alive_, still, [this](const engine::AdError& e) {
            Debugger("Failed to present the ad (reason: " + e.message + ")");
            ad = engine::AppOpenAd();
        }));
    ad.on_presented(posted_handler<>(service, alive_, still, [this] {
        Debugger("Displayed app open ad");
        isShowingAd = true;
    }));
    ad.on_impression_recorded(
        posted_handler<>(service, alive_, still, [] { Debugger("Recorded ad impression"); }));
    ad.on_paid(
        posted_handler<engine::AdValue>(service, alive_, still, [](const engine::AdValue& v) {
            Debugger("Received paid event. (currency: " + v.currency_code +
                     ", value: " + std::to_string(v.value_micros));
        }));
    Debugger("Show Ad Successfully Called");
    ad.show();
}

static const engine::Register<AppOpenAdManager> registration("AppOpenAdManager", [](auto& t) {
    t.field("AppOpenID", &AppOpenAdManager::AppOpenID);
    t.static_member("instance", &AppOpenAdManager::instance);
    t.text_field("ad", &AppOpenAdManager::ad, [](const engine::AppOpenAd& ad) {
        return ad ? ad.ad_unit_id() : std::string("none");  // the ad unit it came from
    });
    t.field("isShowingAd", &AppOpenAdManager::isShowingAd);
    t.field("firstRunOnly", &AppOpenAdManager::firstRunOnly);
    t.field("appOpenIndex", &AppOpenAdManager::appOpenIndex);
    t.op("IsAdAvailable", &AppOpenAdManager::IsAdAvailable);
    t.op("LoadAd", &AppOpenAdManager::LoadAd);
    t.op("ShowAdIfAvailable", &AppOpenAdManager::ShowAdIfAvailable);
    t.static_op(
        "Debugger", +[](std::string msg) { AppOpenAdManager::Debugger(msg); });
});

}  // namespace curbside
