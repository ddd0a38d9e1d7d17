// The player's vehicle sounds as it drives: the engine's layers follow the speed, the tyres
// squeal in a slide, a knock thuds by its size, the horn sounds while H is held, and the
// player's effects volume scales them all.

#include "platform/vehicle_sound.hpp"

#include <gtest/gtest.h>

#include "engine/assets.hpp"
#include "engine/audio.hpp"
#include "engine/rigidbody.hpp"
#include "engine/runtime.hpp"
#include "engine/scene_loader.hpp"
#include "engine/store.hpp"
#include "platform/vehicle_controller.hpp"

namespace engine {
namespace {

// Each test gets its own runtime with one vehicle at the origin, facing +z. The raw pointers refer
// into that runtime's world, so they hold only while `rt` lives.
class VehicleSounds : public ::testing::Test {
  protected:
    VehicleSounds() {
        RunConfig config;
        config.content_dir = CURBSIDE_CONTENT_DIR;
        rt = std::make_unique<Runtime>(std::move(config));
        car = &instantiate(*rt->assets().prefab("prefabs/vehicle1.json"), {0, 0, 0},
                           glm::quat(1, 0, 0, 0));
        vc = car->get_component<VehicleController>();
        sound = car->get_component<VehicleSound>();
        rb = car->get_component<Rigidbody>();
    }
    // Neither lookup is checked for null, so `name` must be a child of the prefab's "Sounds"
    // object that carries an AudioSource.
    AudioSource& source(const char* name) {
        return *car->find_child("Sounds")->find_child(name)->get_component<AudioSource>();
    }
    // At 0.02 s a frame, 50 frames are one second.
    void frames(int n) {
        for (int i = 0; i < n; ++i) rt->run_frame(0.02);
    }

    std::unique_ptr<Runtime> rt;
    Object* car = nullptr;
    VehicleController* vc = nullptr;
    VehicleSound* sound = nullptr;
    Rigidbody* rb = nullptr;
};

TEST_F(VehicleSounds, TheEngineClimbsThroughItsLayersWithSpeedAndPullsLouderUnderThrottle) {
    ASSERT_TRUE(sound);
    frames(2);
    EXPECT_TRUE(source("EngineLow").is_playing()) << "idling";
    EXPECT_FALSE(source("EngineHigh").is_playing());
    // Copied as a number, because the source's volume changes with later frames.
    float idle = source("EngineLow").volume;
    vc->throttle = 1;
    frames(2);
    EXPECT_GT(source("EngineLow").volume, idle) << "louder under load";
    // Eight seconds at full throttle.
    frames(400);  // at top speed
    EXPECT_GT(vc->speed, vc->max_speed - 0.5f);
    EXPECT_TRUE(source("EngineHigh").is_playing());
    EXPECT_FALSE(source("EngineLow").is_playing());
}

TEST_F(VehicleSounds, ASlideSquealsAKnockThudsByItsSizeAndHIsTheHorn) {
    frames(2);
    EXPECT_FALSE(source("Squeal").is_playing());
    // The car faces +z, so a velocity along x is pure slide.
    rb->set_velocity({6, 0, 0});  // sideways
    frames(1);
    EXPECT_TRUE(source("Squeal").is_playing());
    frames(60);
    EXPECT_FALSE(source("Squeal").is_playing()) << "the slide died away";

    vc->throttle = 1;
    // Three seconds of driving build up the speed that the next step takes away.
    frames(150);
    vc->throttle = 0;
    // The whole speed is lost within one frame, which is what sets a knock apart from coasting
    // down.
    rb->set_velocity({0, 0, 0});  // a wall, as the physics would stop it
    frames(1);
    EXPECT_TRUE(source("Thud").is_playing());
    float hard = sound->last_thud;
    EXPECT_GT(hard, 0.5f);

    // A queued key stays down until its release is queued, and each event needs a frame to take
    // effect.
    rt->input().queue_key(Key::H, true);
    frames(1);
    EXPECT_TRUE(source("Horn").is_playing());
    rt->input().queue_key(Key::H, false);
    frames(1);
    EXPECT_FALSE(source("Horn").is_playing());
}

TEST_F(VehicleSounds, TheEffectsVolumeScalesThemAndAPauseSilencesThem) {
    frames(2);
    float full = source("EngineLow").volume;
    rt->store().set_float("savedVolume", 0.5f);
    frames(1);
    EXPECT_NEAR(source("EngineLow").volume, full * 0.5f, 0.03f);
    // The engine's own volume scales its layers under the effects volume.
    rt->store().set_float(kEngineVolumeKey, 0.5f);
    frames(1);
    EXPECT_NEAR(source("EngineLow").volume, full * 0.25f, 0.03f);
    rt->store().set_float(kEngineVolumeKey, 0);
    frames(1);
    EXPECT_FALSE(source("EngineLow").is_playing()) << "the engine silenced";
    rt->clock().set_time_scale(0.0001f);
    frames(1);
    EXPECT_FALSE(source("EngineLow").is_playing());
}

}  // namespace
}  // namespace engine
