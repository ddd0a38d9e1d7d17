// The cost of one frame of the city level while it plays (the real scenes, the objective
// confirmed, traffic moving), with the traffic cars multiplied 1, 10 and 50 times on the same
// streets, beside a bare frame of fixed work in the same run: 3,000 virtual updates and 1,000
// timer checks. Goals: the playing frame at most 1.5 times the bare frame, and 50 times the
// cars at most 16 times the playing frame. Read the ratios off the same run, pinned to one core
// (taskset -c N), as the machine is shared.
// A copy of a car keeps its route and sets off from a point spread along it, so that the cars
// of one route keep their distances as they go round.

#include <benchmark/benchmark.h>

#include <memory>
#include <string_view>
#include <vector>

#include <glm/geometric.hpp>

#include "engine/runtime.hpp"
#include "engine/store.hpp"
#include "engine/widgets.hpp"
#include "platform/path_follower.hpp"

namespace {

// --- the bare frame --------------------------------------------------------------------------

struct Updatable {
    virtual ~Updatable() = default;
    virtual void update(float dt) = 0;
};

struct Mover final : Updatable {
    float x = 0;
    void update(float dt) override { x += 3 * dt; }
};

struct Spinner final : Updatable {
    float angle = 0;
    void update(float dt) override { angle += 90 * dt; }
};

struct Timer {
    double due;
    double period;
    int fired = 0;
};

void BM_BareFrame(benchmark::State& state) {
    std::vector<std::unique_ptr<Updatable>> objects;
    for (int i = 0; i < 3000; ++i) {
        if (i % 2)
            objects.push_back(std::make_unique<Mover>());
        else
            objects.push_back(std::make_unique<Spinner>());
    }
    std::vector<Timer> timers;
    for (int i = 0; i < 1000; ++i) timers.push_back({0.5 + (i % 100) * 0.01, 0.5 + (i % 7) * 0.1});
    double now = 0;
    const float dt = 1.0f / 60;
    for (auto _ : state) {
        now += dt;
        for (auto& o : objects) o->update(dt);
        for (Timer& t : timers)
            if (now >= t.due) {
                t.due = now + t.period;
                ++t.fired;
            }
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_BareFrame)->Unit(benchmark::kMicrosecond);

// --- the playing level -----------------------------------------------------------------------

using engine::Object;

Object* find_path(engine::Runtime& rt, std::string_view path) {
    Object* at = nullptr;
    while (!path.empty()) {
        path.remove_prefix(1);  // the slash
        std::string_view name = path.substr(0, path.find('/'));
        path.remove_prefix(name.size());
        if (!at) {
            for (Object* root : rt.world().roots())
                if (root->name() == name) at = root;
        } else {
            at = at->find_child(name);
        }
        if (!at) return nullptr;
    }
    return at;
}

void run_seconds(engine::Runtime& rt, double seconds, double frame) {
    for (double t = 0; t < seconds; t += frame) rt.run_frame(frame);
}

// Puts a car `fraction` of its loop further on from where it stands, heading as before.
void move_along(engine::PathFollower& car, float fraction) {
    Object* path = car.path.get();
    if (!path || path->child_count() < 2) return;
    const size_t n = path->child_count();
    auto point = [&](size_t i) { return path->child(i % n)->transform().position(); };
    float length = 0;
    for (size_t i = 0; i < n; ++i) length += glm::distance(point(i), point(i + 1));
    float left = fraction * length;
    glm::vec3 at = car.transform().position();
    size_t target = static_cast<size_t>(car.target);
    for (size_t legs = 0; legs <= n; ++legs) {
        float d = glm::distance(at, point(target));
        if (d > left) {
            at += (point(target) - at) * (left / d);
            break;
        }
        left -= d;
        at = point(target);
        target = (target + 1) % n;
    }
    car.transform().set_position(at);
    car.target = static_cast<int32_t>(target);
}

void BM_PlayingCityLevel(benchmark::State& state) {
    const int copies = static_cast<int>(state.range(0));
    const double frame = 1.0 / 60;
    engine::RunConfig config;
    config.content_dir = CURBSIDE_CONTENT_DIR;
    config.store = std::shared_ptr<engine::Store>(engine::make_memory_store());
    config.store->set_int("Selected_level", 1);
    engine::Runtime rt(config);
    rt.launch("Level1");
    run_seconds(rt, 2.1, frame);
    Object* ok = find_path(rt, "/Canvas/ObjectiveDialog/OkButton");
    Object* dialog = find_path(rt, "/Canvas/ObjectiveDialog");
    Object* traffic = find_path(rt, "/Environment/Traffic");
    if (!ok || !dialog || !traffic || !ok->get_component<engine::Button>())
        return state.SkipWithError("the city level has no objective dialog or no traffic");
    ok->get_component<engine::Button>()->press();
    run_seconds(rt, 1.1, frame);
    if (dialog->active_in_hierarchy()) return state.SkipWithError("objective not confirmed");

    std::vector<Object*> cars;
    for (size_t i = 0; i < traffic->child_count(); ++i)
        if (std::string_view(traffic->child(i)->name()).starts_with("Car"))
            cars.push_back(traffic->child(i));
    int placed = 0;
    for (int k = 1; k < copies; ++k)
        for (size_t c = 0; c < cars.size(); ++c) {
            Object& copy = rt.world().instantiate(*cars[c], cars[c]->transform().position(),
                                                  cars[c]->transform().rotation(), traffic);
            auto* follower = copy.get_component<engine::PathFollower>();
            if (!follower) return state.SkipWithError("a car without a path follower");
            follower->start_waypoint = -1;  // its start() would put it back on the first car
            // Spread over the loop; a small phase per car keeps two cars that started half a
            // loop apart from landing on each other's copies.
            move_along(*follower, (static_cast<float>(k) + 0.37f * static_cast<float>(c)) /
                                      static_cast<float>(copies));
            ++placed;
        }
    run_seconds(rt, 0.5, frame);

    glm::vec3 before = cars.front()->transform().position();
    for (auto _ : state) rt.run_frame(frame);
    if (glm::distance(before, cars.front()->transform().position()) < 1e-3f)
        return state.SkipWithError("the traffic does not move");
    state.counters["cars"] = static_cast<double>(cars.size() + static_cast<size_t>(placed));
}
BENCHMARK(BM_PlayingCityLevel)->Arg(1)->Arg(10)->Arg(50)->Unit(benchmark::kMicrosecond);

}  // namespace
