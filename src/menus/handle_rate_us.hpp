#pragma once
// The rate-us dialog: five stars, a submit button, a rating box and a thank-you box. A tap on
// star n rates n; submitting ends on the thank-you box, and a rating of 4 or 5 also opens the
// game's own store page (storePage of links.json).
//
// Scene contract: the component sits on the dialog's root, so that it resets the stars each
// time the dialog is shown; children 0 to 4 of `Stars` carry the star images (star 1 is child
// 0); star button n calls starCliked(n). Re-showing the dialog resets the stars and the
// rating, not the boxes, the submit button or `RateUsButton`.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/asset.hpp"
#include "engine/component.hpp"
#include "menus/menu_links.hpp"

namespace curbside {

class handleRateUs : public engine::Component {
  public:
    // Store key under which a submitted rating is remembered (1); nothing reads it yet.
    static std::string RateUs;

    std::shared_ptr<engine::Sprite> ClickedStar, UnclickedStar;
    int32_t StarsRatted = 0;  // the rating so far, 1 to 5; 0 = none
    engine::ObjectRef Stars;
    engine::ObjectRef RateUsBox, ThanksBox;
    engine::ObjectRef RateUsButton;  // carries the button that leads here
    engine::ObjectRef SubmitButton;

    void awake() override;
    void onEnable() override;

    void starCliked(int32_t index);
    void RateUsSubmit();

  private:
    void light_stars(int32_t lit);  // stars 1 to `lit` lit, the rest unlit

    MenuLinks links_;
};

}  // namespace curbside
