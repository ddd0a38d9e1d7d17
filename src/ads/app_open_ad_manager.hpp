#pragma once
// The app-open ad: one full-screen ad shown when the game launches. It loads when its object
// first becomes active, without waiting for the ad manager, tries its ids in order, shows the
// first ad it obtains at once (unless `firstRunOnly` is cleared in the scene), and asks the ad
// facade for the top banner when the ad is dismissed. At most one app-open ad per run.
//
// Threading: as for the ad manager, SDK completions and events are posted to the main thread
// (AdsService); all state changes, and the banner request, happen there.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/component.hpp"
#include "engine/handle.hpp"
#include "platform/ads_sdk.hpp"

namespace curbside {

class AppOpenAdManager : public engine::Component {
  public:
    std::vector<std::string> AppOpenID;                      // set in the scene, preferred first
    static engine::ComponentRef<AppOpenAdManager> instance;  // the one live manager, or none
    engine::AppOpenAd ad;      // loaded and not yet shown or dismissed
    bool isShowingAd = false;  // the SDK reported it on screen and not yet dismissed
    bool firstRunOnly = true;  // show the first loaded ad at once
    int32_t appOpenIndex = 0;  // never reset: one chain per run

    static AppOpenAdManager* Instance() { return instance.get(); }
    bool IsAdAvailable() const { return static_cast<bool>(ad); }
    static void Debugger(std::string_view msg);

    void awake() override;

    void LoadAd();
    void ShowAdIfAvailable();

  private:
    void load_completed(engine::AppOpenAd loaded, const std::optional<engine::AdError>& error);
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);  // expires with the manager
};

}  // namespace curbside
