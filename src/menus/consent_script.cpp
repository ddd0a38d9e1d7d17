/*
 * Shows or hides the consent dialog from a stored flag and starts the ad layer with a matching
 * value. The flag links the sessions: accepting writes it, and each enable reads it again. The
 * links fetched in awake() serve the privacy button later.
 */
#include "menus/consent_script.hpp"

#include "core/activation.hpp"
#include "core/tuvo_ads_manager.hpp"
#include "engine/device.hpp"
#include "engine/log.hpp"
#include "engine/reflection.hpp"
#include "engine/runtime.hpp"
#include "engine/store.hpp"

namespace curbside {

namespace {
constexpr const char* kAcceptedKey = "ConsentAccepted";
}  // namespace

void ConsentScript::awake() {
    links_ = running_game_links("ConsentScript");
}

void ConsentScript::onEnable() {
    // A missing key reads as 0, so a first run counts as not accepted, as does any value other
    // than 1.
    const bool accepted = engine::store().get_int(kAcceptedKey, 0) == 1;
    set_active(consentDailouge, !accepted);
    TuvoAdsManager::InitializeAds(accepted);  // ads asked for while it is open: non-personalised
}

void ConsentScript::Yes() {
    // The next enable finds this 1, keeps the dialog hidden and passes true to InitializeAds.
    engine::store().set_int(kAcceptedKey, 1);
    InitilizedSDKs();
    set_active(consentDailouge, false);
}

void ConsentScript::No() {
    InitilizedSDKs();
    set_active(consentDailouge, false);
}

void ConsentScript::InitilizedSDKs() {
    engine::log("ACCEPT ----  YES Button --- TRUE -----");
    TuvoAdsManager::InitializeAds(true);
}

void ConsentScript::openPrivacyPolicy() {
    engine::device().open_url(links_.privacyPolicy);
}

void ConsentScript::openTermPolicy() {
    // Unlike the privacy page, this address is a registered field of the component and does not
    // come from links_.
    engine::device().open_url(TermConditionsLink);
}

static const engine::Register<ConsentScript> registration("ConsentScript", [](auto& t) {
    t.field("TermConditionsLink", &ConsentScript::TermConditionsLink);
    t.field("consentDailouge", &ConsentScript::consentDailouge);
    t.op("Yes", &ConsentScript::Yes);
    t.op("No", &ConsentScript::No);
    t.op("openPrivacyPolicy", &ConsentScript::openPrivacyPolicy);
    t.op("openTermPolicy", &ConsentScript::openTermPolicy);
    t.op("InitilizedSDKs", &ConsentScript::InitilizedSDKs);
});

}  // namespace curbside
