// The cost of resuming a waiting routine, beside a bare C++20 coroutine resume in the same run:
// 1,000 routines that wait for the next frame, all resumed once per frame by the scheduler,
// against 1,000 bare coroutines suspended on std::suspend_always and resumed in a loop.
// Both sides do the same work per item: one resume that adds one to a shared counter, checked
// after the run. Goal: a routine resume at most 3 times a bare resume.

#include <benchmark/benchmark.h>

#include <coroutine>
#include <cstdint>
#include <vector>

#include "engine/runtime.hpp"

namespace {

constexpr int kRoutines = 1000;

struct Bare {
    struct promise_type {
        Bare get_return_object() {
            return Bare{std::coroutine_handle<promise_type>::from_promise(*this)};
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() {}
    };
    std::coroutine_handle<promise_type> handle;
};

Bare bare_loop(int64_t* counter) {
    for (;;) {
        ++*counter;
        co_await std::suspend_always{};
    }
}

void BM_BareCoroutineResume(benchmark::State& state) {
    int64_t counter = 0;
    std::vector<std::coroutine_handle<>> handles;
    for (int i = 0; i < kRoutines; ++i) handles.push_back(bare_loop(&counter).handle);
    for (auto _ : state) {
        for (auto h : handles) h.resume();
        benchmark::ClobberMemory();
    }
    for (auto h : handles) h.destroy();
    if (counter != static_cast<int64_t>(state.iterations()) * kRoutines)
        state.SkipWithError("a coroutine missed a resume");
    state.SetItemsProcessed(state.iterations() * kRoutines);
}
BENCHMARK(BM_BareCoroutineResume);

class Holder : public engine::Component {};

engine::Routine every_frame(int64_t* counter) {
    for (;;) {
        ++*counter;
        co_await engine::next_frame();
    }
}

void BM_RoutineResume(benchmark::State& state) {
    engine::Runtime rt(engine::RunConfig{});
    auto& holder = rt.world().create_object("Holder").add_component<Holder>();
    int64_t counter = 0;
    for (int i = 0; i < kRoutines; ++i) holder.start_routine(every_frame(&counter));
    engine::Scheduler& scheduler = rt.scheduler();
    uint64_t frame = scheduler.frame();
    for (auto _ : state) {
        scheduler.set_now(scheduler.now() + 1.0 / 60, ++frame);
        scheduler.resume_due();
    }
    // Each routine also counted once when it started, up to its first wait.
    if (scheduler.waiting_count() != kRoutines ||
        counter != static_cast<int64_t>(state.iterations() + 1) * kRoutines)
        state.SkipWithError("routines were lost or missed a resume");
    state.SetItemsProcessed(state.iterations() * kRoutines);
}
BENCHMARK(BM_RoutineResume);

}  // namespace
