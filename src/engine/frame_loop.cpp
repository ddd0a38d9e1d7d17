// The frame loop: one function, a comment per phase.

#include "engine/runtime.hpp"
#include "engine/scene_manager.hpp"
#include "engine/ui.hpp"

namespace engine {

// clang-format off
void Runtime::run_frame(double real_seconds) {
    input_.begin_frame();                                // keys and pointer for this frame
    clock_.advance(real_seconds);                        // every hook below sees the new time
    scheduler_.set_now(clock_.time(), clock_.frame());   // routines started now wait from here
    ui_->begin_frame();                                  // the window or the banners may have changed
    ui_->dispatch_pointer();                             // presses reach buttons and sliders
    while (clock_.owes_fixed_step())                     // physics at the fixed step
        run_fixed_step();
    world_.run_start_phase();                            // start() before the first update()
    world_.run_update_phase();                           // update()
    scheduler_.resume_due();                             // waits that are over, in the order begun
    if (render_) render_();                              // the window draws; headless, nothing
    end_of_frame();                                      // destroy, then a requested scene load
}
// clang-format on

void Runtime::run_fixed_step() {
    clock_.begin_fixed_step();
    world_.run_fixed_update_phase();                          // fixedUpdate
    if (physics_) physics_->step(clock_.fixed_delta_time());  // bodies, then trigger callbacks
    clock_.end_fixed_step();
}

void Runtime::end_of_frame() {
    world_.end_of_frame();
    scenes_->apply_pending_load();
    // By index, on a copy: a hook may add another (the ad layer installs itself on first use).
    for (size_t i = 0; i < end_hooks_.size(); ++i) {
        auto hook = end_hooks_[i];
        hook();
    }
}

}  // namespace engine
