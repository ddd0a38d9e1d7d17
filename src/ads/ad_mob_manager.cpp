#include "ads/ad_mob_manager.hpp"

namespace curbside {

// No ad manager exists yet: every facade operation takes its "no ad manager" path.
AdProvider* AdMobManager::sharedManager() { return nullptr; }

}  // namespace curbside
