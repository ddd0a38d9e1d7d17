#pragma once
// The simulated mobile ads SDK of one run, and the main-thread mailbox through which the ad
// managers receive its events.
// Needs: a running engine::Runtime; a configuration (content/ads_sdk.json, or the scenario
// runner's).
// Gives: sdk() for the ad managers, the scenario runner and the front-end; post() for SDK
// handlers; at the end of every frame the SDK clock moves to the run's real time, every event
// that is due is delivered and everything posted runs on the main thread, in posting order.
// How: the service lives in an end-of-frame hook of the runtime, so it ends with the run, after
// the world has been torn down. settle() repeats "sync the SDK, run what was posted" until
// nothing is left, so events that handlers schedule with no latency land in the same frame and
// a scenario sees the same log at every run.
// Threading: post() may be called from any thread (the SDK's, mostly) and takes the mailbox's
// lock; everything else is for the main thread. Posted work runs with no lock held.

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/ads_sdk.hpp"

namespace engine {
class Runtime;
}

namespace curbside {

class AdsService {
  public:
    explicit AdsService(engine::AdsSdkConfig config);
    AdsService(const AdsService&) = delete;
    AdsService& operator=(const AdsService&) = delete;

    // Makes the service of this run (asserts that it has none yet) and hooks it to the end of
    // every frame.
    static AdsService& install(engine::Runtime& runtime, engine::AdsSdkConfig config);
    // The running game's service; one configured from <content>/ads_sdk.json (defaults when the
    // file is missing; a bad file is logged and defaults are used) is installed on first use.
    static AdsService& get();
    // The running game's service, or nullptr when none was installed.
    static AdsService* find();

    engine::AdsSdk& sdk() { return sdk_; }

    // Runs `work` on the main thread at the next settle(). Any thread.
    void post(std::function<void()> work);
    // Moves the SDK clock forward to `seconds` of real time (an earlier time leaves it), then
    // settles.
    void advance_to(double seconds);
    // Until nothing is left: waits for every event due now, then runs what was posted.
    void settle();

  private:
    std::mutex mutex_;  // guards posted_
    std::vector<std::function<void()>> posted_;
    // Last: the SDK thread stops before the mailbox it posts to goes away.
    engine::AdsSdk sdk_;
};

}  // namespace curbside
