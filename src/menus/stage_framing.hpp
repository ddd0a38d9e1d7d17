#pragma once
// The vehicle shop's stage: the turntable turns slowly, and the stage camera backs off along
// its line of sight until the vehicle on show fits the frame it has between the title and the
// price panel, as the golf cart fits it at the camera's own distance.
// Needs: the turntable (its children the display models, each with a Shape giving its
// footprint), on the camera's object.
// Gives: each frame, the turntable turned by `degrees_per_second` of game time and the camera
// at `base_distance` times the larger of 1 and the vehicle's footprint radius over
// `base_radius` (and farther in a window narrower than 16:9, by its narrowing to the 0.6th
// power), from the
// turntable's centre, along its view direction.

#include "engine/component.hpp"
#include "engine/object.hpp"

namespace curbside {

class StageFraming : public engine::Component {
  public:
    engine::ObjectRef turntable;
    float degrees_per_second = 12;
    float base_distance = 9.2f;  // metres from the turntable's centre
    float base_radius = 1.6f;    // metres: the golf cart's footprint, corner to centre

    void update() override;
    // The radius (metres, corner to centre of its footprint) of the vehicle on show; 0 for none.
    float shown_radius() const;
};

}  // namespace curbside
