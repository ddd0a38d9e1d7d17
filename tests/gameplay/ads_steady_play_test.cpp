// The ad layer during steady play: with no SDK event due, a frame must not wake the SDK's
// thread, so the game's threads make (almost) no voluntary context switches however many
// frames run. Counted on the main thread and the SDK's threads only: a sanitizer's own
// background thread wakes on a timer of its own.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "gameplay/level_fixture.hpp"
#include "platform/ads_sdk_dispatch.hpp"

namespace curbside::level_test {
namespace {

struct Switches {
    long voluntary = 0;   // so far, of the main thread and every ads SDK thread
    int sdk_threads = 0;  // how many of those were found
};

Switches voluntary_switches() {
    const std::string main_thread = std::to_string(getpid());
    Switches total;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        std::string name;
        std::getline(std::ifstream(task.path() / "comm"), name);
        if (task.path().filename() != main_thread && name != engine::AdsDispatcher::kThreadName)
            continue;
        if (name == engine::AdsDispatcher::kThreadName) ++total.sdk_threads;
        std::ifstream status(task.path() / "status");
        for (std::string line; std::getline(status, line);)
            if (line.starts_with("voluntary_ctxt_switches:"))
                total.voluntary += std::stol(line.substr(line.find(':') + 1));
    }
    return total;
}

class AdsSteadyPlay : public LevelFixture {};

TEST_F(AdsSteadyPlay, TenThousandFramesWithNoAdEventDueSwitchNoThread) {
    frame_seconds = 1.0 / 60;
    launch(1);
    play();
    seconds(5);  // the level's ad requests are answered and shown

    const Switches before = voluntary_switches();
    ASSERT_GT(before.sdk_threads, 0) << "no ads SDK thread to watch";
    frames(10000);
    EXPECT_LT(voluntary_switches().voluntary - before.voluntary, 10);
}

}  // namespace
}  // namespace curbside::level_test
