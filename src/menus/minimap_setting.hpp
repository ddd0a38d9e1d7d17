#pragma once
// The settings dialog's map button: it shows whether the HUD's minimap keeps north up or turns
// with the car, and each press switches the player's setting, the stored int
// engine::kMinimapRotatesKey (1: turns; absent or 0: north up). The label is the Text on the
// button's child 0; it is written when the button first runs and after every press.

#include "engine/component.hpp"

namespace curbside {

class MinimapSetting : public engine::Component {
  public:
    void start() override;
    void toggle();

  private:
    void show() const;
};

}  // namespace curbside
