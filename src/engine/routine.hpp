#pragma once
// Waiting routines: C++20 coroutines that a component starts and the frame loop resumes.
//   co_await wait_seconds(2);          // scaled game time; shorter than a frame: next frame
//   co_await next_frame();
//   co_await wait_until([&] { ... });  // tested once per frame, from the next frame on
// A routine that waits during frame N resumes at the earliest in frame N+1. Routines due in
// the same frame resume in the order they began waiting. The wait state lives in the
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
        enum class Wait { None, Seconds, Frame, Until };
        Scheduler* scheduler = nullptr;
        Component* owner = nullptr;
        uint64_t sequence = 0;  // order of starts, for stable ordering in tests
        Wait wait = Wait::None;
        double since = 0;    // game time the wait began
        double seconds = 0;  // length of a Seconds wait
        uint64_t frame = 0;  // frame the wait began in
        bool (*predicate)(void*) = nullptr;
        void* predicate_state = nullptr;
        bool running = false;
        promise_type* outer = nullptr;  // while running: the routine that started this one
        bool cancelled = false;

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

// Queues the suspended routine with the scheduler that runs it.
void enlist_waiting(Routine::Handle h);

struct WaitSeconds {
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) noexcept;
    void await_resume() const noexcept {}
};

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) noexcept;
    void await_resume() const noexcept {}
};

template <class Predicate>
struct WaitUntil {
    Predicate predicate;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) noexcept {
        auto& p = h.promise();
        p.wait = Routine::promise_type::Wait::Until;
        p.predicate = [](void* state) {
            return static_cast<bool>((*static_cast<Predicate*>(state))());
        };
        p.predicate_state = &predicate;
        enlist_waiting(h);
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
