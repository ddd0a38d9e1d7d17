#pragma once
// One run of the game: the object world, time, routines, input, audio, assets, scenes and the
// services it reaches (store, device, log). Game code reaches the running one through
// engine::runtime(); a new Runtime starts with exactly the state a new process would have
// (class-wide members put back), apart from the store and the device it is given.

#include <filesystem>
#include <functional>
#include <memory>

#include "engine/audio.hpp"
#include "engine/game_clock.hpp"
#include "engine/input.hpp"
#include "engine/log.hpp"
#include "engine/scheduler.hpp"
#include "engine/world.hpp"

namespace engine {

class Store;
class Device;
class Assets;
class SceneManager;
class Ui;

// Steps the physics bridge at the fixed step and raises trigger callbacks.
class PhysicsStepper {
  public:
    virtual ~PhysicsStepper() = default;
    virtual void step(double seconds) = 0;
};

struct RunConfig {
    std::filesystem::path content_dir;
    std::shared_ptr<Store> store;         // default: an in-memory store
    std::shared_ptr<Device> device;       // default: a headless device
    std::shared_ptr<AudioBackend> audio;  // default: NullAudio
    uint32_t seed = 1;
};

class Runtime {
  public:
    explicit Runtime(RunConfig config);
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    // Loads a scene by build index at game time 0 (no frame runs). Throws LoadError.
    void launch(int build_index);
    void launch(std::string_view scene_name);
    // One frame of `real_seconds` of real time (see frame_loop.cpp).
    void run_frame(double real_seconds);

    Log& log() { return log_; }
    World& world() { return world_; }
    GameClock& clock() { return clock_; }
    Scheduler& scheduler() { return scheduler_; }
    Input& input() { return input_; }
    Store& store() { return *store_; }
    Device& device() { return *device_; }
    AudioBackend& audio() { return *audio_; }
    Assets& assets() { return *assets_; }
    SceneManager& scenes() { return *scenes_; }
    Ui& ui() { return *ui_; }
    const std::filesystem::path& content_dir() const { return config_.content_dir; }
    std::shared_ptr<Store> shared_store() const { return store_; }
    std::shared_ptr<Device> shared_device() const { return device_; }

    void set_physics(std::unique_ptr<PhysicsStepper> physics);
    PhysicsStepper* physics() { return physics_.get(); }
    void set_render(std::function<void()> render) { render_ = std::move(render); }
    // Called at the end of every frame, after destruction and scene loads (the ad layer and
    // front-ends hang their per-frame work here).
    void add_end_of_frame_hook(std::function<void()> hook) {
        end_hooks_.push_back(std::move(hook));
    }

    static Runtime* current();

  private:
    void run_fixed_step();
    void end_of_frame();

    RunConfig config_;
    Log log_;
    GameClock clock_;
    Scheduler scheduler_;
    std::shared_ptr<Store> store_;
    std::shared_ptr<Device> device_;
    std::shared_ptr<AudioBackend> audio_;
    Input input_;
    std::unique_ptr<Assets> assets_;
    World world_;
    std::unique_ptr<SceneManager> scenes_;
    std::unique_ptr<Ui> ui_;
    std::unique_ptr<PhysicsStepper> physics_;
    std::function<void()> render_;
    std::vector<std::function<void()>> end_hooks_;
};

// The running game. Asserts that one runs.
Runtime& runtime();
bool has_runtime();

// Short forms for game code.
inline GameClock& game_clock() {
    return runtime().clock();
}
inline Input& input() {
    return runtime().input();
}
inline World& world() {
    return runtime().world();
}
Store& store();
Device& device();

}  // namespace engine
