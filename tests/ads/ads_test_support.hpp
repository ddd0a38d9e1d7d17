#pragma once
// A run with the simulated ads SDK and an ad manager on an object of its own, for the ad
// layer's tests. Frames last 1/60 s; the SDK's clock follows the run's real time, so a load of
// latency 0.5 s completes at the end of the 30th frame after it was requested.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ads/ad_mob_manager.hpp"
#include "ads/ads_service.hpp"
#include "core/tuvo_ads_manager.hpp"
#include "engine/log.hpp"
#include "engine/object.hpp"
#include "engine/runtime.hpp"

namespace curbside::testing {

using Lines = std::vector<std::string>;

inline constexpr double kFrame = 1.0 / 60.0;
inline constexpr double kLatency = 0.5;  // of initialisation and of every load

inline std::string mgr(const std::string& msg) {
    return "Tuvo Plugin:: AdMobManager:: " + msg;
}
inline const std::string kBannerRequest =
    "<color=red>===================Banner Request==================</color>";
inline const std::string kLargeBannerRequest =
    "<color=red>===================Large Rectangele Banner Request==================</color>";

inline engine::AdsSdkConfig test_config() {
    engine::AdsSdkConfig c;
    c.init_latency = kLatency;
    c.load_latency = kLatency;
    return c;
}

class AdsRun : public ::testing::Test {
  protected:
    engine::Runtime rt{engine::RunConfig{}};
    AdsService& ads = AdsService::install(rt, test_config());

    engine::AdsSdk& sdk() { return ads.sdk(); }

    void frames(int n) {
        for (int i = 0; i < n; ++i) rt.run_frame(kFrame);
    }
    void seconds(double s) { frames(static_cast<int>(std::ceil(s / kFrame - 1e-9))); }

    // The lines `calls` writes to the engine log.
    Lines lines_of(const std::function<void()>& calls) {
        rt.log().clear();
        calls();
        return rt.log().lines();
    }
    int count(const std::string& line) {
        const auto& all = rt.log().lines();
        return static_cast<int>(std::count(all.begin(), all.end(), line));
    }
    // The ids requested so far for a kind, each with its npa extra ("id npa=1").
    Lines requests(engine::AdKind kind) {
        Lines out;
        for (const auto& r : sdk().requests(kind)) out.push_back(engine::to_string(r));
        return out;
    }

    // An ad manager on an object of its own, with two ids per kind unless given.
    AdMobManager& add_manager(const std::string& name = "AdMobManager") {
        engine::Object& o = rt.world().create_object(name);
        AdMobManager& m = o.add_component<AdMobManager>();
        m.interID = {"inter-0", "inter-1"};
        m.rewardedID = {"rewarded-0", "rewarded-1"};
        m.bannerID = {"banner-0", "banner-1"};
        m.BigBannerID = {"large-0", "large-1"};
        return m;
    }
    // Initialised and the interstitial and rewarded video loaded.
    AdMobManager& ready_manager(bool consent = false) {
        AdMobManager& m = add_manager();
        TuvoAdsManager::InitializeAds(consent);
        seconds(2 * kLatency + 0.1);
        return m;
    }
};

}  // namespace curbside::testing
