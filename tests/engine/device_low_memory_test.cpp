#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/device_headless.hpp"

namespace engine {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A device that keeps only the one-handler slot, as the desktop one does: its watcher list is
// the base class's, reached through the slot.
class SlotOnlyDevice : public HeadlessDevice {
  public:
    SlotOnlyDevice() : HeadlessDevice(nullptr) {}
    LowMemoryHandlerId add_low_memory_handler(std::function<void()> handler) override {
        return Device::add_low_memory_handler(std::move(handler));
    }
    void remove_low_memory_handler(LowMemoryHandlerId id) override {
        Device::remove_low_memory_handler(id);
    }
};

// Both ways of keeping the watchers must behave the same.
class LowMemoryWatchers : public ::testing::TestWithParam<bool> {
  protected:
    LowMemoryWatchers()
        : device(GetParam() ? std::unique_ptr<HeadlessDevice>(new SlotOnlyDevice())
                            : std::make_unique<HeadlessDevice>(nullptr)) {}

    // A handler that writes its name into `heard`.
    std::function<void()> watcher(std::string name) {
        return [this, name] { heard.push_back(name); };
    }

    std::unique_ptr<HeadlessDevice> device;
    std::vector<std::string> heard;
};

TEST_P(LowMemoryWatchers, EveryWatcherHearsEachWarningInTheOrderAdded) {
    device->add_low_memory_handler(watcher("a"));
    const auto b = device->add_low_memory_handler(watcher("b"));
    device->add_low_memory_handler(watcher("c"));
    device->raise_low_memory();
    device->raise_low_memory();
    EXPECT_THAT(heard, ElementsAre("a", "b", "c", "a", "b", "c"));

    heard.clear();
    device->remove_low_memory_handler(b);
    device->remove_low_memory_handler(b);      // twice: nothing more
    device->remove_low_memory_handler(12345);  // never given: nothing
    device->raise_low_memory();
    EXPECT_THAT(heard, ElementsAre("a", "c"));
}

TEST_P(LowMemoryWatchers, WatchersMayChangeTheListWhileAWarningRuns) {
    Device::LowMemoryHandlerId second = 0;
    device->add_low_memory_handler([&] {
        heard.push_back("first");
        device->remove_low_memory_handler(second);  // not called for this warning
        device->add_low_memory_handler(watcher("late"));
    });
    second = device->add_low_memory_handler(watcher("second"));
    device->raise_low_memory();
    EXPECT_THAT(heard, ElementsAre("first"));
    heard.clear();
    device->raise_low_memory();  // the one added last time hears this one
    EXPECT_THAT(heard, ElementsAre("first", "late"));
}

TEST_P(LowMemoryWatchers, RemovingTheLastWatcherSilencesTheDevice) {
    const auto a = device->add_low_memory_handler(watcher("a"));
    device->remove_low_memory_handler(a);
    device->raise_low_memory();
    EXPECT_THAT(heard, IsEmpty());
    device->add_low_memory_handler(watcher("again"));  // the list works after being emptied
    device->raise_low_memory();
    EXPECT_THAT(heard, ElementsAre("again"));
}

INSTANTIATE_TEST_SUITE_P(Devices, LowMemoryWatchers, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "SlotOnly" : "Headless"; });

TEST(HeadlessDeviceWatchers, SlotHearsFirstAndRestartForgetsEveryone) {
    HeadlessDevice d(nullptr);
    std::vector<std::string> heard;
    d.add_low_memory_handler([&] { heard.push_back("added"); });
    d.set_low_memory_handler([&] { heard.push_back("slot"); });
    d.add_low_memory_handler(nullptr);  // an id, but nothing to call
    d.raise_low_memory();
    EXPECT_THAT(heard, ElementsAre("slot", "added"));
    EXPECT_EQ(d.added_low_memory_handlers(), 1u);

    d.restart();  // the handlers belong to a run that is over
    heard.clear();
    d.raise_low_memory();
    EXPECT_THAT(heard, IsEmpty());
    EXPECT_EQ(d.added_low_memory_handlers(), 0u);
}

}  // namespace
}  // namespace engine
