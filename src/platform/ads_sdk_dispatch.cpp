// The simulated ads SDK's thread.
// How: one loop on the SDK thread takes the earliest due event, runs its apply step under the
// lock, then raises what it returned with the lock released around every call out.
// Threading: the lock guards the clock, queue and handler table; handlers and completions run
// on the SDK thread only, never with the lock held (ads_sdk_dispatch.hpp says why).

#include "platform/ads_sdk_dispatch.hpp"

#include <cassert>
#include <cmath>

#ifdef __linux__
#include <pthread.h>
#endif

namespace engine {

AdsDispatcher::AdsDispatcher() {
    worker_ = std::thread([this] { run(); });
    thread_id_ = worker_.get_id();
#ifdef __linux__
    // Named for debuggers, top and the tests that count this thread's wake-ups.
    pthread_setname_np(worker_.native_handle(), kThreadName);
#endif
}

void AdsDispatcher::stop() {
    assert(!on_sdk_thread() && "the SDK cannot be stopped from one of its own callbacks");
    {
        Lock lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    idle_.notify_all();
    if (worker_.joinable()) worker_.join();

    // Released after unlocking: user callables may capture ad handles that call back in.
    std::map<Key, Apply> queue;
    std::map<AdId, std::vector<Entry>> handlers;
    Lock lock(mutex_);
    queue.swap(queue_);
    handlers.swap(handlers_);
    lock.unlock();
}

void AdsDispatcher::check(const Lock& lock) const {
    assert(lock.owns_lock() && lock.mutex() == &mutex_ && "the SDK's lock must be held");
    (void)lock;
}

bool AdsDispatcher::stopped(const Lock& lock) const {
    check(lock);
    return stopping_;
}

double AdsDispatcher::now(const Lock& lock) const {
    check(lock);
    return now_;
}

void AdsDispatcher::schedule(const Lock& lock, double delay, Apply apply) {
    check(lock);
    assert(!stopping_ && "events cannot be scheduled on a stopped SDK");
    assert(delay >= 0);
    queue_.emplace(Key{now_ + delay, next_sequence_++}, std::move(apply));
    // The thread sleeps until something is due; a later event waits for advance_to.
    if (has_due()) wake_.notify_one();
}

HandlerId AdsDispatcher::attach(const Lock& lock, AdId ad, AdEventKind kind,
                                AdEventHandler handler) {
    check(lock);
    HandlerId id = next_handler_++;
    handlers_[ad].push_back({id, kind, std::make_shared<const AdEventHandler>(std::move(handler))});
    return id;
}

SharedHandler AdsDispatcher::detach(const Lock& lock, AdId ad, HandlerId id) {
    check(lock);
    auto it = handlers_.find(ad);
    if (it == handlers_.end()) return nullptr;
    auto& entries = it->second;
    for (auto e = entries.begin(); e != entries.end(); ++e) {
        if (e->id != id) continue;
        SharedHandler removed = std::move(e->handler);
        entries.erase(e);
        return removed;
    }
    return nullptr;
}

std::vector<SharedHandler> AdsDispatcher::detach_all(const Lock& lock, AdId ad) {
    check(lock);
    std::vector<SharedHandler> removed;
    auto node = handlers_.extract(ad);
    if (node.empty()) return removed;
    for (auto& entry : node.mapped()) removed.push_back(std::move(entry.handler));
    return removed;
}

void AdsDispatcher::advance_to(double seconds) {
    assert(!std::isnan(seconds));
    {
        Lock lock(mutex_);
        assert(!(seconds < now_) && "the SDK clock never goes back");
        if (!(seconds > now_)) return;
        now_ = seconds;
        // A frame with no event due leaves the thread asleep: no wake, no context switch.
        if (!has_due()) return;
    }
    wake_.notify_one();
}

void AdsDispatcher::sync() {
    assert(!on_sdk_thread() && "sync() in an SDK callback would wait for itself");
    Lock lock(mutex_);
    idle_.wait(lock, [this] { return stopping_ || (!delivering_ && !has_due()); });
}

void AdsDispatcher::run() {
    Lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || has_due(); });
        if (stopping_) break;
        delivering_ = true;
        auto event = queue_.extract(queue_.begin());
        std::optional<AdsDelivery> delivery = event.mapped()();
        if (delivery) raise(*delivery, lock);

        lock.unlock();
        event = {};
        delivery.reset();
        lock.lock();
        delivering_ = false;
        if (!has_due()) idle_.notify_all();
    }
}

void AdsDispatcher::raise(AdsDelivery& delivery, Lock& lock) {
    if (delivery.callback) {
        lock.unlock();
        delivery.callback();
        lock.lock();
        return;
    }
    // The handlers attached when the event is raised, in attach order.
    std::vector<HandlerId> ids;
    if (auto it = handlers_.find(delivery.ad); it != handlers_.end()) {
        for (const Entry& entry : it->second) {
            if (entry.kind == delivery.kind) ids.push_back(entry.id);
        }
    }
    for (HandlerId id : ids) {
        SharedHandler handler = find(delivery.ad, id);
        if (!handler) continue;  // detached by an earlier handler or another thread
        lock.unlock();
        (*handler)(delivery.data);
        handler.reset();  // may be the last owner, if it was detached during the call
        lock.lock();
    }
}

SharedHandler AdsDispatcher::find(AdId ad, HandlerId id) const {
    auto it = handlers_.find(ad);
    if (it == handlers_.end()) return nullptr;
    for (const Entry& entry : it->second) {
        if (entry.id == id) return entry.handler;
    }
    return nullptr;
}

}  // namespace engine
