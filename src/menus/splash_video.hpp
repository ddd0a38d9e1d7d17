#pragma once
// The splash scene's label video. When first activated it plays the video of the first label
// flag that is set, in the order of the fields below, full screen on black (a touch cancels
// it; the device returns when it has ended or was cancelled), then loads the menu scene
// (build index 1). With no flag set it loads the menu at once.

#include <string>

#include "engine/component.hpp"

namespace curbside {

class SplashVideo : public engine::Component {
  public:
    // Set in the scene; the first one set wins.
    bool quilletSplash = false;   // "Quillet.mp4"
    bool tuvoSplash = false;      // "Tuvo.mp4"
    bool brannocSplash = false;   // "Brannoc.mp4"
    bool marvessaSplash = false;  // "Marvessa.mp4"
    bool oskutSplash = false;     // "Oskut.mp4"

    // The file of the first flag set, or "" when none is.
    std::string videoFile() const;

    void start() override;
};

}  // namespace curbside
