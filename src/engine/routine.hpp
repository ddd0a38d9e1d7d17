#pragma once
// Waiting routines: C++20 coroutines that a component starts and the frame loop resumes.
//   co_await wait_seconds(2);          // scaled game time; shorter than a frame: next frame
//   co_await next_frame();
//   co_await wait_until([&] { ... });  // tested once per frame, from the next frame on
// A routine that waits during frame N resumes at the earliest in frame N+1. Routines due in
// the same frame resume in the order they began waiting. What a routine waits for lives in the
// coroutine's own promise, so a wait allocates nothing.

#include <coroutine>
#include <cstdint>
#include <utility>

namespace engine {

class Component;
class Scheduler;

class Routine {
  public:
    struct promise_type {
        enum class Wait : uint8_t { None, Seconds, Frame, Until };
        struct Timed {
            double since = 0;    // game time the wait began
            double seconds = 0;  // its length
        };
        struct Condition {
            bool (*test)(void*);
            void* state;  // the awaiter, in this coroutine's frame
        };
        // The scheduler reads these three on every resume. They come first so that they share
        // a cache line with the frame's resume pointer, which every resume reads anyway.
        Wait wait = Wait::None;  // what the last suspension waits for, set by its awaiter
        bool cancelled = false;
        promise_type* outer = nullptr;  // while running: the routine that started this one
        union {
            Timed timed{};        // Wait::Seconds
            Condition condition;  // Wait::Until
        };
        Scheduler* scheduler = nullptr;
        Component* owner = nullptr;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    ~Routine() {
        if (handle_) handle_.destroy();
    }
    Handle release() { return std::exchange(handle_, {}); }

  private:
    Handle handle_;
};

// The awaiters only say what the routine waits for; the scheduler that resumed it queues it
// when the resume returns, so a wait touches nothing but its own frame.
struct WaitSeconds {
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        auto& p = h.promise();
        p.wait = Routine::promise_type::Wait::Seconds;
        p.timed.seconds = seconds;
    }
    void await_resume() const noexcept {}
};

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        h.promise().wait = Routine::promise_type::Wait::Frame;
    }
    void await_resume() const noexcept {}
};

template <class Predicate>
struct WaitUntil {
    Predicate predicate;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) noexcept {
        auto& p = h.promise();
        p.wait = Routine::promise_type::Wait::Until;
        p.condition.test = [](void* state) {
            return static_cast<bool>((*static_cast<Predicate*>(state))());
        };
        p.condition.state = &predicate;
    }
    void await_resume() const noexcept {}
};

inline WaitSeconds wait_seconds(double seconds) {
    return {seconds};
}
inline NextFrame next_frame() {
    return {};
}
template <class Predicate>
WaitUntil<Predicate> wait_until(Predicate predicate) {
    return {std::move(predicate)};
}

}  // namespace engine
