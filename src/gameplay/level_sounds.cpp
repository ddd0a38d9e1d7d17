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
    const double t_now = engine::runtime().clock().real_time();
    if (scanned_at_ < 0 || t_now - scanned_at_ >= 1) {
        zones_.clear();
        engine::world().for_each_object([&](engine::Object& o) {
            if (auto* z = o.get_component<PickDropTrigger>())
                zones_.push_back(z->ref<PickDropTrigger>());
        });
        scanned_at_ = t_now;
    }
    int32_t now = 0;
    for (auto& ref : zones_)
        if (PickDropTrigger* z = ref.get(); z && z->enter && !z->object().destroy_pending()) ++now;
    if (now > reached) {
        cue(chime);
        ++chimes;
    }
    reached = now;

    engine::Object* t = timer.get();
    auto* clock = t ? t->get_component<TimeScript>() : nullptr;
    if (!clock || clock->Stop || !t->active_in_hierarchy()) return;
    int32_t second = static_cast<int32_t>(std::ceil(clock->TimerVal));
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
