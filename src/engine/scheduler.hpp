#pragma once
// The routine scheduler of one run.
// Needs: the game time and frame number of the frame being run (set by the frame loop).
// Gives: start (synchronous to the first wait), resumption of due routines in the order they
// began waiting, and cancellation when an owner's object is deactivated or destroyed.
// How: a list of waiting handles in wait order; resume_due walks the entries that were there
// when it began, so a routine that waits again or starts during the phase waits for the next
// frame, and closes the gaps the due ones leave in the same pass. A routine cancelled while it runs
// is destroyed as soon as it suspends.

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "engine/routine.hpp"

namespace engine {

class Scheduler {
  public:
    using LogFn = std::function<void(std::string_view)>;
    explicit Scheduler(LogFn log) : log_(std::move(log)) {}
    ~Scheduler() { clear(); }
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    void set_now(double game_time, uint64_t frame) {
        now_ = game_time;
        frame_ = frame;
    }
    double now() const { return now_; }
    uint64_t frame() const { return frame_; }

    void start(Component& owner, Routine routine);
    void resume_due();
    // Cancels every routine whose owner's object is no longer active in the hierarchy or is
    // marked for destruction.
    void stop_inactive();
    void stop_owned_by(const Component* owner);
    void clear();

    size_t waiting_count() const;
    void enlist(Routine::Handle h);
    void report_error(std::string_view what) { log_(what); }

  private:
    bool is_due(const Routine::promise_type& p) const;
    void run(Routine::Handle h);  // resume and then tidy a finished or cancelled routine
    template <class Pred>
    void cancel_where(Pred pred);
    void compact();

    LogFn log_;
    double now_ = 0;
    uint64_t frame_ = 0;
    uint64_t next_sequence_ = 0;
    std::vector<Routine::Handle> waiting_;      // null entries are gaps, compacted after a phase
    Routine::promise_type* running_ = nullptr;  // innermost, then `outer` out to the first
    bool resuming_ = false;
    bool gaps_ = false;  // a routine was taken off waiting_ during resume_due
};

}  // namespace engine
