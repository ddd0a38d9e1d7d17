/*
 * Starts named clips and keeps the time since the last start. Enabling the object or calling play
 * sets the current clip and restarts its time, and update then adds each frame's scaled time once
 * a clip has been started. The time isn't wrapped at a clip's end, since no clip lengths are held
 * here.
 */
#include "platform/animation_player.hpp"

#include <algorithm>

#include "engine/log.hpp"
#include "engine/object.hpp"
#include "engine/reflection.hpp"
#include "engine/runtime.hpp"

namespace engine {

bool AnimationPlayer::has_clip(const std::string& name) const {
    return std::find(clips.begin(), clips.end(), name) != clips.end();
}

bool AnimationPlayer::play(const std::string& name) {
    if (!has_clip(name)) {
        log("AnimationPlayer: " + object().path() + " has no clip \"" + name + "\"");
        return false;
    }
    playing = name;
    // Playing the clip that is already current also restarts it and counts as another play.
    clip_time = 0;
    ++plays;
    return true;
}

void AnimationPlayer::onEnable() {
    // The empty check keeps a player without a default clip from logging a missing clip on each
    // enable.
    if (play_automatically && !clip.empty()) play(clip);
}

void AnimationPlayer::update() {
    if (!playing.empty()) clip_time += static_cast<float>(game_clock().delta_time());
}

static const Register<AnimationPlayer> registration("AnimationPlayer", [](auto& t) {
    t.field("clips", &AnimationPlayer::clips);
    t.field("clip", &AnimationPlayer::clip);
    t.field("play_automatically", &AnimationPlayer::play_automatically);
    t.field("playing", &AnimationPlayer::playing);
    t.field("plays", &AnimationPlayer::plays);
    t.field("clip_time", &AnimationPlayer::clip_time);
    t.op("play", &AnimationPlayer::play);
});

}  // namespace engine
