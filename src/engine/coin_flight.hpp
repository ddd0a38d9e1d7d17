#pragma once
// Coins that fly to a coin counter when its total rises (a bonus claimed, a video rewarded),
// so that the player sees where the reward went, and out of it when the total falls (a vehicle
// or a driver bought), so that the player sees what the purchase cost. Presentation only: the
// total is the label's.
// Needs: the counter's Text (digits), the run's Ui for where the counter is on screen.
// Gives: for a painter, where each of `coins` coins is now (screen pixels, y up), flying from
// the middle of the window to the counter's centre over `seconds` of real time, each a little
// after the one before it, easing in to land. A total filled in during the first second of the
// counter's life (its screen opening) sends nothing. A total that falls sends the coins the
// other way, from the counter's centre to the middle of the window, fast off and slowing.

#include <vector>

#include <glm/vec2.hpp>

#include "engine/component.hpp"
#include "engine/handle.hpp"

namespace engine {

class Text;
class Ui;

class CoinFlight : public Component {
  public:
    ComponentRef<Text> counter;
    int coins = 8;
    float seconds = 0.7f;

    void start() override;
    void update() override;
    // Empty while no coin is in the air.
    std::vector<glm::vec2> positions(const Ui& ui) const;

  private:
    long long last_total_ = -1;
    double born_ = 0;           // real seconds at start
    double flying_since_ = -1;  // real seconds; negative: nothing in the air
    bool outgoing_ = false;     // the coins in the air leave the counter (a spend)
};

}  // namespace engine
