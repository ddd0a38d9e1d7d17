// The cost of one frame of the runtime with a busy scene: 1,000 objects with three updating
// components each, and 1,000 routines waiting in seconds (about 17 of them end each frame at
// 60 frames per second and wait again). Goal: at most 100 microseconds per frame. Beside it,
// its bare twin in the same run: the same work in plain C++ (three virtual updates per object,
// a position moved, a due time checked per routine), so that the figure reads as a ratio.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/runtime.hpp"

namespace {

using engine::game_clock;

// Light per-frame work of the kind game components do: read the clock, move, count.
class Spinner : public engine::Component {
  public:
    float angle = 0;  // degrees
    void update() override { angle += 90 * static_cast<float>(game_clock().delta_time()); }
};

class Drifter : public engine::Component {
  public:
    void update() override {
        transform().translate(glm::vec3(0, 0, 1) * static_cast<float>(game_clock().delta_time()));
    }
};

class Ticker : public engine::Component {
  public:
    int frames = 0;
    void update() override { ++frames; }
};

engine::Routine blink(double period) {
    for (;;) co_await engine::wait_seconds(period);
}

void BM_FrameWithThousandObjects(benchmark::State& state) {
    engine::RunConfig config;
    config.content_dir = CURBSIDE_CONTENT_DIR;  // nothing is read from it
    engine::Runtime rt(std::move(config));
    for (int i = 0; i < 1000; ++i) {
        engine::Object& o = rt.world().create_object("Car" + std::to_string(i));
        o.add_component<Spinner>();
        o.add_component<Drifter>();
        o.add_component<Ticker>().start_routine(blink(0.5 + (i % 100) * 0.01));
    }
    rt.run_frame(1.0 / 60);  // start() for everything
    for (auto _ : state) rt.run_frame(1.0 / 60);
    state.counters["routines"] = static_cast<double>(rt.scheduler().waiting_count());
}
BENCHMARK(BM_FrameWithThousandObjects)->Unit(benchmark::kMicrosecond);

struct BarePart {
    virtual ~BarePart() = default;
    virtual void update(double dt) = 0;
};

struct BareSpinner final : BarePart {
    float angle = 0;
    void update(double dt) override { angle += 90 * static_cast<float>(dt); }
};

struct BareDrifter final : BarePart {
    glm::vec3 position{0, 0, 0};
    void update(double dt) override { position += glm::vec3(0, 0, 1) * static_cast<float>(dt); }
};

struct BareTicker final : BarePart {
    int frames = 0;
    void update(double) override { ++frames; }
};

void BM_BareFrameWithThousandObjects(benchmark::State& state) {
    std::vector<std::unique_ptr<BarePart>> parts;
    struct Wait {
        double since, seconds;
    };
    std::vector<Wait> waits;
    for (int i = 0; i < 1000; ++i) {
        parts.push_back(std::make_unique<BareSpinner>());
        parts.push_back(std::make_unique<BareDrifter>());
        parts.push_back(std::make_unique<BareTicker>());
        waits.push_back({0, 0.5 + (i % 100) * 0.01});
    }
    const double dt = 1.0 / 60;
    double now = 0;
    for (auto _ : state) {
        now += dt;
        for (auto& p : parts) p->update(dt);
        for (Wait& w : waits)
            if (now - w.since >= w.seconds) w.since = now;
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_BareFrameWithThousandObjects)->Unit(benchmark::kMicrosecond);

}  // namespace
