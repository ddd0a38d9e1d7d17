/*
 * Pauses a path follower when the player enters its trigger and resumes it from a routine after
 * the player has left. The base class runs the sequence and calls stopped() and moving_on() at its
 * two ends; TrafficAI plays clips there, while TrafficAIcar keeps the empty defaults. The flag
 * isInTrigger links the callbacks to the waiting routine.
 */
#include "gameplay/traffic_ai.hpp"

#include "engine/collider.hpp"
#include "engine/object.hpp"
#include "engine/reflection.hpp"
#include "platform/animation_player.hpp"
#include "platform/path_follower.hpp"

namespace curbside {

namespace {

constexpr double kClearSeconds = 0.5;  // scaled game time the player must stay out

bool is_player(engine::Collider& c) {
    return c.object().tag() == "Player";
}

void play_clip(engine::Object& o, const char* clip) {
    if (auto* animation = o.get_component<engine::AnimationPlayer>()) animation->play(clip);
}

}  // namespace

void TrafficYielding::onTriggerEnter(engine::Collider& other) {
    if (!is_player(other)) return;
    // Set before the routine starts, since a clear flag would let its first wait pass.
    isInTrigger = true;
    if (auto* mover = object().get_component<engine::PathFollower>()) mover->pause(0);
    stopped();
    start_routine(WaitForTraffic());
}

void TrafficYielding::onTriggerExit(engine::Collider& other) {
    if (is_player(other)) isInTrigger = false;
}

engine::Routine TrafficYielding::WaitForTraffic() {
    co_await engine::wait_until([this] { return !isInTrigger; });
    co_await engine::wait_seconds(kClearSeconds);
    // The player may have come back during the half second.
    co_await engine::wait_until([this] { return !isInTrigger; });
    if (auto* mover = object().get_component<engine::PathFollower>()) mover->resume();
    moving_on();
}

void TrafficAI::stopped() {
    play_clip(object(), "Idle");
}

void TrafficAI::moving_on() {
    play_clip(object(), "FemaleWalking");
}

static const engine::Register<TrafficAI> pedestrian("TrafficAI", [](auto& t) {
    // The flag is declared in the base, so the plain member pointer has the base's type; the cast
    // turns it into one of the registered class.
    t.field("isInTrigger", static_cast<bool TrafficAI::*>(&TrafficAI::isInTrigger));
});

static const engine::Register<TrafficAIcar> car("TrafficAIcar", [](auto& t) {
    t.field("isInTrigger", static_cast<bool TrafficAIcar::*>(&TrafficAIcar::isInTrigger));
});

}  // namespace curbside
