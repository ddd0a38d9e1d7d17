#include "engine/scheduler.hpp"

#include <algorithm>
#include <cassert>
#include <exception>
#include <string>
#include <utility>

#include "engine/object.hpp"

namespace engine {

namespace {
// Game time is a sum of frame durations that do not all add up exactly in binary (30 frames
// of 1/30 s sum to just under 1 s), so a wait counts as over within this fraction of its
// length. It is relative because at time scale 1e-7 a whole frame is a few nanoseconds of
// game time: any fixed margin would end such waits frames early.
constexpr double kWaitTolerance = 1e-9;
}  // namespace

void Routine::promise_type::unhandled_exception() {
    std::string what = "routine stopped by an error";
    try {
        throw;
    } catch (const std::exception& e) {
        what += ": ";
        what += e.what();
    } catch (...) {
    }
    if (scheduler) scheduler->report_error(what);
}

void Scheduler::start(Component& owner, Routine routine) {
    Routine::Handle h = routine.release();
    if (!h) return;
    if (!owner.has_object() || !owner.object().active_in_hierarchy() ||
        owner.object().destroy_pending()) {
        std::string name = owner.has_object() ? owner.object().name() : std::string("?");
        log_("Coroutine couldn't be started because the game object '" + name + "' is inactive!");
        h.destroy();
        return;
    }
    auto& p = h.promise();
    p.scheduler = this;
    p.owner = &owner;
    run(h);
}

bool Scheduler::is_due(const Waiting& w) const {
    if (frame_ <= w.frame) return false;
    const Routine::promise_type& p = w.handle.promise();
    switch (p.wait) {
        case Routine::promise_type::Wait::Frame:
            return true;
        case Routine::promise_type::Wait::Seconds:
            return now_ - p.timed.since >= p.timed.seconds * (1 - kWaitTolerance);
        case Routine::promise_type::Wait::Until:
            return p.condition.test(p.condition.state);
        case Routine::promise_type::Wait::None:
            break;
    }
    return true;
}

inline void Scheduler::run(Routine::Handle h) {
    auto& p = h.promise();
    p.wait = Routine::promise_type::Wait::None;
    p.outer = running_;
    running_ = &p;
    h.resume();
    running_ = p.outer;
    if (p.cancelled || h.done()) [[unlikely]] {
        h.destroy();
        return;
    }
    assert(p.wait != Routine::promise_type::Wait::None &&
           "a routine suspended on something other than a routine wait");
    if (p.wait == Routine::promise_type::Wait::Seconds) p.timed.since = now_;
    waiting_.push_back({h, frame_});
}

void Scheduler::resume_due() {
    resuming_ = true;
    // One pass: what stays waiting moves down over the gaps as it goes, so that the list is
    // compact at the end but for the routines that waited again meanwhile, appended after
    // `count` and moved down in one go.
    const size_t count = waiting_.size();
    size_t kept = 0;
    for (size_t i = 0; i < count; ++i) {
        const Waiting w = waiting_[i];
        if (!w.handle) continue;
        if (!is_due(w)) {
            if (!waiting_[i].handle) continue;  // its predicate had it cancelled
            waiting_[i].handle = {};
            waiting_[kept++] = w;
            continue;
        }
        waiting_[i].handle = {};
        run(w.handle);
    }
    waiting_.erase(waiting_.begin() + static_cast<std::ptrdiff_t>(kept),
                   waiting_.begin() + static_cast<std::ptrdiff_t>(count));
    resuming_ = false;
    // A routine cancelled during the pass left a gap where it waited.
    if (std::exchange(gaps_, false)) compact();
}

void Scheduler::compact() {
    std::erase_if(waiting_, [](const Waiting& w) { return !w.handle; });
}

template <class Pred>
void Scheduler::cancel_where(Pred pred) {
    for (Routine::promise_type* p = running_; p; p = p->outer)
        if (pred(*p)) p->cancelled = true;
    bool removed = false;
    for (Waiting& w : waiting_) {
        if (!w.handle || !pred(w.handle.promise())) continue;
        std::exchange(w.handle, {}).destroy();
        removed = true;
    }
    if (removed && !resuming_) compact();
    if (removed && resuming_) gaps_ = true;
}

void Scheduler::stop_inactive() {
    cancel_where([](const Routine::promise_type& p) {
        const Object& o = p.owner->object();
        return !o.active_in_hierarchy() || o.destroy_pending();
    });
}

void Scheduler::stop_owned_by(const Component* owner) {
    cancel_where([owner](const Routine::promise_type& p) { return p.owner == owner; });
}

void Scheduler::clear() {
    for (Routine::promise_type* p = running_; p; p = p->outer) p->cancelled = true;
    for (Waiting& w : waiting_)
        if (w.handle) std::exchange(w.handle, {}).destroy();
    waiting_.clear();
}

size_t Scheduler::waiting_count() const {
    return std::count_if(waiting_.begin(), waiting_.end(),
                         [](const Waiting& w) { return bool(w.handle); });
}

}  // namespace engine
