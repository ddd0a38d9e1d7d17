#pragma once
// The run's time on the level-complete dialog: the time taken, then "New best!" when it beat
// the level's best time (or it was the first), else the best time to beat; and the medal the
// time earned, as a picture in the medal's colour, hidden when it earned none. Filled each time
// the dialog opens, from the gameplay controller's completed run.

#include "engine/component.hpp"
#include "engine/widgets.hpp"

namespace curbside {

class RunRecord : public engine::Component {
  public:
    // Set in the scene.
    engine::ComponentRef<engine::Text> TimeText;  // "Time 0:38.2"
    engine::ComponentRef<engine::Text> BestText;  // "New best!" or "Best 0:35.0"
    engine::ComponentRef<engine::Image> MedalImage;

    void onEnable() override;
};

}  // namespace curbside
