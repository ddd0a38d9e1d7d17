/*
 * Runs the rating dialog from star tap to thank-you box. Enabling the component clears the rating,
 * a tap records it and redraws the stars, and submitting acts on the last rating recorded. The
 * fixed links are read once in awake, so a submit needs no file access. StarsRatted is the state
 * shared between the taps and the submit.
 */
#include "menus/handle_rate_us.hpp"

#include "core/activation.hpp"
#include "engine/device.hpp"
#include "engine/log.hpp"
#include "engine/object.hpp"
#include "engine/reflection.hpp"
#include "engine/runtime.hpp"
#include "engine/store.hpp"
#include "engine/widgets.hpp"

namespace curbside {

namespace {
constexpr int32_t kStars = 5;
// With this threshold a rating of 3 ends at the thank-you box, while 4 opens the store page as
// well.
constexpr int32_t kStorePageFrom = 4;  // ratings that also open the store page
}  // namespace

std::string handleRateUs::RateUs = "RateUsSubmitted";

void handleRateUs::awake() {
    links_ = running_game_links("handleRateUs");
}

void handleRateUs::onEnable() {
    StarsRatted = 0;
    light_stars(0);
}

// An index outside 0 to 5 is logged and leaves the rating, the stars and the submit button as they
// were.
void handleRateUs::starCliked(int32_t index) {
    if (index < 0 || index > kStars) {
        engine::log("handleRateUs: no star " + std::to_string(index));
        return;
    }
    set_active(SubmitButton, true);
    StarsRatted = index;
    light_stars(index);
    engine::log("SRRR:" + std::to_string(StarsRatted));
}

void handleRateUs::RateUsSubmit() {
    if (engine::Object* o = RateUsButton.get())
        if (auto* button = o->get_component<engine::Button>()) button->interactable = false;
    set_active(RateUsBox, false);
    set_active(ThanksBox, true);
    if (StarsRatted >= kStorePageFrom) engine::device().open_url(links_.storePage);
    // Written whatever the rating was, so the key records that a submit happened, not how many
    // stars it gave.
    engine::store().set_int(RateUs, 1);
}

void handleRateUs::light_stars(int32_t lit) {
    engine::Object* stars = Stars.get();
    if (!stars) return;
    // Children count from 0 and ratings from 1, so `i < lit` lights exactly `lit` stars: a rating
    // of 3 lights children 0, 1 and 2 and unlights 3 and 4.
    for (int32_t i = 0; i < kStars; ++i) {
        engine::Object* star = stars->child(static_cast<size_t>(i));
        auto* image = star ? star->get_component<engine::Image>() : nullptr;
        if (!image) {
            engine::log("handleRateUs: star " + std::to_string(i + 1) + " has no image");
            // A star without an image is skipped, so the remaining stars still get their sprites.
            continue;
        }
        image->sprite = i < lit ? ClickedStar : UnclickedStar;
    }
}

static const engine::Register<handleRateUs> registration("handleRateUs", [](auto& t) {
    t.field("ClickedStar", &handleRateUs::ClickedStar);
    t.field("UnclickedStar", &handleRateUs::UnclickedStar);
    t.field("StarsRatted", &handleRateUs::StarsRatted);
    t.field("Stars", &handleRateUs::Stars);
    t.field("RateUsBox", &handleRateUs::RateUsBox);
    t.field("ThanksBox", &handleRateUs::ThanksBox);
    t.field("RateUsButton", &handleRateUs::RateUsButton);
    t.field("SubmitButton", &handleRateUs::SubmitButton);
    t.static_member("RateUs", &handleRateUs::RateUs);
    t.op("starCliked", &handleRateUs::starCliked);
    t.op("RateUsSubmit", &handleRateUs::RateUsSubmit);
});

}  // namespace curbside
