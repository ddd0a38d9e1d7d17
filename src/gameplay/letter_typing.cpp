// The coin count-up.
// Needs: MyText, the label it writes; the audio manager's coin tick when one is alive.
// Gives: the values +0, +10, ... up to the last step not above the target, one per frame,
// then the label back at scale 1 and the time scale at 1e-7.
// How: a routine whose step waits (0.0008 s of scaled time) are shorter than any frame, so
// each ends at the next frame.

#include "gameplay/letter_typing.hpp"

#include <string>

#include <glm/vec3.hpp>

#include "core/sound_manager_script.hpp"
#include "engine/object.hpp"
#include "engine/reflection.hpp"
#include "engine/runtime.hpp"

namespace curbside {

namespace {

constexpr double kWaitBeforeCounting = 0.005;  // seconds of scaled time
constexpr double kWaitBetweenSteps = 0.0008;
constexpr int32_t kStep = 10;
constexpr float kCountingScale = 1.4f;
constexpr float kFrozenTimeScale = 1e-7f;

void scale_label(engine::Text* label, float scale) {
    if (label) label->object().transform().set_local_scale(glm::vec3(scale));
}

}  // namespace

void LetterTyping::startPrinting(int32_t temp) {
    start_routine(StartTextAnimation(temp));
}

engine::Routine LetterTyping::StartTextAnimation(int32_t loopLength) {
    co_await engine::wait_seconds(kWaitBeforeCounting);
    scale_label(MyText.get(), kCountingScale);
    // 64 bits: a target near the int range's top still ends.
    for (int64_t count = 0; count <= loopLength; count += kStep) {
        if (engine::Text* label = MyText.get())
            label->text = std::string("+").append(std::to_string(count)).append(" Coins added");
        if (SoundManager_Script* sound = SoundManager_Script::alive()) sound->CoinsAddedSound();
        co_await engine::wait_seconds(kWaitBetweenSteps);
    }
    scale_label(MyText.get(), 1);
    engine::game_clock().set_time_scale(kFrozenTimeScale);
}

static const engine::Register<LetterTyping> registration("LetterTyping", [](auto& t) {
    t.field("MyText", &LetterTyping::MyText);
    t.op("startPrinting", &LetterTyping::startPrinting);
});

}  // namespace curbside
