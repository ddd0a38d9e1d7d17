#pragma once
// A visible answer when the vehicle browser refuses a purchase or a start, which it does
// without a word of its own: the note reuses the showroom's messages, "Not enough coins" and
// "Unlock first", on a toast label that hides itself again (a TimedSwitch on it).
// Needs: the menu controller on the same object (its vehicle on show), the toast object with a
// Text on it or on its first child. Bound in the scene after the browser's own binding on the
// Buy and Start buttons, so that it sees what the browser did; it changes no state of the game.

#include "engine/component.hpp"
#include "engine/handle.hpp"

namespace curbside {

class RefusalNote : public engine::Component {
  public:
    engine::ObjectRef toast;
    void afterBuy();    // the vehicle on show is still not owned: the coins were short
    void afterStart();  // the browser is still open on a vehicle not owned

  private:
    bool on_show_owned() const;
    void say(const char* text);
};

}  // namespace curbside
