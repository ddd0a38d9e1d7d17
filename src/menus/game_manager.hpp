#pragma once
// The showroom holder of the driver selection. It keeps the working copy of the coin total
// for one showroom visit, shows the chosen driver as a copy on a turntable at
// `PosInMainScreen` (the holder's first child is the displayed driver), and leads back to the
// vehicle browser. The carousel controller reaches it as its `GlobalVariables`.

#include <cstdint>
#include <string>

#include "engine/component.hpp"
#include "engine/handle.hpp"

namespace curbside {

class GameManager : public engine::Component {
  public:
    // Set in the scene.
    int32_t Level = 0;                  // the player level compared with a driver's AvailableAtLvl
    engine::ObjectRef PosInMainScreen;  // where the chosen driver is displayed
    bool TurnTable = false;             // whether the displayed driver spins
    float Speed = 10;                   // spin, in tenths of a degree per second of game time
    engine::ObjectRef Char_selection;   // the driver selection panel
    engine::ObjectRef Vehicle_selection, Vehicle_obj;  // the vehicle browser's screen, stage

    // Run-time state.
    int32_t Coins = 0;               // working copy of the stored coin total, taken afresh
                                     // whenever the showroom opens and before a purchase
    int32_t CoinsSpent = 0;          // coins spent in this showroom visit
    engine::ObjectRef ItemSelected;  // the displayed driver

    void awake() override;
    void onEnable() override;
    void take_stored_coins();  // the working copy from the store
    void update() override;

    void Back_Menu();
    void Children(bool state);                  // shows or hides the displayed driver
    void ChangeToScene(std::string SceneName);  // loads "Level1" whatever the argument
    void SelectedCharacter(engine::ObjectRef Item);
    void Purchase(int32_t amount);
};

}  // namespace curbside
