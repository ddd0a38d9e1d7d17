/*
 * Turns two polled states into sounds: the number of zones marked as reached and the whole seconds
 * left on the timer. Both are compared with the values kept from an earlier frame, so a cue marks
 * a change and not a state. The lookups behind them are cached between frames.
 */
#include "gameplay/level_sounds.hpp"

#include <cmath>

#include "core/sound_manager_script.hpp"
#include "engine/object.hpp"
#include "engine/reflection.hpp"
#include "engine/runtime.hpp"
#include "gameplay/pick_drop_trigger.hpp"
#include "gameplay/time_script.hpp"

namespace curbside {

void LevelSounds::cue(const std::shared_ptr<engine::AudioClip>& clip) {
    if (SoundManager_Script* sound = SoundManager_Script::alive(); sound && clip)
        sound->playEffect(clip);
}

void LevelSounds::update() {
    // Reached zones stay in the scene until their routine ends, so a count that grows is a
    // zone just reached; a pick-up then removes itself, hence only growth is heard.
    const engine::World& world = engine::world();
    engine::Object* t = timer.get();
    if (!listed_ || listed_revision_ != world.shape_revision() || t != timer_seen_) {
        zones_.clear();
        for (engine::Component* c : world.components_of<PickDropTrigger>())
            zones_.push_back(static_cast<const PickDropTrigger*>(c));
        timer_seen_ = t;
        clock_ = t ? t->get_component<TimeScript>() : nullptr;
        listed_revision_ = world.shape_revision();
        listed_ = true;
    }
    int32_t now = 0;
    for (const PickDropTrigger* z : zones_)
        if (z->enter && !z->object().destroy_pending()) ++now;
    if (now > reached) {
        cue(chime);
        ++chimes;
    }
    reached = now;

    const TimeScript* clock = clock_;
    // clock_ was found through t, so a clock here means that t is not null.
    if (!clock || clock->Stop || !t->active_in_hierarchy()) return;
    int32_t second = static_cast<int32_t>(std::ceil(clock->TimerVal));
    // Because of the ceil, 9.01 s still reads 10 and 9.0 s is the first beep. last_second_ starts
    // at -1, which is above no positive second, so the first reading is silent.
    if (second != last_second_ && second < 10 && second > 0 && last_second_ > second) {
        cue(beep);
        ++beeps;
    }
    last_second_ = second;
}

static const engine::Register<LevelSounds> registration("LevelSounds", [](auto& t) {
    t.field("chime", &LevelSounds::chime);
    t.field("beep", &LevelSounds::beep);
    t.field("timer", &LevelSounds::timer);
    t.field("reached", &LevelSounds::reached);
    t.field("beeps", &LevelSounds::beeps);
    t.field("chimes", &LevelSounds::chimes);
});

}  // namespace curbside
