#pragma once
// The count-up of the level-complete dialog: "+0 Coins added" up to "+<target> Coins added" in
// steps of 10, one step per frame, the label enlarged to 1.4 while it counts. When it is done
// the label is back to scale 1 and the game freezes (time scale 1e-7). It only shows the
// reward; the coins were added when the level completed.

#include <cstdint>

#include "engine/component.hpp"
#include "engine/widgets.hpp"

namespace curbside {

class LetterTyping : public engine::Component {
  public:
    engine::ComponentRef<engine::Text> MyText;  // the label that shows the count

    // Starts the count-up to `temp` on this object (which must be active in the hierarchy).
    void startPrinting(int32_t temp);

    engine::Routine StartTextAnimation(int32_t loopLength);
};

}  // namespace curbside
