#pragma once
// A coin counter: the label on its object shows the stored coin total (GameConstants::getCoins)
// at every frame it is drawn, whichever screen or handler changed the total since (a bonus, a
// video reward, a purchase, a level's reward). The handlers that fill the label themselves
// stay as they are; this one only makes sure no stale figure is ever on screen.
// Needs: a Text on the same object.
// Gives: the label's text, the decimal total, written at its creation and every update. The
// coins that change the total come from button presses and key presses (dispatched before
// the update phase) and from the ad layer's end-of-frame delivery, so the drawing that ends
// every frame sees the total as it stands.

#include "engine/component.hpp"

namespace curbside {

class CoinCounter : public engine::Component {
  public:
    void awake() override;
    void update() override;

  private:
    void show_total();
};

}  // namespace curbside
