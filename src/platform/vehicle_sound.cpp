/*
 * Turns what the VehicleController reports into loops and a one-shot thud, once a frame. update()
 * works out a volume for each loop and gives it to hold(), which starts, adjusts or stops the
 * source; the thud is set and played directly. Two values carry over between frames: last_speed_,
 * from which a sudden loss of speed is found, and seen_, which says whether last_speed_ can be
 * compared yet and whether there may be loops to silence.
 */
#include "platform/vehicle_sound.hpp"

#include <algorithm>
#include <cmath>

#include "engine/audio.hpp"
#include "engine/input.hpp"
#include "engine/object.hpp"
#include "engine/reflection.hpp"
#include "engine/runtime.hpp"
#include "engine/store.hpp"
#include "platform/vehicle_controller.hpp"

namespace engine {

namespace {

// Volume steps smaller than this are not handed on: small enough for the engine's quiet layers
// to cross-fade smoothly.
constexpr float kAudibleChange = 0.005f;

AudioSource* source_of(const ObjectRef& ref) {
    Object* o = ref.get();
    return o ? o->get_component<AudioSource>() : nullptr;
}

// The share of one of three layers centred at 0, 0.5 and 1 of the speed's fraction.
float layer(float fraction, float centre) {
    // Within 0..1 the three shares add up to 1, so the cross-fade keeps its level: at 0.25 the low
    // and middle layers get 0.5 each and the high one 0.
    return std::max(0.0f, 1 - std::abs(fraction - centre) * 2);
}

}  // namespace

void VehicleSound::hold(const ObjectRef& ref, float volume) {
    AudioSource* s = source_of(ref);
    if (!s) return;
    if (volume <= 0.005f) {
        if (s->is_playing()) s->stop();
        return;
    }
    // A stopped source gets its volume however small the change, so that it does not start at an
    // outdated one.
    if (std::abs(s->volume - volume) >= kAudibleChange || !s->is_playing()) s->set_volume(volume);
    if (!s->is_playing()) {
        s->loop = true;
        s->play();
    }
}

void VehicleSound::update() {
    auto* vc = object().get_component<VehicleController>();
    if (!vc) return;
    if (player_vehicle_root() != &object()) {
        // A vehicle on show (the shop's turntable) or put away makes no sound.
        if (seen_) onDisable();
        return;
    }
    const float fx = std::clamp(store().get_float(volume_key, 1), 0.0f, 1.0f);
    const bool paused = runtime().clock().time_scale() < 0.01f;

    float speed = std::abs(vc->speed);
    float fraction = vc->max_speed > 0 ? std::clamp(speed / vc->max_speed, 0.0f, 1.0f) : 0;
    engine_level = paused ? 0 : 0.35f + 0.45f * std::clamp(vc->engine_load, 0.0f, 1.0f);
    const float own = std::clamp(store().get_float(kEngineVolumeKey, 1), 0.0f, 1.0f);
    const float engine = fx * own * engine_mix * engine_level;
    hold(engine_low, engine * layer(fraction, 0));
    hold(engine_mid, engine * layer(fraction, 0.5f));
    hold(engine_high, engine * layer(fraction, 1));

    // Silent up to 1.5 units/s and full from 5.5: a slide of 3.5 gives 0.5.
    squeal_level = paused ? 0 : std::clamp((vc->slide - 1.5f) / 4, 0.0f, 1.0f);
    hold(squeal, fx * squeal_level * 0.7f);

    const float dt = static_cast<float>(runtime().clock().delta_time());
    if (seen_ && !paused && dt > 0) {
        // What full braking could take off in this frame does not count: at 20 units/s² and 0.02
        // s, a drop from 10 to 5.6 leaves 4.4 - 0.4 = 4, a thud at 0.5.
        float lost = last_speed_ - speed - vc->brake_deceleration * dt;
        if (lost > 1.5f)
            if (AudioSource* s = source_of(thud)) {
                last_thud = std::clamp(lost / 8, 0.2f, 1.0f);
                s->set_volume(fx * last_thud);
                s->play();
            }
    }
    last_speed_ = speed;
    seen_ = true;

    hold(horn, !paused && input().key_held(Key::H) ? fx * 0.8f : 0);
}

void VehicleSound::onDisable() {
    for (const ObjectRef* r : {&engine_low, &engine_mid, &engine_high, &squeal, &horn})
        if (AudioSource* s = source_of(*r); s && s->is_playing()) s->stop();
    // Without this, a vehicle that comes back slower than it left would thud in its first frame.
    seen_ = false;
}

static const Register<VehicleSound> registration("VehicleSound", [](auto& t) {
    t.field("engine_low", &VehicleSound::engine_low);
    t.field("engine_mid", &VehicleSound::engine_mid);
    t.field("engine_high", &VehicleSound::engine_high);
    t.field("squeal", &VehicleSound::squeal);
    t.field("thud", &VehicleSound::thud);
    t.field("horn", &VehicleSound::horn);
    t.field("volume_key", &VehicleSound::volume_key);
    t.field("engine_mix", &VehicleSound::engine_mix);
    t.field("engine_level", &VehicleSound::engine_level);
    t.field("squeal_level", &VehicleSound::squeal_level);
    t.field("last_thud", &VehicleSound::last_thud);
});

}  // namespace engine
