#pragma once
// The ad manager's class-wide lookup, through which the ad facade finds its provider. The ad
// manager itself (lifetime, initialisation, banners, full-screen ads) plugs in behind it.

#include "core/ad_provider.hpp"

namespace curbside {

class AdMobManager {
public:
    // The ad manager of the running scenes, or nullptr when they hold none.
    static AdProvider* sharedManager();
};

}  // namespace curbside
