/*
 * Builds the services of one run, publishes the run through g_current once they exist, and clears
 * that pointer when the run ends. The free functions reach the run through the same pointer, so
 * two runs cannot overlap. After construction, launch gives the scheduler the clock's time and
 * frame, then loads the first scene.
 */
#include "engine/runtime.hpp"

#include <cassert>

#include "engine/assets.hpp"
#include "engine/device_headless.hpp"
#include "engine/physics_world.hpp"
#include "engine/reflection.hpp"
#include "engine/scene_manager.hpp"
#include "engine/store.hpp"
#include "engine/ui.hpp"

namespace engine {

namespace {
Runtime* g_current = nullptr;
}

Runtime::Runtime(RunConfig config)
    : config_(std::move(config)),
      scheduler_([this](std::string_view line) { log_.write(line); }),
      world_(scheduler_) {
    assert(!g_current && "one run at a time");
    TypeRegistry::instance().reset_statics();
    store_ = config_.store ? config_.store : std::shared_ptr<Store>(make_memory_store());
    device_ =
        config_.device
            ? config_.device
            : std::make_shared<HeadlessDevice>([this](std::string_view line) { log_.write(line); });
    // Reseeds a device passed in by the config too, so its random state does not carry over from
    // an earlier run.
    device_->random() = Random(config_.seed);
    audio_ = config_.audio ? config_.audio : std::make_shared<NullAudio>();
    assets_ = std::make_unique<Assets>(config_.content_dir);
    scenes_ = std::make_unique<SceneManager>(*this);
    ui_ = std::make_unique<Ui>(*this);
    set_physics(std::make_unique<PhysicsWorld>());  // colliders and bodies at the fixed step
    g_current = this;
}

Runtime::~Runtime() {
    // Goes first, while g_current is still set, so that code run by the destruction can call
    // runtime().
    world_.destroy_everything();
    scheduler_.clear();
    g_current = nullptr;
}

void Runtime::launch(int build_index) {
    scheduler_.set_now(clock_.time(), clock_.frame());
    scenes_->load_now(build_index);
}

void Runtime::launch(std::string_view scene_name) {
    scheduler_.set_now(clock_.time(), clock_.frame());
    scenes_->load_now(scenes_->index_of(scene_name));
}

void Runtime::set_physics(std::unique_ptr<PhysicsStepper> physics) {
    physics_ = std::move(physics);
}

Runtime* Runtime::current() {
    return g_current;
}

Runtime& runtime() {
    assert(g_current && "no game is running");
    return *g_current;
}

bool has_runtime() {
    return g_current != nullptr;
}

Store& store() {
    return runtime().store();
}
Device& device() {
    return runtime().device();
}

// Without a run the line is dropped, whereas store() and device() assert.
void log(std::string_view line) {
    if (g_current) g_current->log().write(line);
}

}  // namespace engine
