#pragma once
// The frame-rate adjuster: measures the frame rate once per interval and, when the rate has
// stayed below 5 frames per second for 5 seconds in all (slow spells add up; recovering does
// not reset the count), lowers the render resolution one step: 95, 90, 85, then 80 % of the
// display resolution read at creation, each step measured from that base, windowed. After
// four steps it keeps measuring and changes nothing; QualityChange allows four more.
// At creation it switches the display to full screen; when first activated it sets the
// physics step to 0.0334 s. Its state lives as long as its object; nothing is stored.
//
// The stored resolutions (integer keys "ScreenResolutionWidth/Height", "GotOriginals",
// "OriginalResolutionWidth/Height", "ScreenResolutionCounter") are only read here: until
// something stores them, the three public operations change nothing but the step counter.

#include <cstdint>

#include "engine/component.hpp"

namespace curbside {

class QualitySettingsAdjusterScript : public engine::Component {
  public:
    static constexpr float kLowFrameRate = 5;       // frames per second
    static constexpr double kPhysicsStep = 0.0334;  // seconds of game time
    static constexpr int32_t kSteps = 4;

    float currentFrameRate = 0;  // frames per second over the last interval
    float timerForFPS_Low = 0;   // seconds below kLowFrameRate that take a step; 5 at creation
    float updateRate = 1;        // intervals per second

    // Run-time state.
    float accum = 0;      // sum over the interval of time scale / frame time
    int32_t frames = 0;   // frames of the interval so far
    float timeleft = 0;   // seconds left in the interval; 0, so the first frame closes one
    int32_t counter = 0;  // resolution steps taken, 0 to kSteps
    float timer = 0;      // seconds of game time spent below kLowFrameRate, summed
    float screenWidth = 0, screenHeight = 0;  // the base resolution, pixels

    void awake() override;
    void start() override;
    void update() override;

    void QualityChange();          // back to the stored original size; four more steps allowed
    void UseOptimalResolution();   // the stored optimal size, when one is stored
    void UseOriginalResolution();  // the stored original size, when one is stored

  private:
    void resolutionStep();
};

}  // namespace curbside
