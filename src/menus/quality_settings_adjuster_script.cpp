// Frame-rate adjuster.
// Needs: every frame's game-time duration and the time scale.
// Gives: the frame rate of each interval of 1 / updateRate seconds, and up to four resolution
// steps after 5 seconds in all below 5 frames per second.
// How: per frame add time scale / frame time (the frame's rate in real time) to `accum`; at
// the end of an interval the rate is their mean. A frame of zero game time (time scale 0)
// adds 0 / 0, so its interval's rate is not a number, which is never below the threshold.
#include "menus/quality_settings_adjuster_script.hpp"

#include <array>

#include "engine/device.hpp"
#include "engine/reflection.hpp"
#include "engine/runtime.hpp"
#include "engine/store.hpp"
#include "menus/resolution_step.hpp"

namespace curbside {

namespace {
constexpr float kLowRateSeconds = 5;
// The fraction of the base resolution that each step sets, by steps taken before it.
constexpr std::array<float, QualitySettingsAdjusterScript::kSteps> kStepFractions = {0.95f, 0.90f,
                                                                                     0.85f, 0.80f};

// Sets a stored size when `present_key` is stored; sizes are read with default 0.
void use_stored_resolution(const char* present_key, const char* width_key, const char* height_key) {
    engine::Store& store = engine::store();
    if (!store.has_key(present_key)) return;
    engine::device().set_resolution(store.get_int(width_key, 0), store.get_int(height_key, 0),
                                    false);
}
}  // namespace

void QualitySettingsAdjusterScript::awake() {
    engine::Device& device = engine::device();
    device.set_fullscreen(true);
    timerForFPS_Low = kLowRateSeconds;
    const engine::Resolution display = device.display_resolution();
    screenWidth = static_cast<float>(display.width);
    screenHeight = static_cast<float>(display.height);
}

void QualitySettingsAdjusterScript::start() {
    engine::game_clock().set_fixed_delta_time(kPhysicsStep);
}

void QualitySettingsAdjusterScript::update() {
    const engine::GameClock& clock = engine::game_clock();
    const float frame_time = static_cast<float>(clock.delta_time());

    timeleft -= frame_time;
    accum += clock.time_scale() / frame_time;
    ++frames;

    if (timeleft <= 0) {
        currentFrameRate = accum / static_cast<float>(frames);
        timeleft = 1 / updateRate;
        accum = 0;
        frames = 0;
    }

    if (currentFrameRate < kLowFrameRate) {
        timer += frame_time;
        if (timer >= timerForFPS_Low) {
            timer = 0;
            if (counter >= 0 && counter <= kSteps - 1) resolutionStep();  // set may write any
        }
    }
}

void QualitySettingsAdjusterScript::resolutionStep() {
    const engine::Resolution size =
        scaled_resolution(screenWidth, screenHeight, kStepFractions[counter]);
    engine::device().set_resolution(size.width, size.height, false);
    ++counter;
}

void QualitySettingsAdjusterScript::UseOptimalResolution() {
    use_stored_resolution("ScreenResolutionWidth", "ScreenResolutionWidth",
                          "ScreenResolutionHeight");
}

void QualitySettingsAdjusterScript::UseOriginalResolution() {
    use_stored_resolution("GotOriginals", "OriginalResolutionWidth", "OriginalResolutionHeight");
}

void QualitySettingsAdjusterScript::QualityChange() {
    if (engine::store().has_key("GotOriginals")) {
        UseOriginalResolution();
        engine::store().delete_key("ScreenResolutionWidth");
        engine::store().delete_key("ScreenResolutionCounter");
    }
    counter = 0;
}

static const engine::Register<QualitySettingsAdjusterScript> registration(
    "QualitySettingsAdjusterScript", [](auto& t) {
        using Q = QualitySettingsAdjusterScript;
        t.field("currentFrameRate", &Q::currentFrameRate);
        t.field("timerForFPS_Low", &Q::timerForFPS_Low);
        t.field("updateRate", &Q::updateRate);
        t.field("accum", &Q::accum);
        t.field("frames", &Q::frames);
        t.field("timeleft", &Q::timeleft);
        t.field("counter", &Q::counter);
        t.field("timer", &Q::timer);
        t.field("screenWidth", &Q::screenWidth);
        t.field("screenHeight", &Q::screenHeight);
        t.op("QualityChange", &Q::QualityChange);
        t.op("UseOptimalResolution", &Q::UseOptimalResolution);
        t.op("UseOriginalResolution", &Q::UseOriginalResolution);
    });

}  // namespace curbside
