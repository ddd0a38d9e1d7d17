#pragma once
// The simulated ads SDK's thread: a clock the program advances, a queue of timed events and
// the handlers those events are raised to. Internal to the SDK (used by ads_sdk_core).
// Needs: events scheduled with a delay in seconds of the SDK clock, each with an `apply` step
// that updates the SDK's state and says what to raise; handlers attached per ad.
// Gives: delivery on one thread of its own, in due-time order and, at equal due times, in the
// order scheduled; sync() for a caller that needs every event that is due delivered.
// How: a map keyed by (due time, sequence number). The thread sleeps on a condition variable
// until the clock reaches the earliest due time or the dispatcher stops; it never reads the wall
// clock, so the program's advance_to() alone decides when an event is due, and it is woken only
// then (a frame that makes nothing due costs the thread no wake-up and no context switch).
// Threading: the SDK's lock (mutex()) guards the clock, the queue, the handler table and the
// owner's ad state; functions taking a `const Lock&` need it held. `apply` runs on the SDK
// thread with the lock held and must not call out. Handlers and completion callbacks run on the
// SDK thread with the lock released; each handler is looked up again just before its call, so
// one detached (or whose ad was destroyed) before that moment is not called. A call that has
// already begun is not waited for: detach never blocks, so callers may hold locks of their own.
// Callables are destroyed with the lock released, as their captures may call back into the SDK.

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "platform/ads_sdk_types.hpp"

namespace engine {

using AdId = std::uint64_t;       // unique per SDK, never reused; 0 is no ad
using HandlerId = std::uint64_t;  // unique per SDK, never reused; 0 is no handler

enum class AdEventKind : int {
    Loaded,
    FailedToLoad,
    Opening,
    Shown,  // full-screen content presented
    FailedToShow,
    Closed,  // full-screen content dismissed, or the user back from a tapped banner
    EarnedReward,
    Impression,
    Paid,
};

// What an event hands its handlers; each kind reads the member it names.
struct AdEventData {
    AdError error;
    Reward reward;
    AdValue value;
};

using AdEventHandler = std::function<void(const AdEventData&)>;
using SharedHandler = std::shared_ptr<const AdEventHandler>;

// What one due event raises, decided by its `apply` step.
struct AdsDelivery {
    AdId ad = 0;  // raise `kind` with `data` to this ad's handlers,
    AdEventKind kind = AdEventKind::Loaded;
    AdEventData data;
    std::function<void()> callback;  // or, when set, run this one-off completion instead
};

class AdsDispatcher {
  public:
    using Lock = std::unique_lock<std::mutex>;
    using Apply = std::function<std::optional<AdsDelivery>()>;

    static constexpr const char* kThreadName = "ads-sdk";  // the SDK thread's name, on Linux

    AdsDispatcher();  // starts the SDK thread
    ~AdsDispatcher() { stop(); }
    AdsDispatcher(const AdsDispatcher&) = delete;
    AdsDispatcher& operator=(const AdsDispatcher&) = delete;

    // Joins the SDK thread; undelivered events and all handlers are dropped. Called by the
    // owner, never on the SDK thread; later calls do nothing.
    void stop();

    std::mutex& mutex() const { return mutex_; }
    bool stopped(const Lock& lock) const;
    double now(const Lock& lock) const;
    // `apply` runs on the SDK thread, under the lock, once the clock reaches now + delay.
    // Not after stop: callers test stopped() first.
    void schedule(const Lock& lock, double delay, Apply apply);
    HandlerId attach(const Lock& lock, AdId ad, AdEventKind kind, AdEventHandler handler);
    // The removed handlers are returned so that the caller releases them after unlocking.
    SharedHandler detach(const Lock& lock, AdId ad, HandlerId id);
    std::vector<SharedHandler> detach_all(const Lock& lock, AdId ad);

    // Take the lock themselves. advance_to and sync are for the program's main thread.
    void advance_to(double seconds);  // the clock never goes back; an earlier time is ignored
    void sync();                      // returns once every event due now has been delivered
    std::thread::id thread_id() const { return thread_id_; }
    bool on_sdk_thread() const { return std::this_thread::get_id() == thread_id_; }

  private:
    struct Key {
        double due;
        std::uint64_t sequence;
        friend auto operator<=>(const Key&, const Key&) = default;
    };
    struct Entry {
        HandlerId id;
        AdEventKind kind;
        SharedHandler handler;
    };

    void run();
    bool has_due() const { return !queue_.empty() && queue_.begin()->first.due <= now_; }
    void raise(AdsDelivery& delivery, Lock& lock);
    SharedHandler find(AdId ad, HandlerId id) const;
    void check(const Lock& lock) const;

    mutable std::mutex mutex_;
    std::condition_variable wake_;  // the SDK thread: an event may be due, or stop
    std::condition_variable idle_;  // sync(): nothing due is left undelivered
    double now_ = 0;                // seconds on the SDK clock
    std::uint64_t next_sequence_ = 0;
    HandlerId next_handler_ = 1;
    bool stopping_ = false;
    bool delivering_ = false;
    std::map<Key, Apply> queue_;
    std::map<AdId, std::vector<Entry>> handlers_;  // per ad, in attach order
    std::thread::id thread_id_;
    std::thread worker_;  // last: starts once every member above exists
};

}  // namespace engine
