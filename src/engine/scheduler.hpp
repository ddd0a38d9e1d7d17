#pragma once
// The routine scheduler of one run.
// Needs: the game time and frame number of the frame being run (set by the frame loop).
// Gives: start (synchronous to the first wait), resumption of due routines in the order they
// began waiting, and cancellation when an owner's object is deactivated or destroyed.
// How: a list of waiting routines in wait order, each with the frame its wait began in, so that
// a routine waiting from this frame is passed over without touching its frame. A routine is
// queued when the resume that made it wait returns (the awaiter only notes what it waits for in
// its promise). resume_due walks the entries that were there when it began, so a routine that
// waits again or starts during the phase waits for the next frame, and closes the gaps the due
// ones leave in the same pass. A routine cancelled while it runs is destroyed as soon as it
// suspends.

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
    void report_error(std::string_view what) { log_(what); }

  private:
    struct Waiting {
        Routine::Handle handle;  // null: a gap, closed after a phase
        uint64_t frame;          // the frame its wait began in
    };
    bool is_due(const Waiting& w) const;
    // Resumes, then queues the routine on what it now waits for, or destroys it when it ended
    // or was cancelled meanwhile.
    void run(Routine::Handle h);
    template <class Pred>
    void cancel_where(Pred pred);
    void compact();

    LogFn log_;
    double now_ = 0;
    uint64_t frame_ = 0;
    std::vector<Waiting> waiting_;
    Routine::promise_type* running_ = nullptr;  // innermost, then `outer` out to the first
    bool resuming_ = false;
    bool gaps_ = false;  // a routine was taken off waiting_ during resume_due
};

}  // namespace engine
