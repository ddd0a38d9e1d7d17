#pragma once
// A runtime on the game's content with one canvas and the pointer driven by hand: what the
// tests of the on-screen driving controls stand on. Pointer positions are screen pixels of the
// headless display (1920 x 1080, so one reference pixel is one screen pixel).

#include <gtest/gtest.h>

#include <memory>

#include "engine/assets.hpp"
#include "engine/runtime.hpp"
#include "engine/scene_loader.hpp"
#include "engine/widgets.hpp"
#include "platform/vehicle_controller.hpp"

namespace engine {

class PointerRig : public ::testing::Test {
  protected:
    PointerRig() {
        RunConfig config;
        config.content_dir = CURBSIDE_CONTENT_DIR;
        rt = std::make_unique<Runtime>(std::move(config));
        canvas = &rt->world().create_object("Canvas");
        canvas->add_component<Canvas>();
    }
    // The first vehicle of the shop, at the origin facing +Z.
    VehicleController* first_vehicle() {
        return instantiate(*rt->assets().prefab("prefabs/vehicle0.json"), {0, 0, 0},
                           glm::quat(1, 0, 0, 0))
            .get_component<VehicleController>();
    }
    void press(glm::vec2 at) { rt->input().queue_pointer(at, true); }
    void move(glm::vec2 to) { rt->input().queue_pointer_move(to); }
    void release() { rt->input().queue_pointer(rt->input().pointer_position(), false); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) rt->run_frame(1.0 / 60);
    }

    std::unique_ptr<Runtime> rt;
    Object* canvas = nullptr;
};

}  // namespace engine
