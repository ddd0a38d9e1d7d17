#pragma once
// The consent dialog: shown until the player accepts it, with accept and decline buttons and
// links to the privacy-policy page (privacyPolicy of links.json) and to the terms page. It
// starts the ad layer: at each enable with the stored answer (non-personalised until accepted),
// and again with consent true when either button is pressed.
//
// Scene contract: the component sits on an object that stays active, not on the dialog it
// hides. "ConsentAccepted" is 1 once accepted and never reset; declining stores nothing, so
// the dialog comes back at the next enable.

#include <string>

#include "engine/component.hpp"
#include "menus/menu_links.hpp"

namespace curbside {

class ConsentScript : public engine::Component {
  public:
    std::string TermConditionsLink;  // the terms-and-conditions page
    engine::ObjectRef consentDailouge;

    void awake() override;
    void onEnable() override;

    void Yes();
    void No();
    void openPrivacyPolicy();
    void openTermPolicy();
    void InitilizedSDKs();

  private:
    MenuLinks links_;
};

}  // namespace curbside
