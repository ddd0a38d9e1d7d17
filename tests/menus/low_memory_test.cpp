// The low-memory watcher on a bare run: copies each shrink once, a destroyed one stops.

#include "menus/low_memory.hpp"

#include <gtest/gtest.h>

#include <memory>

#include "engine/device_headless.hpp"
#include "engine/object.hpp"
#include "engine/runtime.hpp"
#include "engine/world.hpp"

namespace curbside {
namespace {

// The 1024 MB device sits exactly on the limit: the watcher listens at this size and no longer at
// 1025.
class LowMemoryTest : public ::testing::Test {
  protected:
    std::shared_ptr<engine::HeadlessDevice> device = std::make_shared<engine::HeadlessDevice>(
        nullptr, engine::HeadlessDeviceConfig{.system_memory_mb = 1024, .display = {1000, 600}});
    // Members initialise in declaration order, so device must stay above rt, whose initialiser
    // reads it.
    std::unique_ptr<engine::Runtime> rt = [this] {
        engine::RunConfig config;
        config.device = device;
        return std::make_unique<engine::Runtime>(config);
    }();

    engine::Object& watcher(const char* name) {
        engine::Object& o = rt->world().create_object(name);
        o.add_component<LowMemory>();
        return o;
    }
};

// Nothing guards against copies: each one listens, and a warning shrinks once per copy.
TEST_F(LowMemoryTest, EveryCopyShrinksOncePerWarning) {
    watcher("LowMemory");
    engine::Object& copy = watcher("LowMemory (copy)");
    rt->run_frame(0.25);
    EXPECT_EQ(device->added_low_memory_handlers(), 2u);
    device->raise_low_memory();
    // Two copies shrink in turn, and the sizes fit a factor of 0.85 with the fraction dropped:
    // 1000 to 850 to 722, and 600 to 510 to 433. The single copy left later takes 722 to 613.
    EXPECT_EQ(device->render_resolution(), (engine::Resolution{722, 433}));
    EXPECT_FALSE(device->fullscreen());

    rt->world().destroy(&copy);
    // The count is read after a frame, so that the destruction has been carried out.
    rt->run_frame(0.25);
    EXPECT_EQ(device->added_low_memory_handlers(), 1u);
    device->raise_low_memory();
    EXPECT_EQ(device->render_resolution(), (engine::Resolution{613, 368}));
}

TEST_F(LowMemoryTest, ListensOnlyOnSmallDevicesAndOnlyOnceStarted) {
    watcher("LowMemory");
    device->raise_low_memory();  // not started yet
    EXPECT_EQ(device->render_resolution(), (engine::Resolution{1000, 600}));

    // The memory size changes after the component is added but before its first frame, so the size
    // found at start decides.
    device->set_system_memory_mb(1025);
    rt->run_frame(0.25);
    EXPECT_EQ(device->added_low_memory_handlers(), 0u);
    device->raise_low_memory();
    EXPECT_EQ(device->render_resolution(), (engine::Resolution{1000, 600}));
}

}  // namespace
}  // namespace curbside
